#!/usr/bin/env bash
# Runs the newcomer's tour on the simulated machine (installing and building
# whatever is missing first) and prints its trace. Another scenario may be given.
set -euo pipefail
cd "$(dirname "$0")/.."
scenario="${1:-examples/tour.scn}"
if [ ! -x build/default/calmora-sim ]; then
  scripts/install-deps.sh >&2
  cmake --preset default >&2
fi
cmake --build --preset default --target calmora-sim >&2
exec build/default/calmora-sim "$scenario"
