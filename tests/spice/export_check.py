#!/usr/bin/env python3
"""Checks the netlists of zolmet spice against zolmet's own reports.

Every run of a golden file and of an example circuit (tests/golden_runs.py)
and every circuit of the
benchmark generator in bench/spice, with random ones from its random_circuit
(DC and AC at 1000 Hz), is exported with
zolmet spice and run by ngspice -b, which must take it as it stands without
an error or a warning; then with a control block that prints every vector
in full precision, every node voltage of zolmet's report, for
every terminal of its node, must agree with ngspice to the 7 significant
digits the report prints (the agreement rule of spice_check.py). Runs that
end early (a short circuit, an unsolvable or refused circuit, which SPICE
cannot solve either) are exported too, and only the export is checked.

usage: export_check.py ZOLMET GOLDEN_DIR EXAMPLES_DIR BENCH_DIR
Exit status 0 all agree, 1 a disagreement, 77 when ngspice is not installed
(outside CI, where it fails).
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from golden_runs import golden_runs  # noqa: E402
from spice_check import agrees, report_voltages, spice_voltages  # noqa: E402

SKIPPED = 77
CONTROL = ".control\nset numdgt=15\nrun\nprint all\nquit\n.endc\n"


RANDOM_CIRCUITS = 12


def runs(golden, examples, bench, work):
    sys.path.insert(0, bench)
    import generate
    found = golden_runs(golden, examples)
    for seed in range(RANDOM_CIRCUITS):
        circuit = os.path.join(work, "random%d.cir" % seed)
        with open(circuit, "w") as f:
            f.write(generate.description(generate.random_circuit(seed)))
        found += [(circuit, None), (circuit, "1000")]
    for circuit in sorted(glob.glob(os.path.join(bench, "*.cir"))):
        found += [(circuit, None), (circuit, "1000")]
    return found


def spice_node(terminal):
    """The netlist's node of a terminal, as zolmet spice names it."""
    if terminal == "_,_":
        return "0"
    node = "n"
    for c in terminal.encode("latin-1", errors="replace"):
        ch = chr(c)
        if ch == ",":
            node += "_"
        elif ch.isdigit() or (ch.islower() and ch.isascii() and ch != "x"):
            node += ch
        else:
            node += "x%02x" % c
    return node


def check(zolmet, circuit, freq, work):
    label = "%s %s" % (os.path.basename(circuit), "DC" if freq is None else "AC %s Hz" % freq)
    netlist = os.path.join(work, "circuit.sp")
    extra = [] if freq is None else [freq]
    export = subprocess.run([zolmet, "spice", circuit] + extra + ["-o", netlist], capture_output=True, timeout=120)
    if export.returncode != 0:
        return ["%s: zolmet spice ended with status %d" % (label, export.returncode)]
    with open(netlist) as f:
        text = f.read()
    if not text.endswith(".end\n") or (".op\n" in text) != (freq is None):
        return ["%s: the netlist does not end with its analysis and .end:\n%s" % (label, text)]
    run = subprocess.run([zolmet, "dc" if freq is None else "ac", circuit, "-"] + extra, capture_output=True,
                         timeout=120)
    report = run.stdout.decode("latin-1")
    if run.returncode != 0:
        print("%-36s exported (the run ends early)" % label)
        return []
    raw = subprocess.run(["ngspice", "-b", netlist], capture_output=True, text=True, timeout=120)
    complaints = [line for line in (raw.stdout + raw.stderr).splitlines()
                  if line.lstrip().lower().startswith(("error", "warning"))]
    if raw.returncode != 0 or complaints:
        return ["%s: ngspice -b on the netlist as written: status %d\n%s" % (label, raw.returncode, "\n".join(complaints))]
    wrapped = os.path.join(work, "wrapped.sp")
    with open(wrapped, "w") as f:
        f.write(text[: -len(".end\n")] + CONTROL + ".end\n")
    spice = spice_voltages(wrapped)
    nodes = report_voltages(report)
    largest = max([max(abs(v[0]), abs(v[1])) for _, _, v in nodes] + [0.0])
    floor = 1e-12 * largest
    failures = []
    checked = 0
    for line, terminals, value in nodes:
        for terminal in terminals:
            node = spice_node(terminal)
            if node not in spice:
                failures.append("%s: terminal %s has no SPICE node %s" % (label, terminal, node))
                continue
            checked += 1
            for part, mine, theirs in zip(("re", "im"), value, spice[node]):
                if not agrees(mine, theirs, floor):
                    failures.append("%s: %s (%s) %s: zolmet %.6e, ngspice %.12e\n    %s"
                                    % (label, terminal, node, part, mine, theirs, line))
    print("%-36s %3d terminals, %s" % (label, checked, "agree" if not failures else "DISAGREE"))
    return failures


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    if shutil.which("ngspice") is None:
        print("ngspice is not installed: the check of zolmet spice is skipped")
        return 1 if os.environ.get("CI") == "true" else SKIPPED
    zolmet, golden, examples, bench = sys.argv[1:]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for circuit, freq in runs(golden, examples, bench, work):
            try:
                failures += check(zolmet, circuit, freq, work)
            except RuntimeError as error:
                failures.append("%s: %s" % (circuit, error))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
