"""The example notebook executed headless by nbclient, as a teacher would run
it: every cell runs without an error, the drawings are inline SVG that
parses (the circuit, its DC run beside its report, the AC run, the Bode
plot), and they are the package's own pictures."""
import html
import json
import os
import sys
import xml.etree.ElementTree as ET

import nbclient
import nbformat
import pytest

import zolmet

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NOTEBOOK = os.path.join(TOP, "python", "examples", "divider.ipynb")
SVG_NS = "{http://www.w3.org/2000/svg}"


@pytest.fixture(scope="module")
def executed(tmp_path_factory):
    # The kernel is this interpreter, which imports the package under test
    # (the build's, or a virtual environment's): Debian's kernel "python3"
    # is /usr/bin/python3 outside any virtual environment.
    jupyter = tmp_path_factory.mktemp("jupyter")
    (jupyter / "kernels" / "zolmet-test").mkdir(parents=True)
    (jupyter / "kernels" / "zolmet-test" / "kernel.json").write_text(json.dumps(
        {"argv": [sys.executable, "-m", "ipykernel_launcher", "-f", "{connection_file}"],
         "display_name": "zolmet under test", "language": "python"}))
    before = os.environ.get("JUPYTER_PATH")
    os.environ["JUPYTER_PATH"] = str(jupyter)
    try:
        nb = nbformat.read(NOTEBOOK, as_version=4)
        client = nbclient.NotebookClient(nb, timeout=120, kernel_name="zolmet-test",
                                         resources={"metadata": {"path": os.path.dirname(NOTEBOOK)}})
        client.execute()
    finally:
        if before is None:
            del os.environ["JUPYTER_PATH"]
        else:
            os.environ["JUPYTER_PATH"] = before
    return [cell for cell in nb.cells if cell.cell_type == "code"]


def as_read_there(stem):
    """The example circuit named as the notebook reads it, from its folder."""
    c = zolmet.Circuit.read(os.path.join(TOP, "examples", stem + ".cir"))
    c.name = "../../examples/" + stem + ".cir"
    return c


def outputs(cell, mime):
    return [o["data"][mime] for o in cell.outputs if "data" in o and mime in o["data"]]


def svg_root(text):
    root = ET.fromstring(text)
    assert root.tag == SVG_NS + "svg"
    return root


def test_every_cell_runs_and_none_is_an_error(executed):
    assert len(executed) == 8
    assert [o for cell in executed for o in cell.outputs if o["output_type"] == "error"] == []


def test_drawings_are_inline_svg_that_parses_and_the_packages(executed):
    divider = as_read_there("divider")
    circuit, = outputs(executed[0], "image/svg+xml")
    assert circuit == divider.draw()
    svg_root(circuit)
    ac, = outputs(executed[3], "image/svg+xml")
    assert ac == divider.ac(50).draw()
    # The AC drawing shows its results: a phasor with its angle sign.
    assert "∠" in "".join(svg_root(ac).itertext())
    bode, = outputs(executed[4], "image/svg+xml")
    assert bode == as_read_there("filter").sweep(10, 1e5, 201, ["v(C1)", "v(R1)", "v(L1)"]).bode()
    assert len(svg_root(bode).findall(f".//{SVG_NS}polyline")) + len(svg_root(bode).findall(f".//{SVG_NS}path")) >= 3


def test_dc_drawing_sits_beside_its_report(executed):
    page, = outputs(executed[2], "text/html")
    # The cell's HTML is well formed: a row of the drawing and the report.
    row = ET.fromstring(page)
    picture, report = list(row)
    svg_root(ET.tostring(picture[0], encoding="unicode"))
    dc = zolmet.Circuit.read(os.path.join(TOP, "examples", "divider.cir")).dc()
    assert report.tag == "pre" and report.text == dc.report
    assert "['WARNING: unknown element (ignored): X9']" in "".join(o.get("text", "") for o in executed[2].outputs)


def test_node_voltages_are_a_table_of_both_runs(executed):
    table, = outputs(executed[3], "text/html")
    rows = ET.fromstring(table).findall("tr")
    assert [c.text for c in rows[0]] == ["terminal", "DC", "AC at 50 Hz"]
    c = zolmet.Circuit.read(os.path.join(TOP, "examples", "divider.cir"))
    assert [r[0].text for r in rows[1:]] == list(c.dc().node_voltages)
    # 10 V over 220 against 470 parallel to the voltmeter's 1e6.
    assert {html.unescape(r[0].text): r[1].text for r in rows[1:]}["3,2"] == "3.18943 V"


def test_resonance_peak_is_printed(executed):
    text = "".join(o.get("text", "") for o in executed[5].outputs)
    # 10**3.2 Hz, the point nearest 1.59 kHz: 1 / sqrt(1 + Q² (f/f0 - f0/f)²) = 0.99986.
    assert text == "1585 Hz: |v(R1)| = 0.9999 V\n"


def test_working_shows_the_node_system_and_the_explanation(executed):
    text = "".join(o.get("text", "") for o in executed[6].outputs)
    assert text.startswith("('V1', 'V2', 'I_E1')\n[[")
    assert text.endswith("\n\n" + as_read_there("divider").dc().explain() + "\n")


def test_equivalents_of_the_lower_resistor(executed):
    text = "".join(o.get("text", "") for o in executed[7].outputs)
    # 10 V over 470 parallel to 1e6, then 220: V_th = 10 * 220 / 689.779,
    # R_th = 469.779 * 220 / 689.779.
    assert text.startswith("V_th = 3.18943 V, R_th = 149.833 Ω, I_N = 21.2866 mA\n\n")
    assert text.endswith("\n\n" + as_read_there("divider").thevenin("3,2", "3,1").text + "\n")
