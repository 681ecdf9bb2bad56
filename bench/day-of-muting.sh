#!/usr/bin/env bash
# Runs a muting Calmora pro for virtual hours on the simulated machine (hover
# and mute timers running all along) and reports how fast virtual time passes
# and how much memory the run takes. Memory should not grow with the length of
# the run, so a one-hour and a 24-hour run are compared.
# Usage: bench/day-of-muting.sh [path/to/calmora-sim]
set -euo pipefail
cd "$(dirname "$0")/.."
sim="${1:-build/default/calmora-sim}"
[ -x "$sim" ] || { echo "build calmora-sim first (scripts/build-and-test.sh)" >&2; exit 2; }

run() {  # virtual seconds -> "wall_seconds peak_kib trace_lines"
  local seconds="$1" script
  script=$(mktemp)
  cat >"$script" <<SCRIPT
keychain password secret
defaults firstTime 1
defaults iTip 1
launch main
answer Ok
hover on
wait 0.15
escape
hover off
wait $seconds
SCRIPT
  local start end lines peak
  start=$(date +%s.%N)
  if [ -x /usr/bin/time ]; then
    lines=$( { /usr/bin/time -f '%M' -o "$script.mem" "$sim" "$script" | wc -l; } )
    peak=$(cat "$script.mem")
  else
    lines=$("$sim" "$script" | wc -l)
    peak=unknown
  fi
  end=$(date +%s.%N)
  rm -f "$script" "$script.mem"
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }') $peak $lines"
}

read -r wall1 mem1 lines1 < <(run 3600)
read -r wall24 mem24 lines24 < <(run 86400)
printf 'virtual 1 h : %6.2f s wall, peak %s KiB, %s trace lines\n' "$wall1" "$mem1" "$lines1"
printf 'virtual 24 h: %6.2f s wall, peak %s KiB, %s trace lines\n' "$wall24" "$mem24" "$lines24"
awk -v w="$wall24" 'BEGIN { printf "speed: %.0f virtual seconds per wall second\n", 86400 / w }'
