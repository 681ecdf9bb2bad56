#!/usr/bin/env bash
# Regenerates every image and sound under resources/ that the programs ship.
# All artwork is drawn here from simple shapes so that it is ours and can be
# rebuilt byte for byte; run it again after changing a shape or a colour.
#
# Needs: ImageMagick 6 (convert), the DejaVu fonts, sox and lame
# (Debian: imagemagick fonts-dejavu-core sox lame).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
images="$repo/resources/main/images"
main_sounds="$repo/resources/main/sounds"
system_sounds="$repo/resources/system/sounds"
mkdir -p "$images" "$main_sounds" "$system_sounds"

# Prefer the real ImageMagick binary by its versioned name: a plain `convert`
# early on PATH may be a wrapper that flattens transparency.
im=""
for candidate in "${CONVERT:-}" convert-im6.q16 magick convert; do
  if [[ -n "$candidate" ]] && command -v "$candidate" >/dev/null; then
    im="$candidate"
    break
  fi
done
[[ -n "$im" ]] || { echo "make-artwork: ImageMagick not found" >&2; exit 1; }
for tool in sox lame; do
  command -v "$tool" >/dev/null || { echo "make-artwork: $tool not found" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Shapes are drawn at 8x and scaled down, which gives clean anti-aliasing at
# menu-bar sizes. -strip drops timestamps so reruns produce identical files.
SS=8
png_out=(-strip -define "png:exclude-chunks=date,time")

# A sound wave as a filled ring segment: this ImageMagick closes stroked open
# paths into a "D", so waves are drawn as polygons instead of strokes.
# $1,$2 centre, $3 radius, $4 half angle in degrees, $5 thickness
wave_polygon() {
  awk -v cx="$1" -v cy="$2" -v r="$3" -v h="$4" -v w="$5" 'BEGIN {
    n = 16; rad = 3.14159265358979 / 180; printf "polygon "
    for (i = 0; i <= n; i++) { a = (-h + 2 * h * i / n) * rad
      printf "%.3f,%.3f ", cx + (r + w / 2) * cos(a), cy + (r + w / 2) * sin(a) }
    for (i = n; i >= 0; i--) { a = (-h + 2 * h * i / n) * rad
      printf "%.3f,%.3f ", cx + (r - w / 2) * cos(a), cy + (r - w / 2) * sin(a) }
  }'
}

# A speaker in an 18-unit box: body, cone and two sound waves.
speaker_mvg() {
  local colour="$1" waves="$2"
  printf 'scale %s,%s fill %s stroke none ' "$SS" "$SS" "$colour"
  printf 'rectangle 1.5,6.5 4.5,11.5 '
  printf 'polygon 4.5,6.5 9,2.5 9,15.5 4.5,11.5 '
  if [[ "$waves" == yes ]]; then
    wave_polygon 9 9 3.5 55 1.3
    wave_polygon 9 9 6.5 52 1.3
  fi
}

# $1 colour, $2 size in px, $3 output
speaker_icon() {
  "$im" -size $((18 * SS))x$((18 * SS)) xc:none -draw "$(speaker_mvg "$1" yes)" \
    -filter Triangle -resize "$2x$2" "${png_out[@]}" "PNG32:$3"
}

# The muted icon: a slash with a transparent gap cut around it so the two
# shapes stay apart even at 18 px.
muted_icon() {
  local colour="$1" out="$2" big=$((18 * SS))
  "$im" -size ${big}x${big} xc:none -draw "$(speaker_mvg "$colour" yes)" \
    \( -size ${big}x${big} xc:none -draw "scale $SS,$SS stroke black stroke-width 3.6 line 2,16 16,2" \) \
    -compose DstOut -composite \
    -draw "scale $SS,$SS stroke $colour stroke-width 1.6 stroke-linecap round line 2.5,15.5 15.5,2.5" \
    -filter Triangle -resize 18x18 "${png_out[@]}" "PNG32:$out"
}

dark="#1c1c1e"
light="#f2f2f7"
speaker_icon "$dark" 18 "$images/d01.png"
speaker_icon "$light" 18 "$images/d03.png"
muted_icon "$dark" "$images/d04.png"
speaker_icon "#000000" 16 "$images/spkb.png"
speaker_icon "#ffffff" 16 "$images/spkw.png"

# Tip pages: a menu bar with our speaker at the right, one picture per page,
# and the page number. Few colours keep each page a few kilobytes.
tip_picture() {
  case "$1" in
    1) echo "fill none stroke #ff9f0a stroke-width 2.5 circle 223,11 223,1.5
             stroke-width 5 stroke-linecap round line 120,110 200,34
             fill #ff9f0a stroke none polygon 211,24 184,34 201,51" ;;  # find the icon
    2) echo "fill white stroke #8e8e93 stroke-width 1 rectangle 128,22 236,92
             stroke #c7c7cc line 136,40 228,40 line 136,56 228,56 line 136,72 228,72
             fill #0a84ff stroke none rectangle 129,44 235,52" ;;             # open its menu
    3) echo "fill none stroke #3a3a3c stroke-width 7 arc 92,38 148,94 180,360
             fill #3a3a3c stroke none roundrectangle 84,64 156,122 8,8
             fill #f2f2f7 circle 120,88 120,95 rectangle 117,90 123,108" ;;   # the lock
    4) echo "fill white stroke #8e8e93 stroke-width 2 roundrectangle 40,60 200,96 8,8
             fill #1c1c1e stroke none circle 62,78 62,84 circle 84,78 84,84
             circle 106,78 106,84 circle 128,78 128,84 fill #0a84ff rectangle 142,66 144,90" ;;  # type the password
    5) echo "translate 84,42 scale 4,4 fill #1c1c1e stroke none rectangle 1.5,6.5 4.5,11.5
             polygon 4.5,6.5 9,2.5 9,15.5 4.5,11.5
             fill none stroke #ff3b30 stroke-width 1.6 stroke-linecap round line 2,16 16,2" ;;  # speaker stays muted
    6) echo "fill none stroke #ff9f0a stroke-width 8 circle 84,84 84,106
             stroke-linecap round line 106,84 178,84 line 160,84 160,102 line 144,84 144,98" ;;  # the key
    7) echo "fill none stroke #30d158 stroke-width 8 stroke-linecap round
             arc 86,46 154,114 -60,240 line 120,40 120,78" ;;                 # starts at login
    8) echo "fill #30d158 stroke none circle 120,80 120,118
             fill none stroke white stroke-width 9 stroke-linecap round stroke-linejoin round
             polyline 100,80 114,94 142,66" ;;                               # all set
  esac
}

for page in 1 2 3 4 5 6 7 8; do
  "$im" -size 240x150 xc:"#e5e5ea" \
    -fill "#fbfbfd" -stroke none -draw "rectangle 0,0 239,21" \
    -fill "#c7c7cc" -draw "line 0,22 239,22" \
    "$images/d01.png" -geometry +214+2 -composite \
    -draw "$(tip_picture "$page")" \
    -font DejaVu-Sans-Bold -pointsize 13 -fill "#3a3a3c" -stroke none \
    -gravity SouthEast -annotate +8+6 "$page / 8" \
    -gravity NorthWest -pointsize 12 -annotate +8+4 "Tip $page" \
    +dither -colors 24 "${png_out[@]}" "PNG8:$images/tip$page.png"
done

# Promotion icons: a rounded tile in the title's own hue with its initial.
titles=(Snapmeadow Tallyloom Quietfern Brightwick Paperkite Slatebay
        Driftnote Lumenpatch Hushgate Cinderleaf Marrowtide Foxglint)
for i in "${!titles[@]}"; do
  title="${titles[$i]}"
  hue=$((i * 360 / ${#titles[@]}))
  "$im" -size 128x128 xc:none \
    -fill "hsl($hue,62%,44%)" -draw "roundrectangle 4,4 123,123 28,28" \
    -fill "hsl($hue,70%,62%)" -draw "circle 100,28 100,14" \
    -font DejaVu-Sans-Bold -pointsize 84 -fill white -gravity center \
    -annotate +0+4 "${title:0:1}" \
    -filter Triangle -resize 32x32 "${png_out[@]}" "PNG32:$images/$title.png"
done

# Sounds. -D turns dithering off so the output is repeatable; the empty comment
# keeps sox from adding its own annotation chunk.
# A 0.5 s sonar-like ping: 4000 frames at 8 kHz.
sox -D -n -r 8000 -c 1 -b 16 --comment "" "$system_sounds/Submarine.aiff" \
  synth 0.5 sine 587 synth 0.5 sine amod 6 40 fade q 0.004 0.5 0.42 vol 0.7

# A 1.2 s chime encoded as VBR so lame writes the Xing/LAME header, which
# records the exact length despite MP3's whole-frame padding.
sox -D -n -r 24000 -c 1 -b 16 "$work/subshort.wav" \
  synth 1.2 sine 880 synth 1.2 sine amod 3 30 fade q 0.005 1.2 1.0 vol 0.6
lame --quiet -V 9 -m m --resample 24 --noreplaygain "$work/subshort.wav" "$main_sounds/Subshort.mp3"

echo "make-artwork: wrote images to $images and sounds to $main_sounds, $system_sounds"
