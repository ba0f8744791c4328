#!/usr/bin/env bash
# Installs what is missing, builds Tribulon and runs every test without a display.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${TRIBULON_BUILD_DIR:-$here/build}"
"$here/scripts/deps.sh"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
cd "$build"
ctest --output-on-failure -j"$(nproc)"
