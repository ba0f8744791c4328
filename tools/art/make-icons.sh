#!/usr/bin/env bash
# Renders the application icon assets/icons/tribulon.svg to the hicolor PNG sizes.
# Uses rsvg-convert (librsvg2-bin) when present, ImageMagick's convert otherwise.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
icons="$here/../../assets/icons"
svg="$icons/tribulon.svg"
for n in 16 32 48 64 128 256; do
  dir="$icons/hicolor/${n}x${n}/apps"
  mkdir -p "$dir"
  if command -v rsvg-convert >/dev/null; then
    rsvg-convert -w "$n" -h "$n" "$svg" -o "$dir/tribulon.tmp.png"
  else
    convert -background none -density 384 "$svg" -resize "${n}x${n}" "png32:$dir/tribulon.tmp.png"
  fi
  # strip the time stamps so the files only change when the picture does
  convert "$dir/tribulon.tmp.png" -strip -define png:exclude-chunks=date,time "png32:$dir/tribulon.png"
  rm -f "$dir/tribulon.tmp.png"
done
echo "icons: $(ls "$icons"/hicolor/*/apps/tribulon.png | wc -l) sizes"
