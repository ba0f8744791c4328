#!/usr/bin/env bash
# Exec to first paint and peak memory of the game, as a ratio to a bare Qt main window
# (same menu, MDI area and status bar: bench/bench_bare_window), measured interleaved in
# one run, and the resident memory of both 3 s after a start (the game playing its title
# music). The timed starts run with TRIBULON_EXIT_AFTER_FIRST_PAINT=1 (they leave after
# their first paint); all with SDL_AUDIODRIVER=dummy. Each screen ends with two verdicts:
# the median painted start at most 1.20 times the bare window's, and the settled memory at
# most 70 MB. The machine's load average is shown before and after each measurement: times
# taken while others compile are not comparable (memory is).
#   bench/startup.sh [RUNS]          (default 20 runs of each)
# BUILD names the build folder (default build), GAME the game's program (default the
# build's); DISPLAY_KIND=xvfb (default: a fresh Xvfb
# screen, 1280x1024, through the xcb platform) or offscreen (QT_QPA_PLATFORM=offscreen).
# Two screens, one after the other in the same run: 1280x1024 with both windows maximized,
# and 1920x1080 with both full screen (the game left so in its settings). Two figures for
# each: every start after the first (the game's picture cache filled), and the first start
# (picture cache empty, half as many runs).
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${1:-20}
build_targets tribulon bench_bare_window bench_startup

# The game keeps its rendered pictures in $XDG_CACHE_HOME/Tribulon: here a folder of our
# own, which the first start (the warm-up) fills.
export XDG_CACHE_HOME="$XDG_RUNTIME_DIR/cache"
tool="$build/bench/bench_startup" game="${GAME:-$build/game/tribulon}" bare="$build/bench/bench_bare_window"
measure=(bash -c '
  echo "== every start after the first (picture cache filled)"
  "$0" "$3" "$1" "$2"
  echo "== first start (picture cache empty)"
  "$0" --empty-before-game "$XDG_CACHE_HOME/Tribulon" "$(( ($3 + 1) / 2 ))" "$1" "$2"' "$tool" "$game" "$bare" "$runs")
# The game's settings say "full screen" on the second screen (XDG_CONFIG_HOME of our own).
conf="$XDG_RUNTIME_DIR/config"
mkdir -p "$conf/Tribulon"
case "$kind" in
  xvfb)
    for screen in 1280x1024 1920x1080; do
      rm -rf "$XDG_CACHE_HOME/Tribulon"
      if [ "$screen" = 1920x1080 ]; then
        printf '[ventana]\nestado=completa\n' > "$conf/Tribulon/Tribulon.conf"
        full=(env TRIBULON_PANTALLA_COMPLETA=1 XDG_CONFIG_HOME="$conf")
        echo "display: Xvfb ${screen}x24, QT_QPA_PLATFORM=xcb, both programs full screen"
      else
        rm -f "$conf/Tribulon/Tribulon.conf"
        full=(env XDG_CONFIG_HOME="$conf")
        echo "display: Xvfb ${screen}x24, QT_QPA_PLATFORM=xcb, both programs maximized"
      fi
      "${full[@]}" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${screen}x24 -nolisten tcp" "${measure[@]}"
    done ;;
  offscreen)
    echo "display: QT_QPA_PLATFORM=offscreen"
    XDG_CONFIG_HOME="$conf" QT_QPA_PLATFORM=offscreen "${measure[@]}" ;;
  *) echo "DISPLAY_KIND must be xvfb or offscreen" >&2; exit 2 ;;
esac
