#!/usr/bin/env bash
# Compiles the circuitikz pictures of every example and of the TeX names
# fixture with pdflatex (Debian's texlive-latex-base, texlive-pictures and,
# for the standalone class, texlive-latex-extra)
# and renders each PDF with pdftoppm into OUT, where they stay to be looked
# at: the circuit as a whole document (IEC), the DC results in ANSI as a
# bare environment inside a document of its own, as an exam would hold it.
# Fails when a picture does not compile, leaves a TeX warning of a missing
# character, or gives no page. Skipped (77) without the tools, except in CI.
#   tikz_render.sh ZOLMET OUT CIRCUIT...
set -u
zolmet=$1 out=$2
shift 2
if ! command -v pdflatex >/dev/null || ! command -v pdftoppm >/dev/null || ! kpsewhich circuitikz.sty >/dev/null ||
   ! kpsewhich standalone.cls >/dev/null; then
  echo "pdflatex, circuitikz or pdftoppm is not installed (Debian: texlive-latex-base texlive-pictures texlive-latex-extra poppler-utils)"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
circuits=()
for circuit in "$@"; do circuits+=("$(realpath "$circuit")"); done
zolmet=$(realpath "$zolmet")
mkdir -p "$out"
cd "$out" || exit 1
failed=0
# Compiles NAME.tex to NAME.pdf and NAME-1.png; fails on any TeX error and
# on a character the fonts lack.
compile() {
  if ! pdflatex -interaction=nonstopmode -halt-on-error "$1.tex" >/dev/null 2>&1; then
    echo "FAILED: $1.tex does not compile:"; grep -A3 '^!' "$1.log" | head -8
    failed=1
  elif grep -q 'Missing character' "$1.log"; then
    echo "FAILED: $1.tex has characters its fonts lack"; failed=1
  elif ! pdftoppm -png -r 100 -singlefile "$1.pdf" "$1" || [ ! -s "$1.png" ]; then
    echo "FAILED: $1.pdf does not render"; failed=1
  fi
}
for circuit in "${circuits[@]}"; do
  name=$(basename "$circuit" .cir)
  "$zolmet" draw "$circuit" "$name.tex" --standalone 2>/dev/null
  compile "$name"
  "$zolmet" dc "$circuit" "$name.dc.txt" --tikz "$name.dc-figure.tex" --symbols ansi 2>/dev/null
  printf '\\documentclass{article}\n\\usepackage{circuitikz}\n\\begin{document}\n\\input{%s}\n\\end{document}\n' \
    "$name.dc-figure.tex" > "$name.dc.tex"
  compile "$name.dc"
done
echo "pictures in $out"
exit $failed
