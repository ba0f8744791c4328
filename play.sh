#!/usr/bin/env bash
# Installs what is missing, builds Tribulon and starts the game.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${TRIBULON_BUILD_DIR:-$here/build}"
"$here/scripts/deps.sh"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target tribulon
exec "$build/game/tribulon" "$@"
