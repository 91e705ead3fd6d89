#!/usr/bin/env bash
# Builds the seed corpora of the fuzz targets in OUTDIR from the test
# circuits (tests/golden, tests/badinput) and examples/:
#   OUTDIR/reader, OUTDIR/dc   the descriptions as they are
#   OUTDIR/ac                  each description behind an 8-byte frequency
#                              (50, 0 and 1e6 Hz)
#   OUTDIR/check               each description behind a byte: 0 DC, 1 AC
#   OUTDIR/writers             element names split at NUL bytes
#   OUTDIR/sweep               sweep arguments
#   OUTDIR/dialog              file names, when the dialog target exists
# Files larger than 64 KiB are left out: the targets run with small inputs.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: make_corpus.sh OUTDIR}"
mkdir -p "$out/reader" "$out/dc" "$out/ac" "$out/check" "$out/writers" "$out/sweep" "$out/dialog"

n=0
for cir in "$root"/tests/golden/*.cir "$root"/tests/badinput/*.cir "$root"/examples/*.cir; do
  [ -f "$cir" ] || continue
  [ "$(stat -c %s "$cir")" -le 65536 ] || continue
  name="$(basename "$(dirname "$cir")")-$(basename "$cir" .cir)"
  cp "$cir" "$out/reader/$name"
  cp "$cir" "$out/dc/$name"
  for mode in 0 1; do
    { printf "\\00$mode"; cat "$cir"; } > "$out/check/$name-$mode"
  done
  for freq in 50 0 1e6; do
    { perl -e 'print pack("d<", $ARGV[0])' "$freq"; cat "$cir"; } > "$out/ac/$name-$freq"
  done
  n=$((n + 1))
done

# Writer inputs (tests/fuzz/fuzz_writers.cpp): a byte choosing the run
# (even: DC), then names split at zero bytes; sweep inputs
# (tests/fuzz/fuzz_sweep.cpp): a byte (odd: linear), POINTS in two bytes,
# FROM, TO and a probe split at zero bytes.
seed() { printf "$3" > "$out/$1/$2"; }
seed writers plain '\000_1\0001\0002\000divider.cir'
seed writers odd '\001\303\251\000\357\277\276\000a,"b\r\000\317\206.cir'
seed writers controls '\000\001\000\177\000\355\240\200\000\300\257'
seed sweep log '\000\000\00310\0001e5\000v(3,2)'
seed sweep linear '\001\047\0200\0001000\000i(R1)'
seed sweep extremes '\000\047\0201e-300\0001e300\000V(x)'

# Dialog inputs (tests/fuzz/fuzz_dialog.cpp): a byte choosing the dialog
# (even: open), the initial name, a zero byte, the confirmed name.
dialog_seed() { printf "$2" > "$out/dialog/$1"; }
dialog_seed open-empty '\000\000C:\\CIRCUITS\\DIVIDER'
dialog_seed save-named '\001C:\\CIR\\A.CIR\000C:\\CIR.V2\\DIVIDER'
dialog_seed open-unix '\000*.cir\000/home/user/divider.cir'
dialog_seed save-quote '\001\000a "quoted" name.txt'
dialog_seed open-long "\\000$(printf '%0250d' 0)\\000$(printf '%0250d' 0)"

echo "seed corpus: $n circuits in $out"
