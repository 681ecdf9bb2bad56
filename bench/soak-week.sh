#!/usr/bin/env bash
# Soak: a week of virtual time on the simulated machine, with Calmora pro or
# Lumbrest killed at pseudo-random moments every few virtual minutes. Reports
# whether every kill was survived, how long the speaker went unguarded, whether
# any timer ever ran twice, and the wall time and memory of the run.
#
#   bench/soak-week.sh [PATH/TO/calmora-sim]      (default: build/default/calmora-sim)
#
# Settings (environment): SOAK_DAYS (7), SOAK_SEED (20240611), SOAK_MIN_GAP and
# SOAK_MAX_GAP, the seconds between kills (60, 300).
# Exit status: 0 when every target is met, 1 when one is missed, 2 when the run
# could not be made.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
sim="${1:-$root/build/default/calmora-sim}"
days="${SOAK_DAYS:-7}"
seed="${SOAK_SEED:-20240611}"
min_gap="${SOAK_MIN_GAP:-60}"
max_gap="${SOAK_MAX_GAP:-300}"

if [[ ! -x "$sim" ]]; then
  echo "soak-week: no calmora-sim at $sim (build it, or pass its path)" >&2
  exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/soak-week.XXXXXX")"
trap 'rm -rf "$work"' EXIT

awk -v days="$days" -v seed="$seed" -v mingap="$min_gap" -v maxgap="$max_gap" \
  -f "$here/soak-scenario.awk" >"$work/soak.scn"

# The trace is analysed as it streams: a week of it never touches the disk.
mkfifo "$work/trace"
awk -f "$here/soak-analyse.awk" <"$work/trace" >"$work/figures" &
analyser=$!

started=$(date +%s.%N)
if [[ -x /usr/bin/time ]]; then
  /usr/bin/time -v -o "$work/time" "$sim" "$work/soak.scn" >"$work/trace" 2>"$work/stderr" &
else
  "$sim" "$work/soak.scn" >"$work/trace" 2>"$work/stderr" &
fi
runner=$!

# The simulator itself (the child of /usr/bin/time when that wraps it).
sim_pid=$runner
if [[ -x /usr/bin/time ]]; then
  for _ in $(seq 1 50); do
    child="$(cat "/proc/$runner/task/$runner/children" 2>/dev/null || true)"
    [[ -z "$child" ]] && command -v pgrep >/dev/null && child="$(pgrep -P "$runner" || true)"
    if [[ -n "$child" ]]; then sim_pid="${child%% *}"; break; fi
    sleep 0.1
  done
fi

# Resident memory every half second, to see whether it stays flat.
: >"$work/rss"
while kill -0 "$sim_pid" 2>/dev/null; do
  awk '/^VmRSS:/ {print $2} /^VmHWM:/ {print "hwm", $2}' "/proc/$sim_pid/status" 2>/dev/null >>"$work/rss" || true
  sleep 0.5
done

status=0
wait "$runner" || status=$?
wait "$analyser"
ended=$(date +%s.%N)

figure() { awk -F= -v key="$1" '$1 == key { print $2 }' "$work/figures"; }
kills_main=$(figure kills_main)
kills_helper=$(figure kills_helper)
survived_main=$(figure survived_main)
survived_helper=$(figure survived_helper)
worst_back_main=$(figure worst_back_main)
worst_back_helper=$(figure worst_back_helper)
worst_unmuted=$(figure worst_unmuted)
longest_mute_silence=$(figure longest_mute_silence)
misses_per_kill_main=$(figure misses_per_kill_main)
misses_per_kill_helper=$(figure misses_per_kill_helper)
doubled_mute=$(figure doubled_mute)
doubled_watch_main=$(figure doubled_watch_main)
doubled_watch_helper=$(figure doubled_watch_helper)
unexpected_exits=$(figure unexpected_exits)
end_lines=$(figure end_lines)
last_time=$(figure last_time)
wall=$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.1f", b - a }')

peak_kb=""
if [[ -f "$work/time" ]]; then
  peak_kb="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")"
fi
[[ -z "$peak_kb" ]] && peak_kb="$(awk '$1 == "hwm" {v = $2} END {print v + 0}' "$work/rss")"
read -r rss_samples rss_early rss_max rss_last < <(awk '
  $1 != "hwm" { n++; v[n] = $1; if ($1 > max) max = $1 }
  END {
    if (n == 0) { print 0, 0, 0, 0; exit }
    early = v[int(n / 4) + 1]   # well past the start-up allocations
    print n, early, max, v[n]
  }' "$work/rss")

kills=$((kills_main + kills_helper))
survived=$((survived_main + survived_helper))
doubled=$((doubled_mute + doubled_watch_main + doubled_watch_helper))
# Flat: no more than 1 MiB (or 10 %) more at the end than a quarter of the way
# in; a run shorter than a few seconds gives too few samples to judge.
growth_kb=$((rss_last - rss_early))
allowed_kb=$((rss_early / 10 > 1024 ? rss_early / 10 : 1024))

echo "soak: $days virtual days, seed $seed, a kill every $min_gap..$max_gap s ($(grep -c '^kill' "$work/soak.scn") kills scripted)"
echo "  simulator exit status        $status$( [[ -s "$work/stderr" ]] && echo " ($(head -c 300 "$work/stderr"))")"
echo "  virtual time reached         ${last_time} s"
echo "  kills survived               $survived of $kills (main $survived_main/$kills_main, helper $survived_helper/$kills_helper)"
echo "  longest way back             main ${worst_back_main} s, helper ${worst_back_helper} s"
echo "  longest unguarded speaker    ${worst_unmuted} s (kill of main to its next mute write)"
echo "  longest gap in mute writes   ${longest_mute_silence} s"
echo "  misses per kill (at most)    main watch ${misses_per_kill_helper}, helper watch ${misses_per_kill_main}"
echo "  doubled timer ticks          mute $doubled_mute, main watch $doubled_watch_main, helper watch $doubled_watch_helper"
echo "  programs that ended on their own  $unexpected_exits; early ends of the run $end_lines"
echo "  wall time                    ${wall} s"
echo "  peak memory                  ${peak_kb} kB"
echo "  resident memory              ${rss_samples} samples: at a quarter ${rss_early} kB, max ${rss_max} kB, last ${rss_last} kB$( [[ $rss_samples -lt 8 ]] && echo " (too few to judge)")"

missed=()
[[ $status -ne 0 ]] && missed+=("the simulator failed")
[[ $kills -eq 0 ]] && missed+=("no kill happened")
[[ $survived -ne $kills ]] && missed+=("$((kills - survived)) kills not survived")
[[ $doubled -ne 0 || $misses_per_kill_main -gt 1 || $misses_per_kill_helper -gt 1 ]] && missed+=("a timer ran twice")
[[ $unexpected_exits -ne 0 || $end_lines -ne 0 ]] && missed+=("a program ended on its own")
[[ $rss_samples -ge 8 && $growth_kb -gt $allowed_kb ]] && missed+=("memory grew by ${growth_kb} kB")

if [[ ${#missed[@]} -eq 0 ]]; then
  echo "soak: all targets met"
  exit 0
fi
printf 'soak: MISSED: %s\n' "${missed[@]}"
exit 1
