#!/usr/bin/env bash
# Makes the game's sound effects in assets/Musica with sox, and the title tune with
# make_title_music.py. Every run gives the same bytes: no dither (-D), fixed random seed (-R).
#   Panel.Wav    board tick, restarted every 150 ms while the board fills
#   Aplauso.wav  applause for a right answer and for the chosen character
#   Baño.Wav     sad trombone for a wrong answer
#   Presentacion.mid  title tune
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../../assets/Musica}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

SOX=(sox -D -R -V1)
RATE=44100
GEN=(-r $RATE -n -r $RATE -c 1 -b 16)   # sox "null" input at our rate, mono 16-bit output

# Pseudo-random offsets from a fixed linear congruential sequence: seed count span
offsets() {
  awk -v s="$1" -v n="$2" -v span="$3" 'BEGIN {
    for (i = 0; i < n; i++) { s = (s * 1103515245 + 12345) % 2147483648; printf "%.4f ", (s / 2147483648) * span } }'
}

# --- Panel.Wav: a bright two-tone blip, 80 ms --------------------------------------------
"${SOX[@]}" "${GEN[@]}" hi.wav synth 0.08 sine 2349 fade l 0.001 0.08 0.075
"${SOX[@]}" "${GEN[@]}" lo.wav synth 0.08 sine 1568 fade l 0.001 0.08 0.07
"${SOX[@]}" "${GEN[@]}" click.wav synth 0.006 square 3136 fade l 0 0.006 0.006 pad 0 0.074
"${SOX[@]}" -m lo.wav hi.wav click.wav "$out/Panel.Wav" gain -n -3

# --- Aplauso.wav: about 3 s of a crowd clapping ------------------------------------------
# One long noise strip; each "hand" is a 35 ms slice of it (so no two hands sound alike),
# band-passed and sharply decaying, repeated 22 times at scattered moments.
"${SOX[@]}" "${GEN[@]}" noise.wav synth 1 whitenoise gain -3
hands=12 claps=22
for v in $(seq 0 $((hands - 1))); do
  band=$((1100 + (v * 370) % 1900))
  "${SOX[@]}" noise.wav clap$v.wav trim 0.$((v * 7 + 10)) 0.035 bandpass $band 0.8q fade l 0.0008 0.035 0.032
  # copy the clap into $claps channels, delay each channel by its own offset, mix down
  "${SOX[@]}" clap$v.wav train$v.wav remix $(printf '1 %.0s' $(seq $claps)) \
    delay $(offsets $((v * 7919 + 101)) $claps 2.95) remix -
done
# a soft crowd murmur under the claps
"${SOX[@]}" noise.wav bed.wav trim 0 0.75 repeat 3 bandpass 900 0.6q gain -22 trim 0 3
"${SOX[@]}" -m train*.wav bed.wav "$out/Aplauso.wav" highpass 250 fade q 0.06 0 1.3 gain -n -3

# --- Baño.Wav: sad trombone, wah - wah - wah - waaah -------------------------------------
# A trombone-ish note: a dull sawtooth that opens into a brighter one ("w-ah").
note() { # out frequency(or sweep) duration release [effects...]
  local o=$1 f=$2 d=$3 r=$4; shift 4
  "${SOX[@]}" "${GEN[@]}" dull.wav synth "$d" sawtooth "$f" lowpass 500 lowpass 700 fade h 0.02 "$d" "$d"
  "${SOX[@]}" "${GEN[@]}" open.wav synth "$d" sawtooth "$f" lowpass 1800 lowpass 2600 fade h 0.16 "$d" "$r"
  "${SOX[@]}" -m dull.wav open.wav "$o" "$@"
}
note w1.wav 196 0.36 0.12
note w2.wav 185 0.36 0.12
note w3.wav 174.6 0.36 0.12
note w4.wav 164.8-155 0.95 0.42 tremolo 5.5 35
"${SOX[@]}" "${GEN[@]}" gap.wav trim 0 0.04
"${SOX[@]}" w1.wav gap.wav w2.wav gap.wav w3.wav gap.wav w4.wav "$out/Baño.Wav" bass +4 gain -n -3

# --- Presentacion.mid -------------------------------------------------------------------
python3 "$here/make_title_music.py" "$out/Presentacion.mid"

for f in Panel.Wav Aplauso.wav Baño.Wav; do
  printf '%-12s %ss\n' "$f" "$(soxi -D "$out/$f")"
done
