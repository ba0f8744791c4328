#!/usr/bin/env bash
# Tries the two-player game on one computer: joins two pseudo-terminals with socat, as a
# null-modem cable joins two serial ports, and starts two games, each with "Comm1" on one
# end. In each game: Juego > Iniciar juego en red, a character, a name, then "Comm1" in
# the connection window; the game whose port is picked first leads the game.
#   scripts/two-players.sh            (after ./play.sh has built the game once)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
exe="${TRIBULON_EXE:-$here/build/game/tribulon}"
[ -x "$exe" ] || { echo "Build the game first: ./play.sh" >&2; exit 1; }
command -v socat >/dev/null || { echo "socat is missing: scripts/deps.sh installs it" >&2; exit 1; }
dir="$(mktemp -d)"
socat pty,raw,echo=0,link="$dir/ttyA" pty,raw,echo=0,link="$dir/ttyB" &
cable=$!
trap 'kill $cable ${one:-} ${two:-} 2>/dev/null || true; rm -rf "$dir"' EXIT
for _ in $(seq 50); do [ -e "$dir/ttyA" ] && [ -e "$dir/ttyB" ] && break; sleep 0.1; done
TRIBULON_COMM1="$dir/ttyA" "$exe" & one=$!
TRIBULON_COMM1="$dir/ttyB" "$exe" & two=$!
wait $one $two
