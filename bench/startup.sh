#!/usr/bin/env bash
# Exec to first paint and peak memory of the game, as a ratio to a bare Qt main window
# (same menu, MDI area and status bar: bench/bench_bare_window), measured interleaved in
# one run. Both programs run with TRIBULON_EXIT_AFTER_FIRST_PAINT=1 (they leave after their
# first paint) and SDL_AUDIODRIVER=dummy.
#   bench/startup.sh [RUNS]          (default 20 runs of each)
# BUILD names the build folder (default build); DISPLAY_KIND=xvfb (default: a fresh Xvfb
# screen, 1280x1024, through the xcb platform) or offscreen (QT_QPA_PLATFORM=offscreen).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BUILD:-$root/build}
runs=${1:-20}
kind=${DISPLAY_KIND:-xvfb}

export SDL_AUDIODRIVER=dummy
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tribulon bench_bare_window bench_startup >/dev/null

run=("$build/bench/bench_startup" "$runs" "$build/game/tribulon" "$build/bench/bench_bare_window")
case "$kind" in
  xvfb)
    echo "display: Xvfb 1280x1024x24, QT_QPA_PLATFORM=xcb"
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "${run[@]}" ;;
  offscreen)
    echo "display: QT_QPA_PLATFORM=offscreen"
    QT_QPA_PLATFORM=offscreen "${run[@]}" ;;
  *) echo "DISPLAY_KIND must be xvfb or offscreen" >&2; exit 2 ;;
esac
