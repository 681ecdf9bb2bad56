#!/usr/bin/env bash
# Draws the program's desktop icon (packaging/calmora-pro.png, 256 px): a muted
# speaker on a rounded tile, from simple shapes, so that it is ours and can be
# rebuilt byte for byte. Needs ImageMagick.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
im=""
for candidate in "${CONVERT:-}" convert-im6.q16 magick convert; do
  if [[ -n "$candidate" ]] && command -v "$candidate" >/dev/null; then im="$candidate"; break; fi
done
[[ -n "$im" ]] || { echo "make-icon: ImageMagick not found" >&2; exit 1; }

# Drawn at 1024 px and scaled down for clean edges; the speaker in a 16-unit grid.
"$im" -size 1024x1024 xc:none \
  -fill "#2f5d8a" -draw "roundrectangle 48,48 975,975 180,180" \
  -fill white -draw "scale 48,48 rectangle 4,8.5 7.5,13.5 polygon 7.5,8.5 12,4.5 12,17.5 7.5,13.5" \
  -stroke white -strokewidth 56 -draw "line 660,380 860,640 line 860,380 660,640" \
  -filter Triangle -resize 256x256 -strip -define png:exclude-chunks=date,time "PNG32:$here/calmora-pro.png"
