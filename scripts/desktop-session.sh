#!/usr/bin/env bash
# Runs a command inside a private desktop session with every service the
# desktop backend talks to, and takes it all down afterwards:
#   - private HOME and XDG_* folders in a fresh temporary directory (the
#     system-wide XDG_CONFIG_DIRS is a private folder too, so tests can play
#     the system's part without touching /etc);
#   - a private session bus (dbus-run-session) that activates no system
#     service: each service is started by its own script in session.d/;
#   - the services of scripts/session.d/*.sh, sourced in lexical order. Each
#     starts its daemon, waits for it with a deadline, exports what clients
#     need, and appends the daemon's PID to "$CALMORA_SESSION_PIDS_FILE".
# The command's exit status is the script's; every daemon is stopped on exit.
#
# Usage: scripts/desktop-session.sh [--pipewire] [--keep] -- CMD ARGS…
#   --pipewire  the sound script starts PipeWire instead of PulseAudio
#   --keep      keep the session's folder (its path is printed) for a look afterwards
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

usage() {
  echo "usage: scripts/desktop-session.sh [--pipewire] [--keep] -- CMD ARGS…" >&2
  exit 2
}

if [[ "${1:-}" == "--inside" ]]; then
  # Second stage, under dbus-run-session: start the services, run the command.
  shift
  [[ "${1:-}" == "--" ]] && shift
  : >"$CALMORA_SESSION_PIDS_FILE"
  stop_services() {
    local pids=()
    mapfile -t pids <"$CALMORA_SESSION_PIDS_FILE" || true
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
      [[ -n "${pids[$i]}" ]] && kill "${pids[$i]}" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
      [[ -z "$pid" ]] && continue
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    done
  }
  trap stop_services EXIT
  for service in "$repo"/scripts/session.d/*.sh; do
    [[ -e "$service" ]] || continue
    # shellcheck source=/dev/null
    source "$service"
  done
  status=0
  "$@" || status=$?
  exit "$status"
fi

export CALMORA_SESSION_PIPEWIRE=0
keep=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --pipewire) CALMORA_SESSION_PIPEWIRE=1; shift ;;
    --keep) keep=1; shift ;;
    --) shift; break ;;
    *) usage ;;
  esac
done
[[ $# -gt 0 ]] || usage

command -v dbus-run-session >/dev/null || { echo "desktop-session: dbus-run-session is missing (scripts/install-deps.sh)" >&2; exit 1; }

root="$(mktemp -d "${TMPDIR:-/tmp}/calmora-session.XXXXXX")"
cleanup() {
  if [[ "$keep" == 1 ]]; then
    echo "desktop-session: kept $root" >&2
  else
    rm -rf "$root"
  fi
}
trap cleanup EXIT

export CALMORA_SESSION_DIR="$root"
export CALMORA_SESSION_PIDS_FILE="$root/pids"
export HOME="$root/home"
export XDG_CONFIG_HOME="$root/config"
export XDG_DATA_HOME="$root/data"
export XDG_CACHE_HOME="$root/cache"
export XDG_STATE_HOME="$root/state"
export XDG_RUNTIME_DIR="$root/runtime"
export XDG_CONFIG_DIRS="$root/system-config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_CONFIG_DIRS" \
  "$XDG_RUNTIME_DIR" "$root/dbus-services"
chmod 700 "$XDG_RUNTIME_DIR"
# Nothing of the caller's desktop leaks in.
unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_ID DBUS_SESSION_BUS_ADDRESS PULSE_SERVER PIPEWIRE_REMOTE \
  GNOME_KEYRING_CONTROL SSH_AUTH_SOCK BROWSER || true

cat >"$root/session-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=$XDG_RUNTIME_DIR</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$root/dbus-services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF

status=0
dbus-run-session --config-file="$root/session-bus.conf" -- "$repo/scripts/desktop-session.sh" --inside -- "$@" || status=$?
exit "$status"
