#!/usr/bin/env bash
# Long fuzzing: every target (or the ones named) for a time each, keeping what
# it learns in a work folder between runs. A finding stops that target; copy
# the input into fuzz/regressions/TARGET/ so it stays a regression test once
# mended.
# Usage: bench/fuzz-long.sh [-t SECONDS_PER_TARGET] [-j JOBS] [TARGET…]
#   (build first: cmake --preset fuzz && cmake --build --preset fuzz --target calmora_fuzz_targets)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=3600
jobs=1
while getopts "t:j:" option; do
  case "$option" in
    t) seconds="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    *) echo "usage: bench/fuzz-long.sh [-t SECONDS] [-j JOBS] [TARGET…]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build="${FUZZ_BUILD:-build/fuzz}"
work="${FUZZ_WORK:-build/fuzz-work}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(script_check script_run interface_description json_reader sound_file utf8 info_file defaults_file)

dictionary() {
  case "$1" in
    script_*) echo fuzz/script.dict ;;
    interface_description|json_reader|info_file|defaults_file) echo fuzz/json.dict ;;
    *) echo "" ;;
  esac
}

for target in "${targets[@]}"; do
  program="$build/fuzz/fuzz_$target"
  [ -x "$program" ] || { echo "fuzz-long: $program is missing" >&2; exit 2; }
  mkdir -p "$work/$target/corpus" "$work/$target/findings"
  options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -jobs="$jobs" -workers="$jobs"
           -artifact_prefix="$work/$target/findings/" -print_final_stats=1)
  dict=$(dictionary "$target")
  [ -n "$dict" ] && options+=(-dict="$dict")
  inputs=("$work/$target/corpus" "fuzz/corpus/$target")
  [ -d "fuzz/regressions/$target" ] && inputs+=("fuzz/regressions/$target")
  echo "fuzz-long: $target for ${seconds}s on $jobs job(s)"
  status=0
  (cd "$work/$target" && "$OLDPWD/$program" "${options[@]}" "${inputs[@]/#/$OLDPWD/}") || status=$?
  findings=$(find "$work/$target/findings" -type f | wc -l)
  echo "fuzz-long: $target: exit $status, corpus $(find "$work/$target/corpus" -type f | wc -l) inputs, findings $findings"
done
