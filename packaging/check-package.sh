#!/usr/bin/env bash
# Builds the Debian package from a desktop build and checks it: every file
# under /usr (nothing elsewhere, no maintainer scripts that could write or
# remove anything else), the bundle tree and launchers in place, the library
# dependencies computed and the run-time services named.
#
#   packaging/check-package.sh BUILD_DIR OUT_DIR
set -euo pipefail
build="$1"
out="$2"
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb="$(ls "$out"/calmora-pro_*.deb)"
echo "package: $deb"

fail() { echo "check-package: $*" >&2; exit 1; }
# tar's listing: mode, owner, size, date, time, then the path (which may hold spaces).
dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//' >"$out/files"
outside="$(grep -v '^\./usr/' "$out/files" | grep -v '^\./$' || true)"
[ -z "$outside" ] || fail "files outside /usr: $outside"
for path in \
  "./usr/bin/calmora-pro" "./usr/bin/lumbrest" \
  "./usr/lib/calmora-pro/Calmora pro.app/Contents/Info.json" \
  "./usr/lib/calmora-pro/Calmora pro.app/Contents/MacOS/calmora-pro" \
  "./usr/lib/calmora-pro/Calmora pro.app/Contents/Resources/MainMenu.json" \
  "./usr/lib/calmora-pro/Calmora pro.app/Contents/Library/LoginItems/Lumbrest.app/Contents/MacOS/lumbrest" \
  "./usr/share/applications/calmora-pro.desktop" \
  "./usr/share/icons/hicolor/256x256/apps/calmora-pro.png"; do
  grep -qxF "$path" "$out/files" || fail "missing from the package: $path"
done

control="$out/control"
mkdir -p "$control"
dpkg-deb -e "$deb" "$control"
scripts="$(ls "$control" | grep -vxE 'control|md5sums|shlibs|triggers' || true)"
[ -z "$scripts" ] || fail "maintainer scripts in the package: $scripts"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6dbus6 libpulse0 libsecret-1-0 libsndfile1 gnome-keyring xdg-utils "pulseaudio | pipewire-pulse"; do
  case "$depends" in *"$needed"*) ;; *) fail "Depends lacks $needed" ;; esac
done
echo "check-package: ok ($(wc -l <"$out/files") entries, all under /usr, no maintainer scripts)"
