#!/usr/bin/env bash
# A first day with Calmora pro, as a person and an administrator live it, on
# real services: run inside scripts/desktop-session.sh (private bus, PulseAudio
# with a speaker and a phones sink, an unlocked keyring, Xvfb with a tray).
#
#   first-day.sh MAIN_PROGRAM [OUT_DIR]
#
# MAIN_PROGRAM is the installed launcher or the bundle's calmora-pro. Prints each
# step with what it measured; leaves screenshots and figures.txt in OUT_DIR.
set -euo pipefail

main_program="$1"
export E2E_OUT="${2:-$(mktemp -d)}"
mkdir -p "$E2E_OUT"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=person.sh
source "$here/person.sh"

password='Quiet please 7'
figures="$E2E_OUT/figures.txt"
: >"$figures"
figure() { echo "$1" | tee -a "$figures"; }
# A bounded look at something that must hold the whole time (not a wait for an event).
holds_for() {
  local milliseconds="$1" what="$2"
  shift 2
  local until_ms=$(($(now_ms) + milliseconds))
  while [ "$(now_ms)" -lt "$until_ms" ]; do
    "$@" >/dev/null 2>&1 || fail "did not hold for ${milliseconds} ms: $what"
    sleep 0.05
  done
}
# The process holding a bus name, which must be there.
pid_of() {
  local pid
  pid="$(owner_pid "$1")"
  [ -n "$pid" ] || fail "$1 is not running"
  echo "$pid"
}

cleanup() {
  local pid
  for name in "$MAIN_NAME" "$HELPER_NAME"; do
    pid="$(owner_pid "$name")"
    [ -z "$pid" ] || kill -9 "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT

[ -n "${DISPLAY:-}" ] || fail "no display: run inside scripts/desktop-session.sh"
pactl set-default-sink speaker
pactl set-sink-mute speaker 0
pactl set-sink-volume speaker 30% 60%
pactl set-sink-volume phones 50%
figure "speaker peak before Calmora pro: $(peak_on speaker)"

say "first start"
start_ms=$(now_ms)
QT_QPA_PLATFORM=xcb "$main_program" >>"$E2E_OUT/calmora-pro.log" 2>&1 &
wait_for 20 "the statement about automatic start" window_shown "Open at Login"
focus_window "Open at Login"
key space
shot statement "Open at Login"
key Return
wait_for 5 "the statement to close" window_gone "Open at Login"

wait_for 10 "the password-setting dialog" window_shown "Password Setting"
focus_window "Password Setting"
type_text "$password"
key Tab
type_text "$password"
shot password-setting "Password Setting"
key Return
wait_for 5 "the password-setting dialog to close" window_gone "Password Setting"

wait_for 10 "the speaker muted" sink_muted speaker
figure "start to first mute (two dialogs answered by a person included): $(($(now_ms) - start_ms)) ms"
wait_for 10 "Lumbrest running" running "$HELPER_NAME"
[ -f "$XDG_CONFIG_HOME/autostart/$HELPER_NAME.desktop" ] || fail "no autostart entry for Lumbrest"
sink_unmuted phones || fail "the phones sink was muted"

if window_shown "Calmora pro Tips"; then
  shot tips-window "Calmora pro Tips"
  focus_window "Calmora pro Tips"
  key Escape
  wait_for 5 "the tips window to close" window_gone "Calmora pro Tips"
fi

say "muted speaker, playing phones"
speaker_peak="$(peak_on speaker)"
phones_peak="$(peak_on phones)"
figure "speaker peak while locked: $speaker_peak; phones peak: $phones_peak"
awk -v p="$speaker_peak" 'BEGIN { exit !(p == 0) }' || fail "the speaker was heard: $speaker_peak"
awk -v p="$phones_peak" 'BEGIN { exit !(p > 0.05) }' || fail "the phones were silent: $phones_peak"

say "someone unmutes the speaker by hand"
t0=$(now_ms)
pactl set-sink-mute speaker 0
wait_for 2 "the speaker muted again" sink_muted speaker
latency=$(($(now_ms) - t0))
figure "speaker unmuted by hand, muted again after: $latency ms"
[ "$latency" -le 750 ] || fail "re-mute took $latency ms (more than 750)"

say "headphones plugged (the default sink switched to the phones) and unplugged"
pactl set-default-sink phones
holds_for 1500 "the speaker stays muted with the phones default" sink_muted speaker
phones_peak="$(peak_on phones)"
awk -v p="$phones_peak" 'BEGIN { exit !(p > 0.05) }' || fail "the phones were silent after the switch: $phones_peak"
pactl set-default-sink speaker
holds_for 1500 "the speaker stays muted after the switch back" sink_muted speaker
figure "default sink to phones and back: speaker stayed muted, phones peak $phones_peak"

say "kill -9 of the main program"
old_main="$(pid_of "$MAIN_NAME")"
t0=$(now_ms)
kill -9 "$old_main"
pactl set-sink-mute speaker 0
back_and_muting() { running "$MAIN_NAME" && [ "$(owner_pid "$MAIN_NAME")" != "$old_main" ] && sink_muted speaker; }
wait_for 8 "the main program back and muting" back_and_muting
figure "main program killed: back and muting after $(($(now_ms) - t0)) ms (relaunched by Lumbrest)"

say "kill -9 of Lumbrest"
old_helper="$(pid_of "$HELPER_NAME")"
t0=$(now_ms)
kill -9 "$old_helper"
helper_back() { running "$HELPER_NAME" && [ "$(owner_pid "$HELPER_NAME")" != "$old_helper" ]; }
wait_for 4 "Lumbrest back" helper_back
figure "Lumbrest killed (process $old_helper): back as process $(owner_pid "$HELPER_NAME") after $(($(now_ms) - t0)) ms (registered again by the main program's watch)"

say "logging out and in"
logout_pids="$(pid_of "$HELPER_NAME") $(pid_of "$MAIN_NAME")"
# shellcheck disable=SC2086
kill -TERM $logout_pids
both_gone() { not_running "$MAIN_NAME" && not_running "$HELPER_NAME"; }
wait_for 5 "both programs gone at logout" both_gone
pactl set-sink-mute speaker 0
t0=$(now_ms)
dex -a -s "$XDG_CONFIG_HOME/autostart" >>"$E2E_OUT/dex.log" 2>&1
both_back() { running "$MAIN_NAME" && running "$HELPER_NAME" && sink_muted speaker; }
wait_for 10 "both programs back and muting after login" both_back
figure "login (autostart entries started): both back and muting after $(($(now_ms) - t0)) ms"
if window_shown "Calmora pro Tips"; then
  focus_window "Calmora pro Tips"
  key Escape
fi

say "a person rests the pointer on the tray icon and types a wrong password"
wait_for 10 "the tray icon" tray_icon_centre
read -r icon_x icon_y <<<"$(tray_icon_centre)"
xdotool mousemove "$icon_x" "$icon_y"
wait_for 3 "the locked menu to open on hover" menu_open
type_text "not the password"
shot locked-menu menu
key Return
holds_for 1000 "still locked after a wrong password" sink_muted speaker
running "$HELPER_NAME" || fail "Lumbrest stopped after a wrong password"

say "the right password"
wait_for 3 "the locked menu open again (the pointer still rests on the icon)" menu_open
type_text "$password"
key Return
wait_for 3 "the speaker restored" sink_unmuted speaker
volumes="$(sink_volumes speaker)"
figure "unlocked: speaker volumes back to $volumes(were 30% 60%)"
[ "$volumes" = "30% 60% " ] || fail "volumes not restored: $volumes"
wait_for 4 "Lumbrest gone after the unlock" not_running "$HELPER_NAME"
holds_for 1000 "the speaker stays unmuted" sink_unmuted speaker

say "the full menu: two alerts a person opens and cancels, then a guarded quit"
wait_for 3 "the full menu open on hover" menu_open
shot full-menu menu
# The full menu's eleven rows: lock, mute once, reset password, disable auto launching,
# reset alerts, support, tips, quit with the alert, simplified menu, a note, quit.
click_menu_item 8 11
wait_for 5 "the quit alert" window_shown "Password Please"
focus_window "Password Please"
type_text "$password"
shot quit-alert "Password Please"
key Escape
wait_for 5 "the quit alert to close" window_gone "Password Please"
running "$MAIN_NAME" || fail "Cancel in the quit alert quit the program"
hover_icon
click_menu_item 3 11
wait_for 5 "the reset question" window_shown "Password Resetting?"
shot reset-question "Password Resetting?"
focus_window "Password Resetting?"
key Escape
wait_for 5 "the reset question to close" window_gone "Password Resetting?"
hover_icon
click_menu_item 11 11
wait_for 5 "the password panel" window_shown "Quit Calmora pro"
focus_window "Quit Calmora pro"
shot quit-panel "Quit Calmora pro"
type_text "$password"
key Return
wait_for 5 "the main program gone after the guarded quit" not_running "$MAIN_NAME"
sink_unmuted speaker || fail "the speaker is muted after the quit"
not_running "$HELPER_NAME" || fail "Lumbrest runs after the quit"
figure "guarded quit: both programs gone, speaker unmuted"
say "PASS: a first day on real services"
