#!/usr/bin/env bash
# The sheets of an exercise set as a teacher prints them: sheet.pdf and
# solutions.pdf of four exercises of each level, one A4 page each, every
# font embedded, rendered by pdftoppm into OUT to be looked at. Skipped
# (77) without poppler-utils or the PDF writer, except in CI.
#   exercise_render.sh ZOLMET OUT
set -u
zolmet=$1 out=$2
if ! command -v pdffonts >/dev/null || [ ! -x "$(dirname "$zolmet")/zolmet-pdf" ]; then
  echo "pdffonts (Debian: poppler-utils) or zolmet-pdf (librsvg2-dev, libcairo2-dev) is missing"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
rm -rf "$out"
failed=0
for level in 1 2 3; do
  set_dir=$out/level$level
  if ! "$zolmet" exercise --level "$level" --count 4 --seed 3 -o "$set_dir"; then
    echo "FAILED: zolmet exercise --level $level"; failed=1; continue
  fi
  for pdf in "$set_dir/sheet.pdf" "$set_dir/solutions.pdf"; do
    pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
    size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *//p')
    if [ "$pages" != 4 ] || [[ "$size" != *"(A4)"* ]]; then
      echo "FAILED: $pdf has $pages pages of $size"; failed=1
    fi
    if [ "$(pdffonts "$pdf" | awk 'NR > 2 && $(NF-4) != "yes"' | wc -l)" != 0 ]; then
      echo "FAILED: $pdf has fonts not embedded:"; pdffonts "$pdf"; failed=1
    fi
    pdftoppm -png -r 60 "$pdf" "${pdf%.pdf}" || { echo "FAILED: $pdf does not render"; failed=1; }
  done
done
echo "sheets in $out"
exit $failed
