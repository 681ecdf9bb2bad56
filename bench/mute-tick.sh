#!/usr/bin/env bash
# The mute tick against a real sound server, in a private desktop session:
# the cost of one tick (median, p99) and the re-mute latency after the speaker
# sink is unmuted by hand while the tick runs every 0.5 s.
#
#   bench/mute-tick.sh [BUILD_DIR] [--pipewire]
#
# BUILD_DIR is a build with CALMORA_DESKTOP=ON (default: build/desktop).
# TICKS and TRIALS in the environment change the counts (2000, 200).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/desktop}"
server=()
[ "${2:-}" = "--pipewire" ] && server=(--pipewire)
bench="$build/src/desktop/audio/calmora-mute-bench"
[ -x "$bench" ] || { echo "no $bench: build the target calmora-mute-bench first" >&2; exit 2; }

"$root/scripts/desktop-session.sh" "${server[@]}" -- bash -c '
  echo "server: $(pactl info | sed -n "s/^Server Name: //p")"
  "$0" tick "${TICKS:-2000}"
  "$0" remute "${TRIALS:-200}"
' "$bench"
