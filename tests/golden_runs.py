"""The runs of the golden files, for the checks written in Python.

Each tests/golden/NAME.dc.out or NAME.ac-FREQ.out (or .sections) names a DC
run or an AC run at FREQ hertz of NAME.cir, which is tests/golden/NAME.cir or
else examples/NAME.cir. Every circuit of examples/ is also run in DC and in
AC at 50 Hz.
"""
import glob
import os


def golden_runs(golden, examples):
    """(circuit, frequency text or None) of every run, each once, in order."""
    found = []
    for expected in sorted(glob.glob(os.path.join(golden, "*.out")) + glob.glob(os.path.join(golden, "*.sections"))):
        stem = os.path.basename(expected).rsplit(".", 1)[0]
        base, mode = stem.rsplit(".", 1)
        circuit = os.path.join(golden, base + ".cir")
        if not os.path.exists(circuit):
            circuit = os.path.join(examples, base + ".cir")
        found.append((circuit, None if mode == "dc" else mode[3:]))
    for circuit in sorted(glob.glob(os.path.join(examples, "*.cir"))):
        found += [(circuit, None), (circuit, "50")]
    unique = []
    for run in found:
        if run not in unique:
            unique.append(run)
    return unique
