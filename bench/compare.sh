#!/usr/bin/env bash
# Whole-process time of the analyser against ngspice and gnucap on the same
# circuits (bench/spice/, written by bench/spice/generate.py), with a bare
# process start (true) as the floor. All figures come from one hyperfine
# run; the table shows the mean of each and the ratios.
#   bench/compare.sh                 builds zolmet (Release) in a scratch
#                                    directory and runs 300 times each
#   ZOLMET=path/to/zolmet RUNS=1000 bench/compare.sh
# Needs hyperfine, ngspice, gnucap (Debian packages) and python3. Every
# program writes its results to standard output, which hyperfine discards.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
spice="$root/bench/spice"
runs="${RUNS:-300}"
freq=1000  # the frequency of the .ac netlists (bench/spice/generate.py)
for tool in hyperfine ngspice gnucap python3; do
  command -v "$tool" > /dev/null || { echo "compare.sh needs $tool" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
zolmet="${ZOLMET:-}"
if [ -z "$zolmet" ]; then
  cmake -S "$root" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DZOLMET_TESTS=OFF > /dev/null
  cmake --build "$work/build" --target zolmet -j2 > /dev/null
  zolmet="$work/build/zolmet"
fi
true_bin="$(command -v true)"

# name|command, one per line; the names are read back by the summary.
commands=("floor|$true_bin")
for c in small capacity; do
  commands+=(
    "$c dc zolmet|$zolmet dc $spice/$c.cir -"
    "$c dc ngspice|ngspice -b $spice/$c.op.sp"
    "$c dc gnucap|gnucap -b $spice/$c.op.gc"
    "$c ac zolmet|$zolmet ac $spice/$c.cir - $freq"
    "$c ac ngspice|ngspice -b $spice/$c.ac.sp"
    "$c ac gnucap|gnucap -b $spice/$c.ac.gc"
  )
done
args=()
for entry in "${commands[@]}"; do args+=(--command-name "${entry%%|*}" "${entry#*|}"); done
hyperfine -N --warmup 20 --runs "$runs" --style none --export-json "$work/times.json" "${args[@]}" > /dev/null

python3 - "$work/times.json" <<'PY'
import json, sys
mean = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
floor = mean["floor"]
print(f"bare process start (true): {floor * 1e3:.3f} ms")
print(f"{'circuit':9} {'run':3} {'zolmet':>9} {'ngspice':>9} {'gnucap':>9}  "
      f"{'ngspice/zolmet':>14} {'gnucap/zolmet':>13} {'zolmet/true':>11}")
for c in ("small", "capacity"):
    for run in ("dc", "ac"):
        z, n, g = (mean[f"{c} {run} {tool}"] for tool in ("zolmet", "ngspice", "gnucap"))
        print(f"{c:9} {run:3} {z * 1e3:7.3f}ms {n * 1e3:7.3f}ms {g * 1e3:7.3f}ms  "
              f"{n / z:14.1f} {g / z:13.1f} {z / floor:11.2f}")
PY
