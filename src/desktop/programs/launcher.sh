#!/bin/sh
# Starts Calmora pro from its bundle. On X11 (XWayland on a Wayland session),
# where window placement, staying on top and the pointer position work.
here="$(dirname "$(readlink -f "$0")")"
export QT_QPA_PLATFORM="${CALMORA_QPA_PLATFORM:-xcb}"
exec "$here/../lib/calmora-pro/Calmora pro.app/Contents/MacOS/calmora-pro" "$@"
