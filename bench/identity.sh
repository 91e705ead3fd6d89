#!/usr/bin/env bash
# Byte identity of two builds of the tool on random circuits: every report,
# every message on standard error and every exit status of BEFORE and AFTER
# must be the same, in DC and in AC. Use it when a change must not alter
# what is written (speed work, refactoring).
#   bench/identity.sh BEFORE/zolmet AFTER/zolmet [COUNT [SEED]]
# The circuits are random grids of up to 100 terminals with every kind of
# element, values from 1e-30 to 1e30 (and -0, 0, missing or malformed ones),
# meters, refused lines and comments, so that short circuits, floating
# parts, unsolvable systems and full tables all come up.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: bench/identity.sh BEFORE AFTER [COUNT [SEED]]" >&2; exit 2; }
before="$1" after="$2" count="${3:-500}" seed="${4:-1}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$count" "$seed" <<'PY'
import random, sys
work, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(seed)

def value():
    r = rng.random()
    if r < 0.03: return rng.choice(["0", "-0", "1e999", "abc", "1e-400", "+.5e+1x", "00010"])
    mantissa = rng.choice(["1", "2.2", "4.7", "10", "33", "100", "470", "0.5", "123.456", "9.999999"])
    e = rng.choice([0, 0, 0, 1, 2, 3, -3, -6, -9, rng.randint(-30, 30)])
    sign = "-" if rng.random() < 0.1 else ""
    return f"{sign}{mantissa}e{e}" if e else sign + mantissa

def phasor():
    return value() + ("," + value() if rng.random() < 0.5 else "")

for i in range(count):
    columns, rows = rng.randint(1, 10), rng.randint(1, 10)
    name = lambda x, y: f"{x},{y}"
    lines, n = [], {}
    def add(kind, a, b, val=""):
        n[kind] = n.get(kind, 0) + 1
        lines.append(f"{kind}{n[kind]} {a} {b} {val}".rstrip())
    for y in range(rows):
        for x in range(columns):
            for dx, dy in ((1, 0), (0, 1)):
                if x + dx >= columns or y + dy >= rows or rng.random() < 0.15: continue
                a, b = name(x, y), name(x + dx, y + dy)
                if rng.random() < 0.5: a, b = b, a
                kind = rng.choices("RRRRCLEWVA", k=1)[0]
                if kind == "E": add(kind, a, b, phasor())
                elif kind == "W": add(kind, a, b)
                elif kind in "VA": add(kind, a, b, value() if rng.random() < 0.5 else "")
                else: add(kind, a, b, value())
                if rng.random() < 0.1: add("R", a, b, value())
    for _ in range(rng.randint(0, 2)):
        lines.append(f"G{rng.randint(1, 9)} {name(rng.randrange(columns), rng.randrange(rows))}")
    if rng.random() < 0.1: lines.append("X1 1,1 2,2 5  # unknown kind")
    if rng.random() < 0.1: lines.append("R99 1,1")
    if rng.random() < 0.05: lines.append("RTOOLONGNAME 0,0 1,0 5")
    rng.shuffle(lines)
    with open(f"{work}/c{i}.cir", "w") as f: f.write("\n".join(lines) + "\n")
    with open(f"{work}/c{i}.freq", "w") as f: f.write(rng.choice(["50", "1000", "0.001", "1e6", "0"]))
PY

differ=0
run() {  # run TOOL KIND CIRCUIT FREQ OUT: report, messages and status in OUT.*
  local status=0
  if [ "$2" = dc ]; then "$1" dc "$3" - > "$5.out" 2> "$5.err" || status=$?
  else "$1" ac "$3" - "$4" > "$5.out" 2> "$5.err" || status=$?; fi
  echo "$status" > "$5.status"
}
for ((i = 0; i < count; i++)); do
  circuit="$work/c$i.cir"
  freq="$(cat "$work/c$i.freq")"
  for kind in dc ac; do
    run "$before" "$kind" "$circuit" "$freq" "$work/b"
    run "$after" "$kind" "$circuit" "$freq" "$work/a"
    for part in out err status; do
      if ! cmp -s "$work/b.$part" "$work/a.$part"; then
        echo "differs: $kind c$i ($part); circuit kept as identity-c$i.cir" >&2
        cp "$circuit" "identity-c$i.cir"
        differ=$((differ + 1))
        break
      fi
    done
  done
done
echo "$((2 * count)) runs, $differ differing"
[ "$differ" -eq 0 ]
