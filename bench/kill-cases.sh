#!/usr/bin/env bash
# The hard kill cases, each a short scenario of its own: both programs killed
# close together, a kill inside Lumbrest's relaunch or inside Calmora pro's
# registration of its helper, and a restart at those moments. For each pair of
# actions the second one is swept over the seconds after the first; a kill is
# only scripted where its victim runs at that moment (killing a program that
# is not running is a script error), found from a probe run of the same start.
#
#   bench/kill-cases.sh [PATH/TO/calmora-sim]     (default: build/default/calmora-sim)
#
# Each case then runs KILL_SETTLE seconds and is checked: is Calmora pro (and
# Lumbrest) back, and how long was the speaker unguarded (a kill of Calmora pro
# to its next mute write)? A case whose programs are not back then gets a
# restart, as the next login would: one that still has no Calmora pro after it
# has defeated automatic start for good.
#
# Settings (environment): KILL_SWEEP (6, seconds swept after the first action),
# KILL_STEP (0.1), KILL_SETTLE (60). Prints one line a family and the totals.
# Exit status: 0 when every case ran (whatever its figures), 2 when a case
# could not be run.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
sim="${1:-$root/build/default/calmora-sim}"
sweep="${KILL_SWEEP:-6}"
step="${KILL_STEP:-0.1}"
settle="${KILL_SETTLE:-60}"

if [[ ! -x "$sim" ]]; then
  echo "kill-cases: no calmora-sim at $sim (build it, or pass its path)" >&2
  exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/kill-cases.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Locked, muting, with automatic start agreed and Lumbrest running: at 5 s the
# lock at launch has long finished registering its helper.
start='keychain password secret
defaults iStatement 1
defaults firstTime 1
defaults iTip 1
launch main
wait 5'
first_at=5

started=$(date +%s.%N)
total=0; total_main_lost=0; total_helper_lost=0; total_for_good=0; worst_all=0; worst_all_case=""
echo "Per family: cases; Calmora pro and Lumbrest not back ${settle} s after the second action; Calmora pro not"
echo "back even after a restart (automatic start defeated for good); the worst unguarded speaker (s) among the"
echo "cases where Calmora pro came back; the seconds after the first action where these happen."
printf '%-20s %5s %9s %11s %9s %9s  %s\n' "family" "cases" "main lost" "helper lost" "for good" "worst" "where"

# family FIRST SECOND: FIRST at 5 s, then SECOND swept over the next seconds.
family() {
  local name="$1" first="$2" second="$3"
  local victim="" probe="$work/$name.probe"
  printf '%s\n%s\nwait %s\n' "$start" "$first" "$((${sweep%.*} + 30))" >"$work/$name.probe.scn"
  "$sim" "$work/$name.probe.scn" >"$probe" 2>"$work/stderr" || { echo "kill-cases: probe $name failed: $(cat "$work/stderr")" >&2; exit 2; }
  case "$second" in
    "kill main") victim=main ;;
    "kill helper") victim=helper ;;
  esac
  local times
  if [[ -n "$victim" ]]; then
    times=$(awk -v who="$victim" -v from="$first_at" -v to="$(awk -v a="$first_at" -v b="$sweep" 'BEGIN { print a + b }')" \
      -v step="$step" -f "$here/kill-case-running.awk" "$probe")
  else
    times=$(awk -v from="$first_at" -v to="$(awk -v a="$first_at" -v b="$sweep" 'BEGIN { print a + b }')" -v step="$step" \
      'BEGIN { n = int((to - from) / step + 0.5); for (i = 0; i <= n; i++) printf "%.3f\n", from + i * step }')
  fi
  local cases=0 main_lost=0 helper_lost=0 for_good=0 worst=0 worst_at="" lost_at=""
  for t in $times; do
    local gap
    gap=$(awk -v t="$t" -v a="$first_at" 'BEGIN { printf "%.3f", t - a }')
    printf '%s\n%s\nwait %s\n%s\nwait %s\ndefaults benchCheck 1\nrestart\nwait 15\n' \
      "$start" "$first" "$gap" "$second" "$settle" >"$work/case.scn"
    if ! "$sim" "$work/case.scn" >"$work/case.trace" 2>"$work/stderr"; then
      echo "kill-cases: $name at +$gap s failed: $(cat "$work/stderr")" >&2
      exit 2
    fi
    read -r main_up helper_up main_after_restart unguarded < <(awk -f "$here/kill-case-analyse.awk" "$work/case.trace")
    cases=$((cases + 1))
    [[ $main_up -eq 0 ]] && main_lost=$((main_lost + 1))
    [[ $helper_up -eq 0 ]] && helper_lost=$((helper_lost + 1))
    [[ $main_after_restart -eq 0 ]] && { for_good=$((for_good + 1)); lost_at+="${lost_at:+,}$gap"; }
    # A Calmora pro that is not back is counted above, not as a figure here.
    if [[ "$unguarded" != never ]] && awk -v a="$unguarded" -v b="$worst" 'BEGIN { exit !(a > b) }'; then
      worst="$unguarded"; worst_at="$gap"
    fi
  done
  local shown="$worst"
  [[ -z "$worst_at" ]] && shown="-"  # Calmora pro was never killed, or never came back
  printf '%-20s %5d %9d %11d %9d %9s  %s\n' "$name" "$cases" "$main_lost" "$helper_lost" "$for_good" "$shown" \
    "${worst_at:+worst at +$worst_at}${lost_at:+; lost for good at +$lost_at}"
  total=$((total + cases)); total_main_lost=$((total_main_lost + main_lost)); total_for_good=$((total_for_good + for_good))
  total_helper_lost=$((total_helper_lost + helper_lost))
  if awk -v a="$worst" -v b="$worst_all" 'BEGIN { exit !(a > b) }'; then worst_all="$worst"; worst_all_case="$name +$worst_at"; fi
}

family main-then-helper "kill main" "kill helper"
family helper-then-main "kill helper" "kill main"
family main-then-main "kill main" "kill main"
family helper-then-helper "kill helper" "kill helper"
family main-then-restart "kill main" "restart"
family helper-then-restart "kill helper" "restart"

ended=$(date +%s.%N)
echo "kill-cases: $total cases, each checked ${settle} s past its second action, then after a restart"
echo "  Calmora pro not back         $total_main_lost cases (until the next login)"
echo "  Lumbrest not back            $total_helper_lost cases"
echo "  not back even after restart  $total_for_good cases (automatic start defeated for good)"
echo "  worst unguarded speaker      ${worst_all} s among the cases where Calmora pro came back (${worst_all_case})"
echo "  wall time                    $(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.1f", b - a }') s"
