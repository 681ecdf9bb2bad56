# What the end-to-end run does as a person and as an observer of the machine:
# waits with deadlines, windows found by title, keys and clicks through
# xdotool, the two sinks measured on their monitors, programs found by their
# bus names on this session's own bus. Sourced by first-day.sh.

E2E_OUT="${E2E_OUT:-$(mktemp -d)}"
MAIN_NAME="com.quorvel.Calmora-Simple"
HELPER_NAME="com.quorvel.Lumbrest"

say() { printf '%s  %s\n' "$(date +%T.%3N)" "$*"; }
fail() {
  say "FAIL: $*"
  shot "failure" || true
  exit 1
}

now_ms() { date +%s%3N; }

# wait_for SECONDS DESCRIPTION COMMAND…: polls every 50 ms until the command succeeds.
wait_for() {
  local seconds="$1" what="$2"
  shift 2
  local deadline=$(($(now_ms) + seconds * 1000))
  until "$@" >/dev/null 2>&1; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "waited ${seconds}s for: $what"
    sleep 0.05
  done
}

# The process owning a bus name on this session's bus, or nothing.
owner_pid() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID "string:$1" 2>/dev/null | awk '{print $2}' || true
}
running() { [ -n "$(owner_pid "$1")" ]; }
not_running() { ! running "$1"; }

sink_muted() { [ "$(pactl get-sink-mute "$1" | awk '{print $2}')" = yes ]; }
sink_unmuted() { ! sink_muted "$1"; }
sink_volumes() { pactl get-sink-volume "$1" | grep -o '[0-9]*%' | head -2 | tr '\n' ' '; }

# The loudest sample heard on a sink's monitor while a tone plays on it (0..1).
# The recording is connected before the tone starts and stopped after it drained.
recording() { pactl list short source-outputs | grep -q .; }
peak_on() {
  local sink="$1" raw="$E2E_OUT/$1.raw"
  [ -f "$E2E_OUT/tone.wav" ] || sox -q -n -r 44100 -c 2 "$E2E_OUT/tone.wav" synth 1.2 sine 440 vol 0.5
  parec --latency-msec=20 --device="$sink.monitor" --raw --format=s16le --rate=44100 --channels=2 >"$raw" &
  local recorder=$!
  wait_for 5 "the recording of $sink.monitor" recording
  paplay --device="$sink" "$E2E_OUT/tone.wav"
  kill -INT "$recorder"
  wait "$recorder" || true
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$raw" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}'
}

# Windows of the program shown now, by exact title (xdotool takes a pattern).
title_pattern() { printf '^%s$' "$(printf %s "$1" | sed 's/[][\\.^$*+?(){}|]/\\&/g')"; }
window_shown() { xdotool search --onlyvisible --name "$(title_pattern "$1")" >/dev/null 2>&1; }
window_gone() { ! window_shown "$1"; }

# A modal dialog whose message a person reads: its message label carries the text,
# which X cannot see, so dialogs are told apart by the order of a first day.
dialog_shown() { window_shown "Calmora pro"; }
dialog_gone() { ! dialog_shown; }

# A person looks at a window before typing into it: it has the keyboard.
focus_window() {
  local id
  id="$(xdotool search --onlyvisible --name "$(title_pattern "$1")" | head -1)"
  [ -n "$id" ] || fail "no window \"$1\" to type into"
  xdotool windowfocus --sync "$id"
}

key() { xdotool key --delay 60 "$@"; }
type_text() { xdotool type --delay 40 "$1"; }

# shot NAME [WINDOW_TITLE]: the screen, or one window of the program; with
# "menu", the tray and the open menu below it.
shot() {
  local file="$E2E_OUT/screenshots/$1.png" id
  mkdir -p "$E2E_OUT/screenshots"
  case "${2:-}" in
    "") import -window root "$file" 2>/dev/null ;;
    menu)
      id="$(xdotool search --onlyvisible --name '^Calmora pro menu$' | head -1)"
      eval "$(xdotool getwindowgeometry --shell "$id")"
      local left=$((X < 1040 ? X - 8 : 1032))
      import -window root -crop "$((1280 - left))x$((Y + HEIGHT + 8))+${left}+0" +repage "$file" 2>/dev/null ;;
    *)
      id="$(xdotool search --onlyvisible --name "$(title_pattern "$2")" | head -1)"
      import -window "$id" "$file" 2>/dev/null ;;
  esac
}

# The tray icon of the program: its small window inside trayer's panel (top right).
tray_icon_centre() {
  local id geometry x y w h
  for id in $(xdotool search --class calmora-pro 2>/dev/null); do
    geometry="$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    eval "$geometry"
    x="$X" y="$Y" w="$WIDTH" h="$HEIGHT"
    if [ "$w" -le 48 ] && [ "$h" -le 48 ] && [ "$y" -lt 40 ] && [ "$x" -ge 1000 ]; then
      echo "$((x + w / 2)) $((y + h / 2))"
      return 0
    fi
  done
  return 1
}

# One of the program's menus is open (its popup carries this window title).
menu_open() { window_shown "Calmora pro menu"; }
menu_closed() { ! menu_open; }

# click_menu_item N COUNT: a person clicks the Nth of COUNT rows of the open menu.
click_menu_item() {
  local id
  id="$(xdotool search --onlyvisible --name '^Calmora pro menu$' | head -1)"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove $((X + WIDTH / 3)) $((Y + HEIGHT * (2 * $1 - 1) / (2 * $2))) click 1
}

# Rests the pointer on the tray icon until the program's hover opens its menu.
hover_icon() {
  local x y
  read -r x y <<<"$(tray_icon_centre)"
  xdotool mousemove "$x" "$y"
  wait_for 3 "the menu to open on hover" menu_open
}
