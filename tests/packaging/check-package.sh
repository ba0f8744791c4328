#!/usr/bin/env bash
# The Debian package is clean and the game it installs starts and updates a player's copy:
# lintian finds no error and no warning, the metainfo and the desktop entry pass their
# validators, the package holds what an installed game needs, and its launcher, unpacked
# into a folder nobody but root may write, shows the title screen with a fresh HOME and
# brings the packaged questions into an older copy of the database that keeps its roll.
#   tests/packaging/check-package.sh [PACKAGE.deb]     (default: the one in build/)
# Run after scripts/package.sh; prints "N passed, N failed" and fails on any failure.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
deb="${1:-$(ls "$here"/build/tribulon_*.deb)}"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
passed=0 failed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }
bad() { echo "FALLO: $*" >&2; failed=$((failed + 1)); }
check() {  # check "what" command...
  local what="$1"; shift
  if "$@"; then ok "$what"; else bad "$what"; fi
}

echo "== $deb"
dpkg-deb --field "$deb"

# lintian: no error and no warning (overrides, if any, carry their reason beside them).
check "lintian" lintian --fail-on error,warning "$deb"

root="$work/raiz"
dpkg-deb -x "$deb" "$root"
metainfo="$root/usr/share/metainfo/org.example.tribulon.metainfo.xml"
desktop="$root/usr/share/applications/tribulon.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$metainfo"
check "desktop-file-validate" desktop-file-validate "$desktop"

# What an installed game needs, where the system looks for it.
for f in usr/games/tribulon usr/lib/tribulon/tribulon usr/lib/tribulon/Modulos/tribulon-transportes.so usr/lib/tribulon/Tablas/Juego.db \
         usr/lib/tribulon/Musica/Presentacion.mid usr/share/applications/tribulon.desktop \
         usr/share/icons/hicolor/48x48/apps/tribulon.png usr/share/icons/hicolor/scalable/apps/tribulon.svg \
         usr/share/metainfo/org.example.tribulon.metainfo.xml usr/share/man/man6/tribulon.6.gz \
         usr/share/doc/tribulon/copyright usr/share/doc/tribulon/changelog.gz usr/share/tribulon/Plantilla.csv; do
  [ -e "$root/$f" ] || bad "the package lacks /$f"
done
check "the launcher is a relative link to the program" test "$(readlink "$root/usr/games/tribulon")" = ../lib/tribulon/tribulon
check "the metainfo names the desktop entry" grep -q '<launchable type="desktop-id">tribulon.desktop</launchable>' "$metainfo"

# Every package named in Depends exists: it is installed here (scripts/deps.sh installs
# them all), so the unpacked game below runs with exactly those.
depends="$(dpkg-deb -f "$deb" Depends)"
for dep in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libfluidsynth3 timgm6mb-soundfont qt6-translations-l10n libqt6sql6-sqlite libqt6svg6; do
  grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || bad "Depends lacks $dep: $depends"
done
# A virtual package (qt6-websockets-abi) counts when an installed package provides it.
provided="$(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' 2>/dev/null | sed -n 's/^ii *|//p' | tr ',' '\n' | sed 's/(.*//' | tr -d ' ' | sort -u)"
missing=""
for dep in $(tr ',' '\n' <<<"$depends" | sed 's/|.*//; s/(.*//' | tr -d ' '); do
  dpkg-query -W -f='${Status}' "$dep" 2>/dev/null | grep -q 'install ok installed' || grep -qx "$dep" <<<"$provided" || missing+=" $dep"
done
check "every dependency is a package installed here${missing:+ (missing:$missing)}" test -z "$missing"

# The packaged database carries the content version of assets/content/Version.txt.
version_of() { sqlite3 -readonly "$1" 'PRAGMA user_version'; }
packaged="$(version_of "$root/usr/lib/tribulon/Tablas/Juego.db")"
stamped="$(sed -n 's/^version \([0-9]*\)$/\1/p' "$here/assets/content/Version.txt")"
check "the packaged database has content version $stamped (it has $packaged)" test "$packaged" = "$stamped"

# The game, as a player starts it: nobody but root may write its folder; the player is
# "nobody" when this runs as root (root may write anywhere).
chmod -R a-w "$root"
player_home="$work/casa"
mkdir -p "$player_home"
as_player=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody: "$player_home"
  as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
start_game() {  # the output of one start that leaves after its first paint
  env -i PATH=/usr/bin:/bin HOME="$player_home" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
      TRIBULON_EXIT_AFTER_FIRST_PAINT=1 timeout 120 "${as_player[@]}" "$root/usr/games/tribulon" 2>&1
}
copy="$player_home/.local/share/Tribulon/Juego.db"
out="$(start_game)" || bad "the packaged game failed: $out"
check "the packaged game shows its title screen" grep -q 'Tribulon: primera pintura' <<<"$out"
check "the first start made the player's copy with version $packaged" test "$(version_of "$copy" 2>/dev/null)" = "$packaged"

# A copy made by an older game (no content version, no questions beyond the ten in play of
# each category, others worded otherwise) with a roll of its own: the next start gives it
# the packaged questions and keeps its roll.
sqlite3 "$copy" "PRAGMA user_version = 0;
  DELETE FROM Preguntas WHERE (SELECT count(*) FROM Preguntas AS earlier
    WHERE earlier.IdCategoria = Preguntas.IdCategoria AND earlier.rowid < Preguntas.rowid) >= 10;
  UPDATE Preguntas SET Pregunta = '¿Pregunta vieja ' || IdPregunta || '?' WHERE rowid % 5 = 0;
  UPDATE Categorias SET Categoria = 'Vieja' WHERE IdCategoria = 2;
  UPDATE Record SET Jugador = 'Viejo ' || rowid, Puntaje = 5000 + rowid;"
roll_before="$(sqlite3 -readonly "$copy" 'SELECT Jugador, Puntaje FROM Record ORDER BY Puntaje DESC')"
out="$(start_game)" || bad "the packaged game failed with an older copy: $out"
check "the game starts with an older copy" grep -q 'Tribulon: primera pintura' <<<"$out"
check "the older copy took content version $packaged" test "$(version_of "$copy")" = "$packaged"
differences="$(sqlite3 -readonly "$copy" "ATTACH '$root/usr/lib/tribulon/Tablas/Juego.db' AS pkg;
  SELECT (SELECT count(*) FROM (SELECT * FROM Preguntas EXCEPT SELECT * FROM pkg.Preguntas))
       + (SELECT count(*) FROM (SELECT * FROM pkg.Preguntas EXCEPT SELECT * FROM Preguntas))
       + (SELECT count(*) FROM (SELECT * FROM Categorias EXCEPT SELECT * FROM pkg.Categorias));")"
check "the older copy holds the packaged questions and categories" test "$differences" = 0
check "the older copy kept its roll" test "$(sqlite3 -readonly "$copy" 'SELECT Jugador, Puntaje FROM Record ORDER BY Puntaje DESC')" = "$roll_before"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
