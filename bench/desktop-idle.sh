#!/usr/bin/env bash
# What the real programs cost while they guard a locked machine, each as a
# ratio against a floor measured side by side in the same run (absolute
# figures drift on shared machines):
#   - Calmora pro, locked and muting, against a bare Qt tray program of our own
#     with the same three timers (0.1 s pointer poll, 0.5 s, 1 s): CPU and
#     resident memory over BENCH_SECONDS (60 by default);
#   - Lumbrest against a bare Qt Core program with a 2 s timer and a bus name;
#   - the time from start to the first mute (a start with a password stored).
# Targets: CPU at most 1.25 times the floor, memory at most the floor + 15 MB.
#
#   bench/desktop-idle.sh [BUILD_DIR]      (default build/desktop; runs itself
#                                           inside scripts/desktop-session.sh)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$repo/build/desktop}" && pwd)"
if [ -z "${CALMORA_SESSION_PIDS_FILE:-}" ]; then
  exec "$repo/scripts/desktop-session.sh" -- "$0" "$build"
fi
main_program="$build/bundle/Calmora pro.app/Contents/MacOS/calmora-pro"
[ -x "$main_program" ] || { echo "desktop-idle: build calmora-pro first ($main_program)" >&2; exit 2; }
seconds="${BENCH_SECONDS:-60}"
export E2E_OUT="$XDG_RUNTIME_DIR/bench"
mkdir -p "$E2E_OUT"
# shellcheck source=../tests/desktop/e2e/person.sh
source "$repo/tests/desktop/e2e/person.sh"

floors="$E2E_OUT/floors"
mkdir -p "$floors"
g++ -std=c++20 -O2 -fPIC "$repo/bench/floor/tray_floor.cpp" -o "$floors/tray_floor" \
  $(pkg-config --cflags --libs Qt6Widgets Qt6DBus)
g++ -std=c++20 -O2 -fPIC "$repo/bench/floor/core_floor.cpp" -o "$floors/core_floor" \
  $(pkg-config --cflags --libs Qt6Core Qt6DBus)

started=()
stop_started() { for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap 'stop_started; for n in "$MAIN_NAME" "$HELPER_NAME"; do p="$(owner_pid "$n")"; [ -z "$p" ] || kill "$p"; done' EXIT

say "first start: the statement and a password, as a person answers them"
QT_QPA_PLATFORM=xcb "$main_program" >>"$E2E_OUT/calmora-pro.log" 2>&1 &
wait_for 20 "the statement" window_shown "Open at Login"
focus_window "Open at Login"
key space Return
wait_for 10 "the password dialog" window_shown "Password Setting"
focus_window "Password Setting"
type_text "bench password"; key Tab; type_text "bench password"; key Return
wait_for 10 "the speaker muted" sink_muted speaker
wait_for 10 "Lumbrest" running "$HELPER_NAME"

# ticks: utime + stime in clock ticks; rss in kB
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

measure() {  # prints "cpu_percent rss_mb" of each pid given, over $seconds
  local pid before=() after=() hz
  hz="$(getconf CLK_TCK)"
  for pid in "$@"; do before+=("$(ticks "$pid")"); done
  local end=$(($(now_ms) + seconds * 1000))
  while [ "$(now_ms)" -lt "$end" ]; do
    for pid in "$@"; do kill -0 "$pid" || fail "process $pid ended during the measurement"; done
    sleep 1
  done
  local i=0
  for pid in "$@"; do
    after="$(ticks "$pid")"
    awk -v b="${before[$i]}" -v a="$after" -v hz="$hz" -v s="$seconds" -v r="$(rss_kb "$pid")" \
      'BEGIN { printf "%.3f %.1f\n", (a - b) / hz / s * 100, r / 1024 }'
    i=$((i + 1))
  done
}

"$floors/tray_floor" >/dev/null 2>&1 &
tray_floor=$!
started+=("$tray_floor")
"$floors/core_floor" >/dev/null 2>&1 &
core_floor=$!
started+=("$core_floor")
main_pid="$(owner_pid "$MAIN_NAME")"
helper_pid="$(owner_pid "$HELPER_NAME")"
say "settling, then ${seconds} s of idle while locked and muting"
wait_for 5 "the floors on the bus" running com.example.CalmoraTrayFloor
wait_for 5 "the core floor on the bus" running com.example.CalmoraCoreFloor
mapfile -t results < <(measure "$main_pid" "$tray_floor" "$helper_pid" "$core_floor")
read -r main_cpu main_mb <<<"${results[0]}"
read -r tray_cpu tray_mb <<<"${results[1]}"
read -r helper_cpu helper_mb <<<"${results[2]}"
read -r core_cpu core_mb <<<"${results[3]}"

echo
echo "Idle over ${seconds} s (CPU in % of one core, resident memory in MB):"
awk -v a="$main_cpu" -v b="$tray_cpu" -v m="$main_mb" -v f="$tray_mb" 'BEGIN {
  printf "  Calmora pro  %.3f %%  %.1f MB   floor (bare Qt tray, same timers) %.3f %%  %.1f MB\n", a, m, b, f
  printf "               CPU ratio %.2f (target <= 1.25), memory +%.1f MB (target <= +15)\n", (b > 0 ? a / b : 0), m - f }'
awk -v a="$helper_cpu" -v b="$core_cpu" -v m="$helper_mb" -v f="$core_mb" -v s="$seconds" -v hz="$(getconf CLK_TCK)" 'BEGIN {
  printf "  Lumbrest     %.3f %%  %.1f MB   floor (bare Qt Core, 2 s timer, bus name) %.3f %%  %.1f MB\n", a, m, b, f
  # One clock tick over the run is the finest CPU figure /proc gives.
  tick = 100 / hz / s
  if (b > 0) printf "               CPU ratio %.2f (target <= 1.25)", a / b
  else printf "               CPU: the floor used less than one clock tick (%.3f %%); Lumbrest %d ticks", tick, a / tick + 0.5
  printf ", memory +%.1f MB (target <= +15)\n", m - f }'

say "start to first mute (password stored, automatic start agreed)"
times=()
for run in 1 2 3; do
  for name in "$HELPER_NAME" "$MAIN_NAME"; do kill "$(owner_pid "$name")"; done
  gone() { not_running "$MAIN_NAME" && not_running "$HELPER_NAME"; }
  wait_for 5 "both programs gone" gone
  pactl set-sink-mute speaker 0
  t0=$(now_ms)
  QT_QPA_PLATFORM=xcb "$main_program" >>"$E2E_OUT/calmora-pro.log" 2>&1 &
  wait_for 10 "the speaker muted" sink_muted speaker
  times+=($(($(now_ms) - t0)))
done
sorted="$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')"
echo "  start to first mute: ${sorted}ms (three starts; the lock waits two seconds while it registers Lumbrest)"
