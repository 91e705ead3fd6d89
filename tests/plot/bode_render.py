#!/usr/bin/env python3
"""Bode plots of `zolmet sweep` rendered with rsvg-convert: each SVG parses as
XML, renders without error at its own size, and shows every probe's colour.
The PNGs stay in OUTDIR for a reader of the CI log.

usage: bode_render.py ZOLMET EXAMPLES_DIR OUTDIR
Exits 77 (skipped) when rsvg-convert is missing, unless CI is "true"."""
import os
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

SVG = "{http://www.w3.org/2000/svg}"
LC_LOOP = "E1 1,2 1,1 1\nL1 1,2 2,2 10e-3\nC1 2,2 2,1 1e-6\nW1 2,1 1,1\nG1 1,1\n"


def png_pixels(path):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[:4]
    assert depth == 8 and colour in (2, 6), f"unexpected PNG format {depth}/{colour}"
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def check(zolmet, name, circuit, args, outdir, expect_status=0):
    svg = os.path.join(outdir, name + ".svg")
    png = os.path.join(outdir, name + ".png")
    run = subprocess.run([zolmet, "sweep", circuit] + args + ["--svg", svg, "--quiet"],
                         capture_output=True, text=True)
    if run.returncode != expect_status:
        return [f"{name}: zolmet sweep exited {run.returncode}: {run.stderr}"]
    root = ET.parse(svg).getroot()
    problems = []
    if root.tag != SVG + "svg":
        problems.append(f"{name}: the root is {root.tag}")
    width, height = int(float(root.get("width"))), int(float(root.get("height")))
    legend = [t.text for t in root.iter(SVG + "text") if t.get("text-anchor") == "start"]
    probes = [a for a in args if a.startswith(("v(", "i("))]
    if legend != probes:
        problems.append(f"{name}: legend {legend}, probes {probes}")
    render = subprocess.run(["rsvg-convert", "--background-color=white", "-o", png, svg],
                            capture_output=True, text=True)
    if render.returncode != 0 or render.stderr:
        return problems + [f"{name}: rsvg-convert: {render.returncode} {render.stderr}"]
    w, h, rows = png_pixels(png)
    if (w, h) != (width, height):
        problems.append(f"{name}: rendered {w}x{h}, the SVG says {width}x{height}")
    colours = [p.get("stroke") for p in root.iter(SVG + "polyline")][-len(probes):]
    for probe, colour in zip(probes, colours):
        rgb = tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))
        count = sum(1 for row in rows for px in row if sum(abs(px[i] - rgb[i]) for i in range(3)) < 30)
        if count < 100:
            problems.append(f"{name}: {probe} ({colour}) shows in {count} pixels only")
    return problems


def main():
    zolmet, examples, outdir = sys.argv[1:4]
    if shutil.which("rsvg-convert") is None:
        if os.environ.get("CI") == "true":
            print("rsvg-convert is missing (Debian: librsvg2-bin)")
            return 1
        print("rsvg-convert not installed: skipped")
        return 77
    os.makedirs(outdir, exist_ok=True)
    lc = os.path.join(outdir, "lc_loop.cir")
    with open(lc, "w") as f:
        f.write(LC_LOOP)
    resonance = repr(1 / (2 * 3.141592653589793 * (10e-3 * 1e-6) ** 0.5))
    problems = []
    problems += check(zolmet, "filter", os.path.join(examples, "filter.cir"),
                      ["10", "100000", "401", "--probe", "v(3,2)", "v(R1)", "v(L1)"], outdir)
    problems += check(zolmet, "filter_lin", os.path.join(examples, "filter.cir"),
                      ["0", "5000", "101", "--lin", "--probe", "i(R1)", "v(2,2)"], outdir, 1)
    problems += check(zolmet, "lc_gap", lc,
                      [str(float(resonance) / 100), str(float(resonance) * 100), "5", "--probe", "v(2,2)", "i(L1)"],
                      outdir, 1)
    for p in problems:
        print(p)
    print(f"rendered to {outdir}: filter.png filter_lin.png lc_gap.png")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
