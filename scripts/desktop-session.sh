#!/usr/bin/env bash
# Runs a command inside a private desktop session with every service the
# desktop backend talks to: a private session bus, private HOME and XDG
# folders, then each scripts/session.d/*.sh in lexical order (each starts its
# service, waits for it and exports what clients need). Everything started is
# killed when the command ends; the command's exit status is passed on.
#
#   scripts/desktop-session.sh [--pipewire] -- CMD ARGS…
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ "${1:-}" = "--pipewire" ]; then
  export CALMORA_SOUND_SERVER=pipewire
  shift
fi
if [ "${1:-}" = "--" ]; then shift; fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--pipewire] -- CMD ARGS…" >&2
  exit 2
fi

if [ -z "${CALMORA_SESSION_INSIDE:-}" ]; then
  root="$(mktemp -d "${TMPDIR:-/tmp}/calmora-session.XXXXXX")"
  trap 'rm -rf "$root"' EXIT
  export HOME="$root/home" XDG_RUNTIME_DIR="$root/run" XDG_CONFIG_HOME="$root/config" \
    XDG_STATE_HOME="$root/state" XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
  export CALMORA_SESSION_ROOT="$root" CALMORA_SESSION_INSIDE=1
  status=0
  dbus-run-session -- "$here/desktop-session.sh" -- "$@" || status=$?
  exit "$status"
fi

# Inside the private bus.
export CALMORA_SESSION_PIDS_FILE="$CALMORA_SESSION_ROOT/session.pids"
: >"$CALMORA_SESSION_PIDS_FILE"
stop_services() {
  local pid
  # Last started, first stopped.
  for pid in $(tac "$CALMORA_SESSION_PIDS_FILE" 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
  for pid in $(tac "$CALMORA_SESSION_PIDS_FILE" 2>/dev/null); do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
}
trap stop_services EXIT

for service in "$here"/session.d/*.sh; do
  # shellcheck source=/dev/null
  source "$service"
done

status=0
"$@" || status=$?
exit "$status"
