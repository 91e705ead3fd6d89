#!/usr/bin/env python3
"""Writes the comparison circuits of bench/compare.sh: each as a zolmet
description (NAME.cir) and as SPICE netlists for ngspice (NAME.op.sp,
NAME.ac.sp) and gnucap (NAME.op.gc, NAME.ac.gc), run at FREQ hertz.

  small     a source, a resistor across it, a ground connection (3 elements)
  random_circuit(seed)
            (not written here; tests/spice/export_check.py uses them) a
            random grid circuit of every kind of element, meters included,
            with no loop of zero-impedance elements and an island without a
            path to ground
  capacity  the tables at capacity: a 10 x 10 grid of terminals without its
            corner 9,9 plus the ground terminal (100 terminals), and 200
            elements: the source on the edge 0,0-0,1, a ground connection at
            0,0, resistors on the other 177 edges, inductors beside ten
            horizontal edges and resistors beside eleven vertical ones

The terminal x,y becomes the SPICE node nXY; the grounded terminal is node 0.
"""
import os
import random

FREQ = 1000
HERE = os.path.dirname(os.path.abspath(__file__))


def small():
    return [("E", "E1", "1,2", "1,1", "10"), ("R", "R1", "1,2", "1,1", "1000"), ("G", "G1", "1,1", None, None)]


def capacity():
    elements = [("E", "E1", "0,1", "0,0", "10"), ("G", "G1", "0,0", None, None)]
    count = {"R": 0, "L": 0}

    def add(kind, x0, y0, x1, y1):
        count[kind] += 1
        k = count[kind]
        value = str(100 + k * 37 % 900) if kind == "R" else "1e-3"
        elements.append((kind, f"{kind}{k}", f"{x0},{y0}", f"{x1},{y1}", value))

    for y in range(10):
        for x in range(9):
            if (x, y) != (8, 9):
                add("R", x, y, x + 1, y)
    for x in range(10):
        for y in range(9):
            if (x, y) not in ((0, 0), (9, 8)):
                add("R", x, y, x, y + 1)
    for x in (0, 2, 4, 6, 8):
        add("L", x, 5, x + 1, 5)
    for x in (1, 3, 5, 7):
        add("L", x, 7, x + 1, 7)
    add("L", 4, 2, 5, 2)
    for x in range(10):
        add("R", x, 3, x, 4)
    add("R", 5, 8, 5, 9)
    return elements


def random_circuit(seed):
    rng = random.Random(seed)
    size = rng.randint(3, 5)
    points = [(x, y) for x in range(1, size + 1) for y in range(1, size + 1)]
    joined = {}  # union-find over the points joined by zero-impedance elements

    def root(p):
        while joined.get(p, p) != p:
            p = joined[p]
        return p

    def join_free(a, b):
        """Joins a and b, unless they are joined already (a loop without impedance)."""
        ra, rb = root(a), root(b)
        if ra == rb:
            return False
        joined[ra] = rb
        return True

    name = lambda p: "%d,%d" % p
    count = {}
    elements = []

    def add(kind, a, b, value):
        count[kind] = count.get(kind, 0) + 1
        elements.append((kind, "%s%d" % (kind, count[kind]), name(a), name(b) if b else None, value))

    # A random spanning tree of resistors holds every point.
    order = points[:]
    rng.shuffle(order)
    for i, p in enumerate(order[1:], 1):
        add("R", order[rng.randrange(i)], p, rng.choice(["47", "100", "220", "1e3", "4.7e3"]))
    ground = rng.choice(points)
    join_free(ground, "ground")
    add("G", ground, None, None)
    for _ in range(size * 2):
        a, b = rng.sample(points, 2)
        kind = rng.choice("RCLEWVA")
        if kind == "R":
            add("R", a, b, rng.choice(["33", "150", "680"]))
        elif kind == "C":
            add("C", a, b, rng.choice(["1e-6", "2.2e-7"]))
        elif kind == "V":
            add("V", a, b, "1e6")
        elif kind in "LEWA" and join_free(a, b):
            value = {"L": rng.choice(["0.01", "0.1"]), "E": rng.choice(["10", "3,4", "-5,2"]),
                     "W": None, "A": rng.choice([None, "0.5"])}[kind]
            add(kind, a, b, value)
    # An island of its own, without a path to ground.
    island = [(8, 1), (9, 1), (9, 2)]
    add("E", island[0], island[1], "5")
    add("R", island[1], island[2], "100")
    add("R", island[2], island[0], "220")
    return elements


def description(elements):
    lines = []
    for kind, name, a, b, value in elements:
        lines.append(f"{name} {a}" if kind == "G" else f"{name} {a} {b} {value or ''}".rstrip())
    return "\n".join(lines) + "\n"


def netlist(title, elements, analysis, simulator):
    ground = {a for kind, _, a, _, _ in elements if kind == "G"}
    node = lambda t: "0" if t in ground else "n" + t.replace(",", "")
    nodes = sorted({node(t) for k, _, a, b, _ in elements if k != "G" for t in (a, b)} - {"0"})
    lines = [f"{title} ({analysis})"]
    for kind, name, a, b, value in elements:
        if kind == "G":
            continue
        if kind == "E":
            lines.append(f"V{name[1:]} {node(a)} {node(b)} DC {value} AC {value}")
        else:
            lines.append(f"{name} {node(a)} {node(b)} {value}")
    if simulator == "ngspice":
        if analysis == "op":
            lines.append(".op")  # ngspice -b lists every node voltage itself
        else:
            lines.append(f".ac lin 1 {FREQ} {FREQ}")
            lines.append(".print ac " + " ".join(f"vr({n}) vi({n})" for n in nodes))
    else:
        if analysis == "op":
            lines += [".print op v(*)", ".op"]
        else:
            lines += [".print ac vr(*) vi(*)", f".ac {FREQ} {FREQ} 1"]
    lines.append(".end")
    return "\n".join(lines) + "\n"


def main():
    for name, elements in (("small", small()), ("capacity", capacity())):
        with open(os.path.join(HERE, f"{name}.cir"), "w") as f:
            f.write(description(elements))
        for analysis in ("op", "ac"):
            with open(os.path.join(HERE, f"{name}.{analysis}.sp"), "w") as f:
                f.write(netlist(name, elements, analysis, "ngspice"))
            with open(os.path.join(HERE, f"{name}.{analysis}.gc"), "w") as f:
                f.write(netlist(name, elements, analysis, "gnucap"))


if __name__ == "__main__":
    main()
