#!/usr/bin/env bash
# cmake --install lays the bundle tree under PREFIX/lib/calmora-pro with a
# launcher in PREFIX/bin that reaches the bundled Lumbrest.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
bundle="$prefix/lib/calmora-pro/Calmora pro.app"
helper="$bundle/Contents/Library/LoginItems/Lumbrest.app"
fail=0
for file in "$bundle/Contents/Info.json" "$bundle/Contents/Resources/MainMenu.json" \
  "$helper/Contents/Info.json" "$helper/Contents/Resources/MainMenu.json"; do
  [[ -f "$file" ]] || { echo "missing: $file"; fail=1; }
done
[[ -x "$helper/Contents/MacOS/lumbrest" ]] || { echo "missing or not executable: $helper/Contents/MacOS/lumbrest"; fail=1; }
[[ -x "$prefix/bin/lumbrest" ]] || { echo "missing launcher: $prefix/bin/lumbrest"; fail=1; }
# The launcher names a path that exists once installed.
target="$(sed -n 's|^exec "\$prefix/\(.*\)" "\$@"$|\1|p' "$prefix/bin/lumbrest")"
[[ -x "$prefix/$target" ]] || { echo "the launcher points at $target, which is not there"; fail=1; }
# Nothing of the build tree's scratch (objects, CMake files) lands in the tree.
if find "$prefix/lib/calmora-pro" -name '*.o' -o -name 'CMakeFiles' | grep -q .; then
  echo "build files were installed"; fail=1
fi
exit "$fail"
