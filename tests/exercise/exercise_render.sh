#!/usr/bin/env bash
# The sheets of an exercise set as a teacher prints them: sheet.pdf and
# solutions.pdf of four exercises of each level, one A4 page each, every
# font embedded, rendered by pdftoppm into OUT to be looked at; every
# circuit's NN.tex compiled by pdflatex inside an exam (when TeX is
# installed; always in CI). Skipped (77) without poppler-utils or the PDF
# writer, except in CI.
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
  # Every circuit in a LaTeX exam, as a teacher would drop it in.
  if command -v pdflatex >/dev/null && kpsewhich circuitikz.sty >/dev/null; then
    {
      printf '\\documentclass{article}\n\\usepackage{circuitikz}\n\\begin{document}\n'
      for k in 1 2 3 4; do printf 'Exercise %d:\n\n\\input{0%d.tex}\n\n' "$k" "$k"; done
      printf '\\end{document}\n'
    } > "$set_dir/exam.tex"
    if ! (cd "$set_dir" && pdflatex -interaction=nonstopmode -halt-on-error exam.tex >/dev/null 2>&1); then
      echo "FAILED: the circuits of $set_dir do not compile in an exam"; failed=1
    elif grep -q 'Missing character' "$set_dir/exam.log"; then
      echo "FAILED: the circuits of $set_dir have characters the fonts lack"; failed=1
    else
      pdftoppm -png -r 60 "$set_dir/exam.pdf" "$set_dir/exam"
    fi
  elif [ "${CI:-}" = true ]; then
    echo "FAILED: pdflatex or circuitikz is missing in CI"; failed=1
  fi
done
echo "sheets in $out"
exit $failed
