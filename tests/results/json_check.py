#!/usr/bin/env python3
"""Checks the JSON results of zolmet dc|ac ... --json FILE.

For every run of a golden file (tests/golden_runs.py) and of an example
circuit (DC, and AC at 50 Hz) the run is made with --json, and its document
must
  - validate against schema/results.schema.json (python3-jsonschema);
  - agree with the report of the same run: every node voltage and branch
    current printed with the report's own format gives the report's text,
    each node holds the terminals the report lists, and the boxes are the
    lines the run wrote to standard error;
  - satisfy Kirchhoff's voltage law with its element voltages around every
    mesh, within 1e-9 of the sum of the magnitudes; and Kirchhoff's current
    law with its element currents at every terminal, within the same and the
    limit below which the mesh analysis writes a current as 0 (1e-10 A in DC,
    a modulus of 1e-5 A in AC) for each current at the terminal;
  - give every resistor, capacitor and inductor with a current the voltage
    of its impedance times its current, within 1e-9 relative, and every
    voltage source its value.

usage: json_check.py ZOLMET SCHEMA GOLDEN_DIR EXAMPLES_DIR
Exit status 0 all agree, 1 a disagreement, 77 when jsonschema is missing
(outside CI, where it fails).
"""
import json
import math
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from golden_runs import golden_runs  # noqa: E402

SKIPPED = 77
RELATIVE = 1e-9


def section(report, title):
    if title not in report:
        return None
    lines = report.split(title, 1)[1].split("\n")
    return lines[: lines.index("")]


def printed(value, ac):
    if ac:
        return "%+13.6e,%-+13.6e" % (value["re"], value["im"])
    return "%+13.6e" % value


def report_agrees(doc, report, ac, fail):
    lines = section(report, "*** NODE VOLTAGES\n")
    if lines is not None:
        if len(lines) != len(doc["nodes"]):
            fail("%d node voltage lines, %d nodes" % (len(lines), len(doc["nodes"])))
        for line, node in zip(lines, doc["nodes"]):
            head = "node %2d: %s " % (node["node"], printed(node["voltage"], ac))
            names = [t["terminal"] for t in node["terminals"] if t["terminal"] != "_,_"]
            if line != head + "".join(" " + n for n in names):
                fail("node line %r, JSON gives %r" % (line, head + "".join(" " + n for n in names)))
    elif doc["stage"] in ("node_analysis", "mesh_analysis", "laws"):
        fail("the report has no node voltages")
    lines = section(report, "*** BRANCH CURRENTS\n")
    if lines is not None:
        for line, branch in zip(lines, doc["branches"]):
            i = branch["current"]
            if ac:
                head = "bran %2d: %s " % (branch["branch"], printed(i, True))
            else:
                head = "bran %2d%s %s " % (branch["branch"], "-" if i < 0 else "+", printed(abs(i), False))
            if not line.startswith(head):
                fail("branch line %r, JSON gives %r" % (line, head))


def magnitude(v, ac):
    return math.hypot(v["re"], v["im"]) if ac else abs(v)


def parts(v, ac):
    return (v["re"], v["im"]) if ac else (v, 0.0)


def laws_hold(doc, ac, fail):
    elements = doc["circuit"]["elements"]
    for mesh in doc["meshes"]:
        terms = []
        for ref in mesh["branches"]:
            for cell in doc["branches"][ref["branch"] - 1]["elements"]:
                v = elements[cell["element"]]["voltage"]
                if v is None:
                    terms = None
                    break
                re_, im = parts(v, ac)
                s = ref["sign"] * cell["direction"]
                terms.append((s * re_, s * im))
            if terms is None:
                break
        if terms is None:
            continue
        total = (sum(t[0] for t in terms), sum(t[1] for t in terms))
        scale = sum(math.hypot(*t) for t in terms)
        if math.hypot(*total) > RELATIVE * scale:
            fail("mesh %d: element voltages sum to %r (of %g)" % (mesh["mesh"], total, scale))
    cleared = 1e-5 if ac else 1e-10
    for terminal in doc["circuit"]["terminals"]:
        name = terminal["name"]
        terms = []
        for e in elements:
            for end, sign in ((0, 1), (1, -1)):
                if e["terminals"][end] == name:
                    re_, im = parts(e["current"], ac)
                    terms.append((sign * re_, sign * im))
        total = (sum(t[0] for t in terms), sum(t[1] for t in terms))
        scale = sum(math.hypot(*t) for t in terms)
        if math.hypot(*total) > RELATIVE * scale + cleared * len(terms):
            fail("terminal %s: element currents sum to %r" % (name, total))


def number(text):
    m = re.match(r"\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)", text)
    return float(m.group(1)) if m else 0.0


def element_laws_hold(doc, ac, freq, fail):
    omega = 2 * math.pi * float(freq) if ac else 0.0
    for e in doc["circuit"]["elements"]:
        v, i, k = e["voltage"], e["current"], e["kind"]
        if v is None or i is None:
            continue
        if k == "E":
            if ac:
                re_, _, im = e["value"].partition(",")
                want = (number(re_), number(im) if re.match(r"\s*[+-]?(\d|\.\d)", im) else 0.0)
            else:
                want = (number(e["value"]), 0.0)
        elif k in ("RCL" if ac else "R") and magnitude(i, ac) > 0:
            x = number(e["value"])
            z = {"R": (x, 0.0), "C": (0.0, -1.0 / (x * omega) if ac else 0.0), "L": (0.0, x * omega)}[k]
            ire, iim = parts(i, ac)
            want = (z[0] * ire - z[1] * iim, z[0] * iim + z[1] * ire)
        else:
            continue
        got = parts(v, ac)
        if math.hypot(got[0] - want[0], got[1] - want[1]) > RELATIVE * max(math.hypot(*want), math.hypot(*got)):
            fail("%s: voltage %r, its value and current give %r" % (e["name"], got, want))


def shown(line):
    """A line of the report as the tool shows names: UTF-8 as it is, other
    text read as Windows-1253."""
    try:
        return line.decode("utf-8")
    except UnicodeDecodeError:
        return line.decode("cp1253", errors="replace")


def check(zolmet, validator, circuit, freq, work):
    failures = []
    label = "%s %s" % (os.path.basename(circuit), "DC" if freq is None else "AC %s Hz" % freq)
    fail = lambda text: failures.append("%s: %s" % (label, text))
    report, document = os.path.join(work, "report.txt"), os.path.join(work, "results.json")
    command = [zolmet, "dc" if freq is None else "ac", circuit, report] + ([] if freq is None else [freq])
    run = subprocess.run(command + ["--json", document], capture_output=True, timeout=120)
    stderr = shown(run.stderr)
    with open(document, encoding="utf-8") as f:
        doc = json.load(f)
    with open(report, "rb") as f:
        text = "".join(shown(line) for line in f.read().splitlines(True))
    for error in validator.iter_errors(doc):
        fail("schema: %s at %s" % (error.message, "/".join(str(p) for p in error.absolute_path)))
    if failures:
        return failures
    if (run.returncode == 0) != (doc["outcome"] == "complete"):
        fail("exit status %d with outcome %s" % (run.returncode, doc["outcome"]))
    if doc["boxes"] != stderr.splitlines():
        fail("boxes %r, standard error %r" % (doc["boxes"], stderr))
    report_agrees(doc, text, freq is not None, fail)
    if doc["stage"] == "laws":
        laws_hold(doc, freq is not None, fail)
        element_laws_hold(doc, freq is not None, freq, fail)
    print("%-40s %-8s %s" % (label, doc["stage"], "agrees" if not failures else "DISAGREES"))
    return failures


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    try:
        import jsonschema
    except ImportError:
        print("python3-jsonschema is not installed: the JSON results check is skipped")
        return 1 if os.environ.get("CI") == "true" else SKIPPED
    zolmet, schema_path, golden, examples = sys.argv[1:]
    with open(schema_path) as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for circuit, freq in golden_runs(golden, examples):
            failures += check(zolmet, validator, circuit, freq, work)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
