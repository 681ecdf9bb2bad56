#!/usr/bin/env bash
# How loading an interface description grows with its size: the main
# description with N extra labels in the tips window, for growing N, loaded by
# calmora-sim. Linear loading shows as a roughly constant time per object.
# Usage: bench/load-description.sh [path/to/calmora-sim] [N…]
set -euo pipefail
cd "$(dirname "$0")/.."
sim="${1:-build/default/calmora-sim}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 4000 16000 64000)
[ -x "$sim" ] || { echo "build calmora-sim first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r resources "$work/resources"
original="$work/MainMenu.json"
cp resources/main/MainMenu.json "$original"
printf '%8s %10s %14s\n' objects seconds "µs per object"
for n in "${sizes[@]}"; do
  awk -v n="$n" '
    /^  \]$/ && !done { for (i = 1; i <= n; i++) printf ",\n    {\"name\": \"extra%d\", \"class\": \"Label\", \"parent\": \"tipWindow\", \"text\": \"label %d\"}", i, i; print ""; done = 1 }
    { print }' "$original" >"$work/resources/main/MainMenu.json"
  start=$(date +%s.%N)
  printf 'launch main\n' | "$sim" --resources "$work/resources" - >/dev/null
  end=$(date +%s.%N)
  awk -v n="$n" -v a="$start" -v b="$end" 'BEGIN { printf "%8d %10.3f %14.1f\n", n, b - a, (b - a) * 1e6 / n }'
done
