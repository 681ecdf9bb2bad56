# Sourced by scripts/desktop-session.sh: a virtual display (Xvfb on a free
# display number) and a system tray on it (trayer at the top right), both ready
# before the command runs. Exports DISPLAY; both are killed with the session.
#
# CALMORA_NO_TRAY=1 leaves the tray out (a desktop without one).

calmora_display_log() { echo "$XDG_RUNTIME_DIR/display.log"; }

# One try: 0 when the display and the tray answer; their processes are registered either way.
calmora_display_try() {
  local fifo="$XDG_RUNTIME_DIR/display.number" number="" xvfb tray _
  rm -f "$fifo"
  mkfifo "$fifo"
  # Xvfb picks a free display itself and writes its number once it accepts clients.
  Xvfb -displayfd 9 -screen 0 1280x800x24 -nolisten tcp 9>"$fifo" >>"$(calmora_display_log)" 2>&1 &
  xvfb=$!
  echo "$xvfb" >>"$CALMORA_SESSION_PIDS_FILE"
  read -r -t 10 number <"$fifo" || true
  rm -f "$fifo"
  [ -n "$number" ] || return 1
  export DISPLAY=":$number"
  for _ in $(seq 100); do
    kill -0 "$xvfb" 2>/dev/null || return 1
    xwininfo -root >/dev/null 2>&1 && break
    sleep 0.05
  done
  xwininfo -root >/dev/null 2>&1 || return 1
  [ "${CALMORA_NO_TRAY:-0}" = 1 ] && return 0
  trayer --edge top --align right --widthtype pixel --width 240 --heighttype pixel --height 32 \
    --transparent false --SetDockType false >>"$(calmora_display_log)" 2>&1 &
  tray=$!
  echo "$tray" >>"$CALMORA_SESSION_PIDS_FILE"
  # Ready once its panel window is mapped (it owns the tray selection by then).
  for _ in $(seq 100); do
    kill -0 "$tray" 2>/dev/null || return 1
    xwininfo -root -tree 2>/dev/null | grep -q '"panel"' && return 0
    sleep 0.1
  done
  return 1
}

calmora_display_start() {
  local tool attempt
  for tool in Xvfb trayer xwininfo; do
    command -v "$tool" >/dev/null || { echo "40-display: $tool is missing (scripts/install-deps.sh installs it)" >&2; return 1; }
  done
  # A display torn down just before may still hold its number for a moment: try once more.
  for attempt in 1 2; do
    calmora_display_try && return 0
    echo "40-display: the display or its tray did not come up (try $attempt): $(tail -3 "$(calmora_display_log)")" >&2
  done
  return 1
}

calmora_display_start || { echo "40-display: no display for the session" >&2; exit 1; }
