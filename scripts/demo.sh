#!/usr/bin/env bash
# Runs the newcomer's tour on the simulated machine (installing and building
# whatever is missing first) and prints its trace. Another scenario may be given.
#
#   scripts/demo.sh [SCENARIO]     the simulated machine (default: examples/tour.scn)
#   scripts/demo.sh --desktop      the real programs in a private headless desktop
#                                  session: a short first day, what it measured,
#                                  and where its screenshots are
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--desktop" ]; then
  if [ ! -f build/desktop/build.ninja ]; then
    scripts/install-deps.sh >&2
    cmake --preset desktop >&2
  fi
  cmake --build --preset desktop --target calmora-pro lumbrest >&2
  out="$(mktemp -d "${TMPDIR:-/tmp}/calmora-demo.XXXXXX")"
  echo "A first day with the real Calmora pro and Lumbrest, in a private session"
  echo "(session bus, PulseAudio with a speaker and a phones sink, a keyring, Xvfb with a tray):"
  echo
  status=0
  scripts/desktop-session.sh -- tests/desktop/e2e/first-day.sh \
    "build/desktop/bundle/Calmora pro.app/Contents/MacOS/calmora-pro" "$out" || status=$?
  echo
  echo "What it measured:"
  sed 's/^/  /' "$out/figures.txt"
  echo
  echo "Screenshots: $out/screenshots/"
  echo "Logs of the programs: $out/calmora-pro.log"
  exit "$status"
fi

scenario="${1:-examples/tour.scn}"
if [ ! -x build/default/calmora-sim ]; then
  scripts/install-deps.sh >&2
  cmake --preset default >&2
fi
cmake --build --preset default --target calmora-sim >&2
exec build/default/calmora-sim "$scenario"
