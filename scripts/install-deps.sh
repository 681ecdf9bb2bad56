#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential
  cmake
  ninja-build
  pkg-config
  nlohmann-json3-dev
  libgtest-dev
  libgmock-dev
  # The Linux desktop backend's core: Qt 6 Core and D-Bus (no Widgets for it).
  qt6-base-dev
  # Its tests' private session: the bus, links, autostart entries, Lumbrest's
  # dynamic section.
  dbus
  dbus-daemon
  dbus-bin
  xdg-utils
  desktop-file-utils
  binutils
  # The desktop's speaker, keychain and sounds (libpulse, libsecret,
  # libsndfile), and the services their tests start in the private session:
  # PulseAudio or PipeWire with its pulse server, gnome-keyring; pactl, paplay,
  # parec, secret-tool, sox for the tests' tones.
  libpulse-dev
  pulseaudio
  pulseaudio-utils
  pipewire
  pipewire-pulse
  wireplumber
  libsecret-1-dev
  libsecret-tools
  gnome-keyring
  libsndfile1-dev
  sox
  # The fuzz targets (preset fuzz): clang with libFuzzer and the sanitizers' runtimes.
  clang
  libclang-rt-14-dev
  # The interface on Qt Widgets and its tests and end-to-end run: a virtual
  # display with a tray, a person's clicks and keys, window lookups,
  # screenshots, autostart entries started as at login, fonts to draw text;
  # dpkg-dev computes the Debian package's library dependencies.
  xvfb
  trayer
  xdotool
  x11-utils
  imagemagick
  dex
  fonts-dejavu-core
  dpkg-dev
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
