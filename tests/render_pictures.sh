#!/usr/bin/env bash
# Renders the pictures of every example and test circuit with rsvg-convert
# (Debian's librsvg2-bin): the circuit as read, its DC results and its AC
# results at 50 Hz, each to a PNG in OUT (kept there for a reader of CI
# logs). Fails when the tool or the renderer fails or the PNG does not have
# the picture's size. Skipped (77) when rsvg-convert is missing, except in CI.
#   render_pictures.sh ZOLMET OUT CIRCUIT...
set -u
zolmet=$1 out=$2
shift 2
if ! command -v rsvg-convert >/dev/null; then
  echo "rsvg-convert is not installed (Debian: librsvg2-bin)"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
mkdir -p "$out"
failed=0
# The PNG's width and height from its header, as "W H".
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
svg_size() { sed -n 's/.*<svg [^>]*width="\([0-9]*\)" height="\([0-9]*\)".*/\1 \2/p' "$1" | head -1; }
for circuit in "$@"; do
  name=$(basename "$circuit" .cir)
  "$zolmet" draw "$circuit" "$out/$name.svg" 2>/dev/null
  "$zolmet" dc "$circuit" "$out/$name.dc.txt" --svg "$out/$name.dc.svg" 2>/dev/null
  "$zolmet" ac "$circuit" "$out/$name.ac.txt" 50 --svg "$out/$name.ac-50.svg" 2>/dev/null
  for svg in "$out/$name.svg" "$out/$name.dc.svg" "$out/$name.ac-50.svg"; do
    png=${svg%.svg}.png
    if [ ! -s "$svg" ] || ! rsvg-convert "$svg" -o "$png"; then
      echo "FAILED: $svg does not render"
      failed=1
    elif [ "$(png_size "$png")" != "$(svg_size "$svg")" ]; then
      echo "FAILED: $png is $(png_size "$png"), the picture $(svg_size "$svg")"
      failed=1
    fi
  done
done
echo "pictures in $out"
exit $failed
