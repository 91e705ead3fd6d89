#!/usr/bin/env bash
# The PDF pictures as a reader gets them: every font embedded (pdffonts),
# one page of the picture's size in points, rendered by pdftoppm into OUT
# to be looked at. Skipped (77) without poppler-utils or a build without
# the PDF writer, except in CI.
#   pdf_check.sh ZOLMET OUT CIRCUIT...
set -u
zolmet=$1 out=$2
shift 2
if ! command -v pdffonts >/dev/null || [ ! -x "$(dirname "$zolmet")/zolmet-pdf" ]; then
  echo "pdffonts (Debian: poppler-utils) or zolmet-pdf (librsvg2-dev, libcairo2-dev) is missing"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
mkdir -p "$out"
failed=0
for circuit in "$@"; do
  name=$(basename "$circuit" .cir)
  "$zolmet" dc "$circuit" "$out/$name.dc.txt" --svg "$out/$name.dc.svg" --pdf "$out/$name.dc.pdf" 2>/dev/null
  pdf=$out/$name.dc.pdf
  # Column 4 of pdffonts is "emb": yes for an embedded font.
  if [ "$(pdffonts "$pdf" | awk 'NR > 2 && $(NF-4) != "yes"' | wc -l)" != 0 ] || [ "$(pdffonts "$pdf" | wc -l)" -lt 3 ]; then
    echo "FAILED: $pdf has fonts not embedded (or none):"; pdffonts "$pdf"; failed=1
  fi
  # The page is the SVG's size in CSS pixels, at 72/96 points each.
  svg_w=$(sed -n 's/.*<svg [^>]*width="\([0-9]*\)".*/\1/p' "$out/$name.dc.svg" | head -1)
  page=$(pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x.*/\1/p')
  pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
  if [ "$pages" != 1 ] || ! awk -v a="$page" -v b="$svg_w" 'BEGIN { exit !(a - b * 0.75 < 0.01 && b * 0.75 - a < 0.01) }'; then
    echo "FAILED: $pdf has $pages pages of width $page, the picture $svg_w px"; failed=1
  fi
  pdftoppm -png -r 96 -singlefile "$pdf" "$out/$name.dc" || { echo "FAILED: $pdf does not render"; failed=1; }
done
echo "PDFs in $out"
exit $failed
