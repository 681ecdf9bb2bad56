#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
# Usage: scripts/build-and-test.sh [PRESET]
#   no preset: both backends (preset desktop: the simulated machine and the
#   Linux desktop backend, every suite); or default, release, sanitize, tsan,
#   desktop, desktop-sanitize.
# Presets with the desktop backend run their tests inside a private desktop
# session (scripts/desktop-session.sh) that starts every service they need.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-desktop}"
scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
case "$preset" in
  desktop*) scripts/desktop-session.sh -- ctest --preset "$preset" --no-tests=error ;;
  *) ctest --preset "$preset" --no-tests=error ;;
esac
