#!/usr/bin/env bash
# Installs the Debian packages Tribulon needs to build, run, test and package, only those missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-svg-dev
  libqt6sql6-sqlite qt6-qpa-plugins libgl-dev qt6-translations-l10n
  libsdl2-dev libsdl2-mixer-dev timgm6mb-soundfont
  qt6-websockets-dev qt6-httpserver-dev libqrencode-dev
  mdbtools-dev
  fonts-liberation2 fonts-comic-neue
  sqlite3 sox socat xvfb xauth imagemagick xdotool strace
  librsvg2-bin desktop-file-utils
  dpkg-dev file lintian appstream
  chromium chromium-driver python3-selenium zbar-tools
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
