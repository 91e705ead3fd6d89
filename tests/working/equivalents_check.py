#!/usr/bin/env python3
"""Checks zolmet thevenin and zolmet superpose against ngspice.

For every run of a golden file and of an example circuit (tests/golden_runs.py)
and of the circuits in tests/working, DC and AC, that completes, a few pairs
of terminals A, B on different nodes are taken (each node against ground, and
two nodes against each other). The JSON documents of thevenin and superpose
must validate against schema/equivalents.schema.json, and agree with ngspice
on the netlist of zolmet spice:
  - the open-circuit voltage: V(A) - V(B) of the netlist as it stands;
  - the impedance: V(A) - V(B) with every source of the circuit set to 0 and
    a current source of 1 A into A and out of B;
  - each source's share of every terminal voltage: the netlist with every
    other source set to 0;
each within 1e-6 of the largest of its kind; and where the short-circuit
current exists it is V_AB / Z_th.

usage: equivalents_check.py ZOLMET SCHEMA GOLDEN_DIR EXAMPLES_DIR WORKING_DIR
Exit status 0 all agree, 1 a disagreement, 77 when ngspice or jsonschema is
missing (outside CI, where it fails).
"""
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "spice"))
from golden_runs import golden_runs  # noqa: E402
from spice_check import spice_voltages  # noqa: E402
from export_check import spice_node  # noqa: E402

SKIPPED = 77
CONTROL = ".control\nset numdgt=15\nrun\nprint all\nquit\n.endc\n"
RELATIVE = 1e-6


def complex_of(value):
    return complex(value["re"], value["im"]) if isinstance(value, dict) else complex(value)


def tool(zolmet, args):
    run = subprocess.run([zolmet] + args, capture_output=True, text=True, timeout=120)
    return run.returncode, run.stdout


def netlist_with(text, ac, zeroed=lambda source: False, test_current=None):
    """The netlist with the sources zeroed picks set to 0, and a current source of
    1 A from node test_current[1] to test_current[0] (into the first) when asked."""
    lines = []
    for line in text.splitlines():
        words = line.split()
        if words and re.match(r"^VE", words[0]) and zeroed(words[0]):
            line = " ".join(words[:3]) + (" DC 0 AC 0 0" if ac else " DC 0")
        lines.append(line)
    body = "\n".join(lines[: lines.index(".end")])
    if test_current is not None:
        a, b = test_current
        body += "\nITEST %s %s %s\n" % (b, a, "DC 0 AC 1 0" if ac else "DC 1")
    return body + "\n" + CONTROL + ".end\n"


def solved(work, text):
    path = os.path.join(work, "check.sp")
    with open(path, "w") as f:
        f.write(text)
    voltages = spice_voltages(path)
    return lambda node: complex(*voltages[node]) if node != "0" else 0j


def close(mine, theirs, scale):
    return abs(mine - theirs) <= RELATIVE * max(abs(theirs), scale) + 1e-15


def pairs_of(doc):
    """Up to three (A, B) terminal pairs on different nodes."""
    firsts = {}
    for node in doc["nodes"]:
        names = [t["terminal"] for t in node["terminals"] if t["terminal"] != "_,_"]
        if names:
            firsts[node["node"]] = names[0]
    others = [n for n in sorted(firsts) if n != 0]
    pairs = [(firsts[n], firsts[0]) for n in others[:2] if 0 in firsts]
    if len(others) >= 2:
        pairs.append((firsts[others[-1]], firsts[others[0]]))
    return pairs


def check(zolmet, validate, circuit, freq, work):
    ac = freq is not None
    extra = [] if freq is None else [freq]
    label = "%s %s" % (os.path.basename(circuit), "DC" if freq is None else "AC %s Hz" % freq)
    status, results = tool(zolmet, ["ac" if ac else "dc", circuit, os.devnull] + extra + ["--json", "-"])
    if status != 0:
        return []
    doc = json.loads(results)
    status, text = tool(zolmet, ["spice", circuit] + extra)
    if status != 0:
        return ["%s: zolmet spice ended with %d" % (label, status)]
    failures = []
    for a, b in pairs_of(doc):
        status, out = tool(zolmet, ["thevenin", circuit, a, b] + extra + ["--json"])
        if status != 0:
            failures.append("%s: thevenin %s %s ended with %d" % (label, a, b, status))
            continue
        q = json.loads(out)
        failures += ["%s: thevenin %s %s: %s" % (label, a, b, e) for e in validate(q)]
        na, nb = spice_node(a), spice_node(b)
        full = solved(work, netlist_with(text, ac))
        tested = solved(work, netlist_with(text, ac, lambda source: True, (na, nb)))
        v, z = complex_of(q["open_circuit_voltage"]), complex_of(q["impedance"])
        v_spice, z_spice = full(na) - full(nb), tested(na) - tested(nb)
        scale = max(abs(full(spice_node(t["terminal"]))) for n in doc["nodes"] for t in n["terminals"])
        if not close(v, v_spice, scale):
            failures.append("%s: V_AB %s %s: zolmet %r, ngspice %r" % (label, a, b, v, v_spice))
        if not close(z, z_spice, 1e-6):  # an ideal source across A, B: 0 against rounding
            failures.append("%s: Z_th %s %s: zolmet %r, ngspice %r" % (label, a, b, z, z_spice))
        if q["short_circuit_current"] is not None and abs(z) > 0:
            i = complex_of(q["short_circuit_current"])
            if not close(i, v / z, abs(v / z)):
                failures.append("%s: I_sc %s %s: %r, V_AB / Z_th %r" % (label, a, b, i, v / z))
    status, out = tool(zolmet, ["superpose", circuit] + extra + ["--json"])
    shares = json.loads(out)
    failures += ["%s: superpose: %s" % (label, e) for e in validate(shares)]
    checked = 0
    for share in shares["contributions"]:
        alone = solved(work, netlist_with(text, ac, lambda source: source != "V" + share["source"]))
        values = {t: complex_of(v) for t, v in share["terminals"].items() if v is not None}
        scale = max([abs(alone(spice_node(t))) for t in values] + [0.0])
        for terminal, mine in values.items():
            theirs = alone(spice_node(terminal))
            checked += 1
            if not close(mine, theirs, scale):
                failures.append("%s: %s alone, terminal %s: zolmet %r, ngspice %r"
                                % (label, share["source"], terminal, mine, theirs))
    print("%-36s %d pairs, %d shares, %s" % (label, len(pairs_of(doc)), checked,
                                            "agree" if not failures else "DISAGREE"))
    return failures


def main():
    if len(sys.argv) != 6:
        print(__doc__)
        return 2
    missing = SKIPPED if os.environ.get("CI") != "true" else 1
    if shutil.which("ngspice") is None:
        print("ngspice is not installed: the check of thevenin and superpose is skipped")
        return missing
    try:
        import jsonschema
    except ImportError:
        print("python3-jsonschema is not installed: the check of thevenin and superpose is skipped")
        return missing
    zolmet, schema_path, golden, examples, working = sys.argv[1:]
    with open(schema_path) as f:
        validator = jsonschema.Draft202012Validator(json.load(f))

    def validate(doc):
        return [error.message for error in validator.iter_errors(doc)]

    runs = golden_runs(golden, examples)
    for circuit in sorted(glob.glob(os.path.join(working, "*.cir"))):
        runs += [(circuit, None), (circuit, "159.15494309189535")]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for circuit, freq in runs:
            try:
                failures += check(zolmet, validate, circuit, freq, work)
            except (RuntimeError, KeyError) as error:
                failures.append("%s: %r" % (circuit, error))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
