#!/usr/bin/env bash
# Starts the built game under a virtual X display and saves a screenshot after N seconds.
#   scripts/screenshot.sh OUT.png [SECONDS] [STEP...]
# Each STEP is an xdotool command line ("mousemove 27 9 click 1", "type Ana"), "sleep S",
# or "shot FILE.png" for a screenshot on the way.
set -euo pipefail
out="$1"; wait="${2:-3}"; shift 2 || true
here="$(cd "$(dirname "$0")/.." && pwd)"
exe="${TRIBULON_EXE:-$here/build/game/tribulon}"
Xvfb :77 -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $game $xvfb 2>/dev/null || true' EXIT
sleep 1
DISPLAY=:77 SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: "$exe" &
game=$!
sleep "$wait"
for k in "$@"; do
  case "$k" in
    shot\ *) DISPLAY=:77 import -window root "${k#shot }" ;;
    sleep\ *) sleep "${k#sleep }" ;;
    *) DISPLAY=:77 xdotool $k; sleep 0.7 ;;
  esac
done
DISPLAY=:77 import -window root "$out"
