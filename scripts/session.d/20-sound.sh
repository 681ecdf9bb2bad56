#!/usr/bin/env bash
# The sound server of a private desktop session: two null sinks stand in for a
# machine's internal speaker ("speaker", device.form_factor=internal) and its
# headphones ("phones", device.form_factor=headphones); the speaker is the
# default sink. PulseAudio by default; PipeWire with WirePlumber and its pulse
# server with desktop-session.sh --pipewire or CALMORA_SOUND_SERVER=pipewire.
#
# Sourced by scripts/desktop-session.sh: starts the server, waits until it
# answers and exports CALMORA_SOUND_SCRIPT (this file). Run as
# "CALMORA_SOUND_SCRIPT stop|start|restart" inside the session, it stops or
# starts the same server again (tests use that to restart the server).
# CALMORA_SESSION_SOUND_SERVER names the server that runs.

calmora_sound_pids_file() { echo "$XDG_RUNTIME_DIR/calmora-sound.pids"; }

calmora_sound_wait_ready() {
  local deadline=$((SECONDS + 10))
  until pactl info >/dev/null 2>&1; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "20-sound: the ${CALMORA_SESSION_SOUND_SERVER:-pulseaudio} server did not answer within 10 s" >&2
      return 1
    fi
    sleep 0.05
  done
}

calmora_sound_track() {
  echo "$1" >>"$(calmora_sound_pids_file)"
  echo "$1" >>"$CALMORA_SESSION_PIDS_FILE"
}

# PipeWire's pulse server answers a moment before it can make sinks or take a
# default sink (WirePlumber is still starting: "Not supported"): such steps
# are tried again until a deadline.
calmora_sound_retry() {
  local deadline=$((SECONDS + 15)) error=""
  until error="$("$@" 2>&1 >/dev/null)"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "20-sound: failed: $*: $error" >&2
      echo "20-sound: the server's last words:" >&2
      grep -v libcamera "$XDG_RUNTIME_DIR/calmora-sound.log" | tail -n 15 >&2
      return 1
    fi
    sleep 0.05
  done
}

calmora_sound_load_sink() {
  calmora_sound_retry pactl load-module module-null-sink sink_name="$1" "sink_properties=$2"
}

calmora_sound_start() {
  local log="$XDG_RUNTIME_DIR/calmora-sound.log"
  local speaker="sink_properties='device.description=Speaker device.form_factor=internal device.bus=pci'"
  local phones="sink_properties='device.description=Phones device.form_factor=headphones device.bus=usb'"
  : >"$(calmora_sound_pids_file)"
  if [ "${CALMORA_SESSION_SOUND_SERVER:-pulseaudio}" = "pipewire" ]; then
    pipewire >>"$log" 2>&1 &
    calmora_sound_track $!
    # WirePlumber gives up at once when PipeWire does not answer yet.
    calmora_sound_retry timeout 2 pw-cli info 0 || return 1
    wireplumber >>"$log" 2>&1 &
    calmora_sound_track $!
    pipewire-pulse >>"$log" 2>&1 &
    calmora_sound_track $!
    calmora_sound_wait_ready || return 1
    calmora_sound_load_sink speaker "device.description=Speaker device.form_factor=internal device.bus=pci" || return 1
    calmora_sound_load_sink phones "device.description=Phones device.form_factor=headphones device.bus=usb" || return 1
    # WirePlumber announces new nodes a moment later.
    local deadline=$((SECONDS + 10))
    until pactl list short sinks 2>/dev/null | grep -q phones && pactl list short sinks | grep -q speaker; do
      if [ "$SECONDS" -ge "$deadline" ]; then echo "20-sound: null sinks did not appear" >&2; return 1; fi
      sleep 0.05
    done
  else
    pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
      --load="module-null-sink sink_name=speaker $speaker" \
      --load="module-null-sink sink_name=phones $phones" \
      --load=module-native-protocol-unix >>"$log" 2>&1 &
    calmora_sound_track $!
    calmora_sound_wait_ready || return 1
  fi
  calmora_sound_retry pactl set-default-sink speaker
  calmora_sound_retry calmora_sound_default_is speaker
}

calmora_sound_default_is() { [ "$(pactl get-default-sink)" = "$1" ]; }

calmora_sound_stop() {
  local file pid
  file="$(calmora_sound_pids_file)"
  [ -f "$file" ] || return 0
  for pid in $(tac "$file"); do kill "$pid" 2>/dev/null || true; done
  for pid in $(tac "$file"); do
    local deadline=$((SECONDS + 5))
    while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.02; done
    kill -9 "$pid" 2>/dev/null || true
    # Stopped here, so the session's cleanup must not kill whatever reuses the number.
    sed -i "/^$pid\$/d" "$CALMORA_SESSION_PIDS_FILE"
  done
  : >"$file"
}

if [ "${BASH_SOURCE[0]}" != "$0" ]; then
  export CALMORA_SOUND_SCRIPT
  CALMORA_SOUND_SCRIPT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
  # desktop-session.sh --pipewire says CALMORA_SESSION_PIPEWIRE=1. The choice is
  # the session's own (a session started inside another decides afresh).
  export CALMORA_SESSION_SOUND_SERVER=pulseaudio
  if [ "${CALMORA_SESSION_PIPEWIRE:-0}" = 1 ] || [ "${CALMORA_SOUND_SERVER:-}" = pipewire ]; then
    CALMORA_SESSION_SOUND_SERVER=pipewire
  fi
  calmora_sound_start || { echo "20-sound: could not start the sound server; see $XDG_RUNTIME_DIR/calmora-sound.log" >&2; return 1; }
else
  set -euo pipefail
  case "${1:-}" in
    start) calmora_sound_start ;;
    stop) calmora_sound_stop ;;
    restart) calmora_sound_stop; calmora_sound_start ;;
    *) echo "usage: $0 start|stop|restart (inside a desktop session)" >&2; exit 2 ;;
  esac
fi
