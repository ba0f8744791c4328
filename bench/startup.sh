#!/usr/bin/env bash
# Exec to first paint and peak memory of the game, as a ratio to a bare Qt main window
# (same menu, MDI area and status bar: bench/bench_bare_window), measured interleaved in
# one run. Both programs run with TRIBULON_EXIT_AFTER_FIRST_PAINT=1 (they leave after their
# first paint) and SDL_AUDIODRIVER=dummy.
#   bench/startup.sh [RUNS]          (default 20 runs of each)
# BUILD names the build folder (default build); DISPLAY_KIND=xvfb (default: a fresh Xvfb
# screen, 1280x1024, through the xcb platform) or offscreen (QT_QPA_PLATFORM=offscreen).
# Two figures: every start after the first (the game's picture cache filled), and the first
# start (picture cache empty, half as many runs).
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${1:-20}
build_targets tribulon bench_bare_window bench_startup

# The game keeps its rendered pictures in $XDG_CACHE_HOME/Tribulon: here a folder of our
# own, which the first start (the warm-up) fills.
export XDG_CACHE_HOME="$XDG_RUNTIME_DIR/cache"
tool="$build/bench/bench_startup" game="$build/game/tribulon" bare="$build/bench/bench_bare_window"
measure=(bash -c '
  echo "== every start after the first (picture cache filled)"
  "$0" "$3" "$1" "$2"
  echo "== first start (picture cache empty)"
  "$0" --empty-before-game "$XDG_CACHE_HOME/Tribulon" "$(( ($3 + 1) / 2 ))" "$1" "$2"' "$tool" "$game" "$bare" "$runs")
case "$kind" in
  xvfb)
    echo "display: Xvfb 1280x1024x24, QT_QPA_PLATFORM=xcb"
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "${measure[@]}" ;;
  offscreen)
    echo "display: QT_QPA_PLATFORM=offscreen"
    QT_QPA_PLATFORM=offscreen "${measure[@]}" ;;
  *) echo "DISPLAY_KIND must be xvfb or offscreen" >&2; exit 2 ;;
esac
