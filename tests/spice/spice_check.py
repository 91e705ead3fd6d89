#!/usr/bin/env python3
"""Cross-checks zolmet's node voltages against ngspice.

For every NAME.sp in this directory, NAME.cir is the same circuit as a zolmet
description. The SPICE netlists are written by hand: every terminal x,y is
the SPICE node nx_y, wires, ammeters without resistance and ground
connections are sources of 0 V (a ground connection to node 0), and each
netlist ends with a control block that prints every node ("op" for a DC run,
"ac lin 1 F F" for an AC run at F hertz, then "quit", which makes
ngspice end with status 0).

Every voltage in zolmet's "*** NODE VOLTAGES" listing, for every terminal of
its node, must agree with ngspice to the 7 significant digits the report
prints. Parts below 1e-12 of the circuit's largest voltage count as 0 on
both sides (a phase in degrees leaves such traces in SPICE's sources).

usage: spice_check.py ZOLMET [DIRECTORY]
Exit status 0 when all agree, 1 on a disagreement, 77 when ngspice is not
installed (the check is skipped; in CI, CI=true, that is a failure, 1).
"""
import math
import os
import re
import shutil
import subprocess
import sys

SKIPPED = 77


def spice_voltages(netlist):
    """Node name -> (re, im) as ngspice prints them."""
    run = subprocess.run(["ngspice", "-b", netlist], capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        raise RuntimeError("ngspice failed on %s:\n%s%s" % (netlist, run.stdout, run.stderr))
    voltages = {}
    for line in run.stdout.splitlines():
        m = re.match(r"^(\S+) = (\S+?)(?:,(\S+))?$", line.strip())
        if m:
            voltages[m.group(1).lower()] = (float(m.group(2)), float(m.group(3) or 0))
    return voltages


def zolmet_voltages(zolmet, circuit, freq):
    """(node line, terminal names, (re, im) as printed) per node of the report."""
    command = [zolmet, "dc", circuit, "-"] if freq is None else [zolmet, "ac", circuit, "-", freq]
    run = subprocess.run(command, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        raise RuntimeError("%s ended with status %d:\n%s%s"
                           % (" ".join(command), run.returncode, run.stdout, run.stderr))
    return report_voltages(run.stdout)


def report_voltages(report):
    """The same, read from the text of a report."""
    lines = report.split("*** NODE VOLTAGES\n", 1)[1].split("\n")
    lines = lines[: lines.index("")]  # the listing ends with an empty line
    nodes = []
    for line in lines:
        m = re.match(r"^node +\d+: (\S+) (.*)$", line)
        if not m:
            raise RuntimeError("unexpected node voltage line: %r" % line)
        parts = [float(p) for p in m.group(1).split(",")]
        nodes.append((line, m.group(2).split(), (parts[0], parts[1] if len(parts) > 1 else 0.0)))
    return nodes


def agrees(printed, exact, floor):
    """printed, rounded to 7 significant digits, agrees with exact."""
    if abs(printed) <= floor and abs(exact) <= floor:
        return True
    if printed == 0:
        return False
    unit = 10.0 ** (math.floor(math.log10(abs(printed))) - 6)
    return abs(printed - exact) <= 0.5 * unit * (1 + 1e-6) + floor


def check(zolmet, directory, name):
    netlist = os.path.join(directory, name + ".sp")
    with open(netlist) as f:
        ac = re.search(r"^\s*ac\s+lin\s+1\s+(\S+)\s+\S+\s*$", f.read(),
                       re.MULTILINE | re.IGNORECASE)
    freq = ac.group(1) if ac else None
    nodes = zolmet_voltages(zolmet, os.path.join(directory, name + ".cir"), freq)
    spice = spice_voltages(netlist)
    largest = max(max(abs(v[0]), abs(v[1])) for _, _, v in nodes)
    floor = 1e-12 * largest
    failures = []
    checked = 0
    for line, terminals, value in nodes:
        for terminal in terminals:
            x, _, y = terminal.partition(",")
            node = ("n%s_%s" % (x, y)).lower()
            if node not in spice:
                failures.append("%s: terminal %s has no SPICE node %s" % (name, terminal, node))
                continue
            checked += 1
            for part, (mine, theirs) in zip(("re", "im"), zip(value, spice[node])):
                if not agrees(mine, theirs, floor):
                    failures.append("%s: %s (%s) %s: zolmet %.6e, ngspice %.12e\n    %s"
                                    % (name, terminal, node, part, mine, theirs, line))
    if checked == 0:
        failures.append("%s: no node voltage was checked" % name)
    mode = "DC" if freq is None else "AC at %s Hz" % freq
    verdict = "agree" if not failures else "DISAGREE"
    print("%-10s %-16s %d terminals, %s" % (name, mode, checked, verdict))
    return failures


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    if shutil.which("ngspice") is None:
        if os.environ.get("CI") == "true":
            print("ngspice is not installed (Debian: ngspice): CI runs the cross-check with ngspice")
            return 1
        print("ngspice is not installed: the cross-check with ngspice is skipped")
        return SKIPPED
    zolmet = sys.argv[1]
    directory = sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(os.path.abspath(__file__))
    names = sorted(f[:-3] for f in os.listdir(directory) if f.endswith(".sp"))
    if not names:
        print("no SPICE netlists in %s" % directory)
        return 1
    failures = []
    for name in names:
        failures += check(zolmet, directory, name)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
