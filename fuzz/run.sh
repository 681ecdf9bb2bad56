#!/usr/bin/env bash
# Runs every fuzz target for a fixed number of inputs from a fixed seed, so two
# runs give the same answer; fails on any finding (the input is kept under
# $FUZZ_OUT, default build/fuzz/findings). Each target takes about a minute or
# less on one core. Long fuzzing is bench/fuzz-long.sh.
# Usage: fuzz/run.sh [BUILD_DIR]
#   (build first: cmake --preset fuzz && cmake --build --preset fuzz --target calmora_fuzz_targets)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/fuzz}"
out="${FUZZ_OUT:-$build/findings}"
mkdir -p "$out"

# target  runs  max_len  dictionary
targets=(
  "script_check          200000  4096  fuzz/script.dict"
  "script_run             15000  1024  fuzz/script.dict"
  "interface_description   6000 16384  fuzz/json.dict"
  "json_reader           200000 16384  fuzz/json.dict"
  "sound_file             50000 16384  -"
  "utf8                 1000000   256  -"
  "info_file              25000  1024  fuzz/json.dict"
  "defaults_file          20000  1024  fuzz/json.dict"
)

# Address-space randomisation is the one thing that still varies between two
# runs of the same seed (the coverage differs by a few edges): switch it off
# where the system lets us.
fixed=()
if setarch "$(uname -m)" -R true 2>/dev/null; then fixed=(setarch "$(uname -m)" -R); fi

failed=0
for entry in "${targets[@]}"; do
  read -r target runs max_len dict <<<"$entry"
  program="$build/fuzz/fuzz_$target"
  [ -x "$program" ] || { echo "fuzz: $program is missing; build the fuzz preset first" >&2; exit 2; }
  # New inputs go to a scratch folder; the seeds in the repository stay as they are.
  scratch=$(mktemp -d)
  inputs=("$scratch" "fuzz/corpus/$target")
  [ -d "fuzz/regressions/$target" ] && inputs+=("fuzz/regressions/$target")
  options=(-seed=1 -runs="$runs" -max_len="$max_len" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1
           -artifact_prefix="$out/$target-")
  [ "$dict" != "-" ] && options+=(-dict="$dict")
  start=$(date +%s)
  if "${fixed[@]}" "$program" "${options[@]}" "${inputs[@]}" >"$out/$target.log" 2>&1; then
    echo "fuzz: $target: $runs inputs, no finding ($(( $(date +%s) - start )) s)"
  else
    echo "fuzz: $target: FINDING (log $out/$target.log, input $out/$target-*)" >&2
    tail -n 40 "$out/$target.log" >&2
    failed=1
  fi
  rm -rf "$scratch"
done
exit "$failed"
