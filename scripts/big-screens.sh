#!/usr/bin/env bash
# Plays a whole single-player game with the keys on virtual screens of the given sizes and
# keeps a screenshot of each moment: the title screen, the character window, a board, a
# question, an answer window, the final window, the honour roll and a message box.
#   scripts/big-screens.sh OUTDIR [WxH[:completa] ...]   (default 1024x768 1366x768 1920x1080:completa 3840x2160:completa)
# ":completa" starts the game full screen (as when it was left so); without it, maximized.
set -euo pipefail
out="$1"; shift
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(1024x768 1366x768 1920x1080:completa 3840x2160:completa)
here="$(cd "$(dirname "$0")/.." && pwd)"
runtime="${TRIBULON_RUNTIME:-$here/build/game}"
mkdir -p "$out"
for size in "${sizes[@]}"; do
  screen="${size%%:*}"
  name="$screen"; [ "$size" != "$screen" ] && name="$screen-completa"
  run="$(mktemp -d)"
  cp -r "$runtime/." "$run/"
  mkdir -p "$run/config/Tribulon"
  [ "$size" != "$screen" ] && printf '[ventana]\nestado=completa\n' > "$run/config/Tribulon/Tribulon.conf"
  display=":$(( 70 + RANDOM % 20 ))"
  Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  ( cd "$run" && DISPLAY="$display" SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: XDG_CONFIG_HOME="$run/config" \
      XDG_DATA_HOME="$run/data" XDG_CACHE_HOME="$run/cache" ./tribulon >/dev/null 2>&1 ) &
  game=$!
  key() { DISPLAY="$display" xdotool key "$@"; }
  shot() { DISPLAY="$display" import -window root "$out/$name-$1.png"; }
  sleep 5; shot titulo
  key alt+j; sleep 0.4; key Return; sleep 1.5
  key Down; sleep 0.5; shot personajes
  key Return; sleep 1; shot nombre
  key Return; sleep 7; shot tablero
  key Return; sleep 0.8; shot pregunta
  key 1; sleep 0.8; shot respuesta
  key Return; sleep 0.8
  for q in $(seq 2 30); do key Return; sleep 0.6; key $(( q % 4 + 1 )); sleep 0.7; key Return; sleep 0.6; done
  sleep 1; shot final
  # "Puntajes mas altos" (below "Reiniciar Juego", "Iniciar juego en red" and "en grupo"),
  # then "Reiniciar Juego", which asks first.
  key alt+j; sleep 0.4; key Down Down Down Return; sleep 1.5; shot cuadro
  key alt+j; sleep 0.4; key Return; sleep 1; shot mensaje
  key Escape; sleep 0.3
  kill "$game" "$xvfb" 2>/dev/null || true
  wait "$game" "$xvfb" 2>/dev/null || true
  rm -rf "$run"
  echo "$name: $(ls "$out"/"$name"-*.png | wc -l) screenshots"
done
