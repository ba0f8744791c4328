#!/usr/bin/env bash
# Makes docs/dos-jugadores.png: two games on two virtual displays joined by a socat pair,
# driven with the mouse and keyboard as two players would (set-up, the master chooses a
# question, the other player wins the buzzer and answers); both screens side by side.
#   scripts/two-players-picture.sh [OUT.png]      (after the game is built)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
exe="${TRIBULON_EXE:-$here/build/game/tribulon}"
out="${1:-$here/docs/dos-jugadores.png}"
dir="$(mktemp -d)"
Xvfb :81 -screen 0 1024x768x24 >/dev/null 2>&1 & x1=$!
Xvfb :82 -screen 0 1024x768x24 >/dev/null 2>&1 & x2=$!
socat pty,raw,echo=0,link="$dir/ttyA" pty,raw,echo=0,link="$dir/ttyB" & cable=$!
trap 'kill $cable $x1 $x2 ${g1:-} ${g2:-} 2>/dev/null || true; rm -rf "$dir"' EXIT
sleep 1
DISPLAY=:81 SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: TRIBULON_COMM1="$dir/ttyA" "$exe" 2>/dev/null & g1=$!
DISPLAY=:82 SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: TRIBULON_COMM1="$dir/ttyB" "$exe" 2>/dev/null & g2=$!
sleep 3

# Steps on one display: xdotool command lines, "sleep S", or "shot FILE".
steps() {
  local d=$1; shift
  for k in "$@"; do
    case "$k" in
      shot\ *) DISPLAY=$d import -window root "${k#shot }" ;;
      sleep\ *) sleep "${k#sleep }" ;;
      *) DISPLAY=$d xdotool $k; sleep 0.5 ;;
    esac
  done
}
# Juego > Iniciar juego en red; character number $2 in the list; the proposed name.
character() {
  steps "$1" "mousemove 27 9 click 1" "mousemove 90 51 click 1" "sleep 1" "mousemove 430 141 click 1" \
    "mousemove 430 $((143 + 23 * $2)) click 1" "mousemove 508 411 click 1" "sleep 1" "key Return" "sleep 1"
}
comm1() { steps "$1" "mousemove 468 277 click 1" "mousemove 455 278 click 1" "sleep 1"; }

character :81 2
comm1 :81
character :82 5
comm1 :82
steps :81 "key Return" "sleep 8"                     # "Se estableció la comunicación"; set-up and reveal
steps :81 "mousemove 260 295 click 1" "sleep 1"      # the master chooses the $300 question of column 3
steps :82 "mousemove 300 330" "key a" "sleep 1" "key Return" "sleep 0.5"   # the buzzer, then "Gano la contestación"
steps :82 "mousemove 127 240 click 1" "sleep 1.5"    # an answer
steps :81 "shot $dir/one.png"
steps :82 "shot $dir/two.png"
convert "$dir/one.png" "$dir/two.png" -crop 800x600+0+0 +repage -bordercolor white -border 6 +append -resize 75% "$out"
echo "$out"
