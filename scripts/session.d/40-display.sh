# Sourced by scripts/desktop-session.sh: a virtual display (Xvfb on a free
# display number) and a system tray on it (trayer at the top right), both ready
# before the command runs. Exports DISPLAY; both are killed with the session.
#
# CALMORA_NO_TRAY=1 leaves the tray out (a desktop without one).

calmora_display_fail() {
  echo "40-display: $*" >&2
  return 1
}

for calmora_tool in Xvfb trayer xwininfo; do
  command -v "$calmora_tool" >/dev/null || calmora_display_fail "$calmora_tool is missing (scripts/install-deps.sh installs it)"
done

# Xvfb picks a free display itself and writes its number once it accepts clients.
calmora_display_fifo="$XDG_RUNTIME_DIR/display.number"
rm -f "$calmora_display_fifo"
mkfifo "$calmora_display_fifo"
Xvfb -displayfd 9 -screen 0 1280x800x24 -nolisten tcp 9>"$calmora_display_fifo" >"$XDG_RUNTIME_DIR/xvfb.log" 2>&1 &
calmora_xvfb_pid=$!
echo "$calmora_xvfb_pid" >>"$CALMORA_SESSION_PIDS_FILE"
calmora_display_number=""
read -r -t 10 calmora_display_number <"$calmora_display_fifo" || true
rm -f "$calmora_display_fifo"
[ -n "$calmora_display_number" ] || calmora_display_fail "Xvfb did not start within 10 s: $(cat "$XDG_RUNTIME_DIR/xvfb.log")"
export DISPLAY=":$calmora_display_number"
# It answers a client before anything else is started on it.
calmora_display_ready=0
for _ in $(seq 100); do
  kill -0 "$calmora_xvfb_pid" 2>/dev/null || break
  if xwininfo -root >/dev/null 2>&1; then calmora_display_ready=1; break; fi
  sleep 0.05
done
[ "$calmora_display_ready" = 1 ] || calmora_display_fail "Xvfb on $DISPLAY does not answer: $(cat "$XDG_RUNTIME_DIR/xvfb.log")"

if [ "${CALMORA_NO_TRAY:-0}" != 1 ]; then
  trayer --edge top --align right --widthtype pixel --width 240 --heighttype pixel --height 32 \
    --transparent false --SetDockType false >"$XDG_RUNTIME_DIR/trayer.log" 2>&1 &
  echo $! >>"$CALMORA_SESSION_PIDS_FILE"
  # Ready once its panel window is mapped (it owns the tray selection by then).
  calmora_tray_ready=0
  for _ in $(seq 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"panel"'; then calmora_tray_ready=1; break; fi
    sleep 0.1
  done
  [ "$calmora_tray_ready" = 1 ] || calmora_display_fail "trayer did not show its panel within 10 s: $(cat "$XDG_RUNTIME_DIR/trayer.log")"
fi
unset calmora_tool calmora_display_fifo calmora_display_number calmora_tray_ready calmora_display_ready calmora_xvfb_pid
