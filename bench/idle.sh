#!/usr/bin/env bash
# CPU the title screen takes while nobody touches it, music on and music off, beside the
# bare-window baseline, in percent of one core (bench/bench_idle: the real main window and
# sound system, SDL_AUDIODRIVER=dummy, so the title tune is really synthesized).
#   bench/idle.sh [SECONDS]          (each phase measures SECONDS; default 15)
# BUILD names the build folder (default build); DISPLAY_KIND=xvfb (default) or offscreen.
set -euo pipefail
source "$(dirname "$0")/common.sh"
seconds=${1:-15}
build_targets bench_idle

case "$kind" in
  xvfb)
    echo "display: Xvfb 1280x1024x24, QT_QPA_PLATFORM=xcb"
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$build/bench/bench_idle" "$seconds" ;;
  offscreen)
    echo "display: QT_QPA_PLATFORM=offscreen"
    QT_QPA_PLATFORM=offscreen "$build/bench/bench_idle" "$seconds" ;;
  *) echo "DISPLAY_KIND must be xvfb or offscreen" >&2; exit 2 ;;
esac
