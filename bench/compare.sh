#!/usr/bin/env bash
# Whole-process time of the analyser against ngspice and gnucap on the same
# circuits (bench/spice/, written by bench/spice/generate.py), and of its
# sweep against ngspice's, with a bare process start (true) as the floor. Every command runs in each of ROUNDS
# hyperfine runs one after the other, so that a change in the machine's
# load falls on all of them alike; the table shows the median time of each
# over all rounds, and zolmet's time as a multiple of the others'.
#   bench/compare.sh                 builds zolmet (Release) in a scratch
#                                    directory and runs each command 300
#                                    times, in 5 rounds
#   ZOLMET=path/to/zolmet RUNS=1000 ROUNDS=10 bench/compare.sh
#   BEFORE=path/to/older/zolmet bench/compare.sh
#                                    also times an earlier build, in the
#                                    same run, as a column of its own
#   ONLY=sweep bench/compare.sh      times the sweeps alone (no gnucap)
# Needs hyperfine, ngspice, gnucap (Debian packages; gnucap not for
# ONLY=sweep) and python3. Every program writes its results to standard
# output, which hyperfine discards.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
spice="$root/bench/spice"
runs="${RUNS:-300}"
rounds="${ROUNDS:-5}"
freq=1000  # the frequency of the .ac netlists (bench/spice/generate.py)
only="${ONLY:-}"
needed="hyperfine ngspice python3"
[ "$only" = sweep ] || needed="$needed gnucap"
for tool in $needed; do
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
  [ "$only" = sweep ] && break
  commands+=(
    "$c dc zolmet|$zolmet dc $spice/$c.cir -"
    "$c dc ngspice|ngspice -b $spice/$c.op.sp"
    "$c dc gnucap|gnucap -b $spice/$c.op.gc"
    "$c ac zolmet|$zolmet ac $spice/$c.cir - $freq"
    "$c ac ngspice|ngspice -b $spice/$c.ac.sp"
    "$c ac gnucap|gnucap -b $spice/$c.ac.gc"
  )
  if [ -n "${BEFORE:-}" ]; then
    commands+=("$c dc before|$BEFORE dc $spice/$c.cir -" "$c ac before|$BEFORE ac $spice/$c.cir - $freq")
  fi
done
# The sweeps: 1001 points from 10 Hz to 100 kHz (250 a decade), one probe,
# against ngspice's .ac dec on the netlist of zolmet spice printing the same
# voltage; the filter is examples/filter.cir.
declare -A sweep_circuit=([small]="$spice/small.cir" [filter]="$root/examples/filter.cir" [capacity]="$spice/capacity.cir")
declare -A sweep_probe=([small]="1,2" [filter]="3,2" [capacity]="9,8")
for c in small filter capacity; do
  t="${sweep_probe[$c]}"
  "$zolmet" spice "${sweep_circuit[$c]}" 1000 2> /dev/null |
    sed -e "s/^\.ac .*/.ac dec 250 10 100k/" -e "s/^\.print ac .*/.print ac vr(n${t/,/_}) vi(n${t/,/_})/" > "$work/$c.sweep.sp"
  commands+=(
    "$c sweep zolmet|$zolmet sweep ${sweep_circuit[$c]} 10 100000 1001 --probe v($t) --csv /dev/null --quiet"
    "$c sweep ngspice|ngspice -b $work/$c.sweep.sp"
  )
  if [ -n "${BEFORE:-}" ]; then
    commands+=("$c sweep before|$BEFORE sweep ${sweep_circuit[$c]} 10 100000 1001 --probe v($t) --csv /dev/null --quiet")
  fi
done
args=()
for entry in "${commands[@]}"; do args+=(--command-name "${entry%%|*}" "${entry#*|}"); done
for ((r = 0; r < rounds; r++)); do
  hyperfine -N --warmup 5 --runs "$(( (runs + rounds - 1) / rounds ))" --style none \
    --export-json "$work/times$r.json" "${args[@]}" > "$work/hyperfine.log" 2>&1 ||
    { cat "$work/hyperfine.log" >&2; exit 1; }
done

python3 - "$work"/times*.json <<'PY'
import json, statistics, sys
times = {}
for path in sys.argv[1:]:
    for r in json.load(open(path))["results"]:
        times.setdefault(r["command"], []).extend(r["times"])
median = {command: statistics.median(t) for command, t in times.items()}
floor = median["floor"]
before = "small sweep before" in median
print(f"bare process start (true): {floor * 1e3:.3f} ms")
print(f"{'circuit':9} {'run':3} {'zolmet':>9} {'ngspice':>9} {'gnucap':>9}"
      + (f" {'before':>9}" if before else "")
      + f"  {'x true':>6} {'x ngspice':>9} {'x gnucap':>8}" + (f" {'x before':>8}" if before else ""))
for c in ("small", "capacity") if "small dc zolmet" in median else ():
    for run in ("dc", "ac"):
        tools = ("zolmet", "ngspice", "gnucap") + (("before",) if before else ())
        t = [median[f"{c} {run} {tool}"] for tool in tools]
        z = t[0]
        print(f"{c:9} {run:3} " + " ".join(f"{x * 1e3:7.3f}ms" for x in t)
              + f"  {z / floor:6.2f} {z / t[1]:9.3f} {z / t[2]:8.3f}"
              + (f" {z / t[3]:8.3f}" if before else ""))
print("sweeps of 1001 points (gnucap not run):")
for c in ("small", "filter", "capacity"):
    z, n = median[f"{c} sweep zolmet"], median[f"{c} sweep ngspice"]
    b = median.get(f"{c} sweep before")
    print(f"{c:9} {'swp':3} {z * 1e3:7.3f}ms {n * 1e3:7.3f}ms {'':>9}" + (f" {b * 1e3:7.3f}ms" if b else "")
          + f"  {z / floor:6.2f} {z / n:9.3f} {'':>8}" + (f" {z / b:8.3f}" if b else ""))
PY
