"""The Python package against the tool: the same reports, JSON documents,
findings, pictures and sweep values as `zolmet` gives for the same
descriptions, the failure classes, runs from several threads, and the C
locale of a run in a process whose locale writes decimal commas."""
import json
import locale
import math
import os
import subprocess
import sys
import threading

import pytest

import zolmet

CLI = os.environ["ZOLMET_CLI"]
TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GOLDEN = os.path.join(TOP, "tests", "golden")
EXAMPLES = os.path.join(TOP, "examples")
BADINPUT = os.path.join(TOP, "tests", "badinput")
sys.path.insert(0, os.path.join(TOP, "tests"))
from golden_runs import golden_runs  # noqa: E402

RUNS = golden_runs(GOLDEN, EXAMPLES)
RUN_IDS = [os.path.basename(c) + ("" if f is None else "@" + f) for c, f in RUNS]
BAD = sorted(os.path.join(BADINPUT, n) for n in os.listdir(BADINPUT) if n.endswith(".cir"))

# An LC loop, which cannot be solved at its resonance.
LC_LOOP = "E1 1,2 1,1 1\nL1 1,2 2,2 10e-3\nC1 2,2 2,1 1e-6\nW1 2,1 1,1\nG1 1,1\n"
LC_RESONANCE = 1 / (2 * math.pi * math.sqrt(10e-3 * 1e-6))


def tool(*args):
    """The tool's exit status, standard output and standard error."""
    done = subprocess.run([CLI, *args], capture_output=True, check=False)
    return done.returncode, done.stdout, done.stderr


def run_of(circuit, freq):
    c = zolmet.Circuit.read(circuit)
    return c.dc() if freq is None else c.ac(float(freq))


@pytest.mark.parametrize("circuit,freq", RUNS, ids=RUN_IDS)
def test_report_boxes_and_json_are_the_tools(circuit, freq, tmp_path):
    r = run_of(circuit, freq)
    args = ["dc", circuit, "-"] if freq is None else ["ac", circuit, "-", freq]
    status, report, boxes = tool(*args)
    assert r.report_bytes == report
    assert r.complete == (status == 0)
    assert [b + "\n" for b in r.boxes] == boxes.decode().splitlines(keepends=True)
    stem = os.path.splitext(os.path.basename(circuit))[0]
    golden = os.path.join(GOLDEN, stem + (".dc" if freq is None else ".ac-" + freq) + ".out")
    if os.path.exists(golden):
        with open(golden, "rb") as f:
            assert r.report_bytes == f.read()

    _, document, _ = tool(*args[:2], str(tmp_path / "report"), *args[3:], "--json", "-")
    document = json.loads(document)
    assert r.json == document
    expected = {t["name"]: t["voltage"] for t in (document["circuit"] or {"terminals": []})["terminals"]}
    for name, v in r.node_voltages.items():
        e = expected.pop(name)
        assert v == (complex(e["re"], e["im"]) if isinstance(e, dict) else e), name
    assert expected == {}


def test_results_in_dc_and_ac_are_numbers_of_their_kind():
    c = zolmet.Circuit.read(os.path.join(EXAMPLES, "divider.cir"))
    dc, ac = c.dc(), c.ac(50)
    assert (dc.complete, dc.stage, dc.frequency) == (True, "laws", None)
    assert dc.boxes == ["WARNING: unknown element (ignored): X9"]
    # 10 V over 220 against 470 parallel to the voltmeter's 1e6.
    upper = 1 / (1 / 470 + 1 / 1e6)
    assert dc.node_voltages["3,2"] == pytest.approx(10 * 220 / (upper + 220), rel=1e-12)
    assert isinstance(dc.branch_currents[2], float) and isinstance(ac.branch_currents[2], complex)
    r1 = next(e for e in ac.elements if e.name == "R1")
    assert (r1.kind, r1.terminals, r1.value, r1.line) == ("R", ("2,2", "3,2"), "470", 4)
    assert r1.voltage == ac.node_voltages["2,2"] - ac.node_voltages["3,2"]
    assert r1.current == pytest.approx(r1.voltage / 470, rel=1e-12)
    assert [e.name for e in c.elements] == ["E1", "W_A1", "R1", "R2", "W1", "C1", "R_V2", "G1"]
    assert c.text.startswith("# divider with meters\n") and c.bytes == open(c.name, "rb").read()


def test_run_that_ends_early_is_a_result_with_its_boxes():
    short = zolmet.Circuit.read(os.path.join(GOLDEN, "topo_short_example.cir")).dc()
    assert (short.complete, short.stage) == (False, "read")
    assert b"*** SHORT CIRCUITS\n" in short.report_bytes
    assert short.node_voltages == {"1,1": None, "3,1": None}
    assert short.branch_currents == {}
    lc = zolmet.Circuit(LC_LOOP, name="lc.cir").ac(LC_RESONANCE)
    assert (lc.complete, lc.stage) == (False, "topology")
    assert lc.boxes == ["ERROR: cannot solve the linear system"]
    assert set(lc.branch_currents.values()) == set(lc.node_voltages.values()) == {None}
    assert len(lc.branch_currents) == 2 and b"*** MESHES\n" in lc.report_bytes


@pytest.mark.parametrize("circuit,freq", RUNS[::3], ids=RUN_IDS[::3])
@pytest.mark.parametrize("peak", [False, True], ids=["rms", "peak"])
def test_working_is_the_tools_explain(circuit, freq, peak):
    r = run_of(circuit, freq)
    args = ["explain", circuit, *([] if freq is None else [freq]), *(["--peak"] if peak else [])]
    assert r.explain(peak=peak) == tool(*args)[1].decode()


def test_systems_and_powers_are_the_runs():
    c = zolmet.Circuit.read(os.path.join(EXAMPLES, "divider.cir"))
    dc, ac = c.dc(), c.ac(50)
    # 10 V over 470 parallel to the voltmeter's 1e6, and 220: the source
    # delivers 10 V times its current.
    upper = 1 / (1 / 470 + 1 / 1e6)
    current = 10 / (upper + 220)
    node = dc.node_system
    assert node.unknowns == ("V1", "V2", "I_E1")
    assert node.solution == pytest.approx([10, 10 * 220 / (upper + 220), -current], rel=1e-12)
    assert dc.power.delivered == pytest.approx(10 * current, rel=1e-12) and dc.power.phasors is None
    assert sum(e.power for e in dc.elements) == pytest.approx(0, abs=1e-15)
    for r, kind in ((dc, float), (ac, complex)):
        for system in (r.node_system, r.mesh_system):
            assert system.matrix.dtype == kind and system.matrix.shape == (len(system.unknowns),) * 2
            assert abs(system.matrix @ system.solution - system.rhs).max() < 1e-12
    assert ac.mesh_system.unknowns == ("Im1", "Im2", "Im3") and ac.power.phasors == "rms"
    r1 = next(e for e in ac.elements if e.name == "R1")
    assert r1.power == pytest.approx(r1.voltage * r1.current.conjugate(), rel=1e-12)
    assert ac.systems["mesh"].unknowns == ac.mesh_system.unknowns
    ended = zolmet.Circuit(LC_LOOP, name="lc.cir").ac(LC_RESONANCE)
    # The node system the run listed and could not solve is there, without a solution.
    node = ended.systems["node"]
    assert all(v != v for v in node.solution) and ended.systems["mesh"] is None and ended.power is None
    assert ended.explain().endswith("\n\nThe run ended in the node analysis, whose system cannot be solved: "
                                    "there is no working past it.\n")


WORKING = os.path.join(TOP, "tests", "working")
EQUIVALENTS = [  # circuit, A, B, frequency or None
    (os.path.join(WORKING, "two_sources.cir"), "2,2", "2,1", None),
    (os.path.join(WORKING, "rc.cir"), "2,2", "2,1", "159.15494309189535"),
    (os.path.join(EXAMPLES, "divider.cir"), "3,2", "3,1", "50"),
    (os.path.join(EXAMPLES, "filter.cir"), "3,2", "1,2", "1000"),
]


@pytest.mark.parametrize("circuit,a,b,freq", EQUIVALENTS, ids=[os.path.basename(e[0]) for e in EQUIVALENTS])
@pytest.mark.parametrize("peak", [False, True], ids=["rms", "peak"])
def test_equivalents_are_the_tools(circuit, a, b, freq, peak):
    c = zolmet.Circuit.read(circuit)
    q = zolmet.thevenin(c, a, b, None if freq is None else float(freq), peak=peak)
    args = ["thevenin", circuit, a, b, *([] if freq is None else [freq]), *(["--peak"] if peak else [])]
    assert q.text == tool(*args)[1].decode()
    assert q.json == json.loads(tool(*args, "--json")[1])
    assert (q.a, q.b, q.voltage) == (a, b, _complex_or_float(q.json["open_circuit_voltage"]))
    # Norton and Thevenin agree: V = Z I.
    assert q.voltage == pytest.approx(q.impedance * q.current, rel=1e-9)


def _complex_or_float(v):
    return complex(v["re"], v["im"]) if isinstance(v, dict) else v


@pytest.mark.parametrize("circuit,freq", [(os.path.join(WORKING, "two_sources.cir"), None), (os.path.join(EXAMPLES, "divider.cir"), "50")]
                         + [r for r in RUNS[::4]], ids=lambda v: os.path.basename(v) if v and "/" in v else str(v))
def test_superposition_is_the_tools(circuit, freq):
    c = zolmet.Circuit.read(circuit)
    args = ["superpose", circuit, *([] if freq is None else [freq])]
    status, text, _ = tool(*args)
    try:
        s = zolmet.superpose(c, None if freq is None else float(freq))
    except zolmet.WorkingError as e:
        assert status == 1 and text == b"" and "nothing to work out" in str(e)
        return
    assert s.text == text.decode()
    assert s.json == json.loads(tool(*args, "--json")[1])
    assert list(s.contributions) == [e.name for e in c.elements if e.kind == "E"]
    for name, v in s.solution.terminals.items():
        assert s.sum.terminals[name] == pytest.approx(v, rel=1e-9, abs=1e-12)


def test_two_sources_shares_by_hand():
    # E1 10 V and E2 5 V through 1 kΩ each into a shared 1 kΩ: E1 alone
    # gives 10/3 V at the middle, E2 alone 5/3 V, together 5 V.
    s = zolmet.Circuit.read(os.path.join(WORKING, "two_sources.cir")).superpose()
    assert s.contributions["E1"].terminals["2,2"] == pytest.approx(10 / 3, rel=1e-12)
    assert s.contributions["E2"].terminals["2,2"] == pytest.approx(5 / 3, rel=1e-12)
    assert s.sum.terminals["2,2"] == s.solution.terminals["2,2"] == pytest.approx(5, rel=1e-12)


@pytest.mark.parametrize("circuit", [c for c, _ in RUNS[::2]] + BAD)
@pytest.mark.parametrize("freq", [None, "50"])
def test_check_finds_what_the_tool_finds(circuit, freq):
    c = zolmet.Circuit.read(circuit)
    found = c.check(None if freq is None else float(freq))
    status, out, _ = tool("check", circuit, *([] if freq is None else [freq]), "--format", "json")
    expected = [(d["line"], d["column"], d["severity"], d["message"], d["code"]) for d in json.loads(out)]
    assert [(f.line, f.column, f.severity, f.message, f.code) for f in found] == expected
    assert status == (1 if found else 0)


def test_findings_name_the_element_of_their_line():
    # A byte-order mark, a comment, a refused line and elements indented or not.
    text = b"\xef\xbb\xbfR1 1,2 1,1 4k7\n# R9 a comment\n  R2 1,2 1,1 -1\nQ1 1,1 2,2 5\nE1 1,1 1,2 10\n"
    found = zolmet.Circuit(text).check()
    named = {(f.line, f.element) for f in found if f.line is not None}
    assert (1, "R1") in named and (3, "R2") in named and (4, None) in named
    assert all(f.element is None for f in found if f.line is None or f.line in (2, 4))


@pytest.mark.parametrize("circuit", [os.path.join(EXAMPLES, n) for n in ("divider.cir", "filter.cir", "rc.cir")]
                         + [os.path.join(GOLDEN, "full_floating.cir"), os.path.join(GOLDEN, "topo_short_example.cir")])
def test_pictures_are_the_tools(circuit, tmp_path):
    c = zolmet.Circuit.read(circuit)
    assert c._repr_svg_() == tool("draw", circuit, "-")[1].decode()
    assert c.draw(symbols="ansi") == tool("draw", circuit, "-", "--symbols", "ansi")[1].decode()
    report = str(tmp_path / "report")
    dc, ac = c.dc(), c.ac(50)
    assert dc._repr_svg_() == tool("dc", circuit, report, "--svg", "-")[1].decode()
    assert ac.draw(digits=5) == tool("ac", circuit, report, "50", "--svg", "-", "--digits", "5")[1].decode()
    assert c.draw(ac) == ac._repr_svg_()


def printed(z):
    """A phasor as the AC report prints its parts."""
    return "%+13.6e,%+13.6e" % (z.real, z.imag)


def test_sweep_points_are_the_ac_runs_and_its_plot_the_tools():
    path = os.path.join(EXAMPLES, "filter.cir")
    c = zolmet.Circuit.read(path)
    probes = ["v(3,2)", "I(R1)", "v(C1)"]
    s = c.sweep(10, 1e5, 7, probes)
    exact = c.sweep(10, 1e5, 7, probes, exact=True)
    assert s.probes == ["v(3,2)", "i(R1)", "v(C1)"] and s.dtype.names == ("frequency", *s.probes)
    assert len(s) == 7 and s["frequency"][0] == 10 and s["frequency"][-1] == 1e5 and all(s.complete)
    # The sweep's own solver gives the report's printed digits, --exact its bits.
    for point, exact_point in zip(s, exact):
        r = c.ac(float(point["frequency"]))
        elements = {e.name: e for e in r.elements}
        expected = {"v(3,2)": r.node_voltages["3,2"], "i(R1)": elements["R1"].current, "v(C1)": elements["C1"].voltage}
        for probe, value in expected.items():
            assert printed(point[probe]) == printed(value) and exact_point[probe] == value
    assert s.bode() == tool("sweep", path, "10", "1e5", "7", "--probe", *probes, "--svg", "-")[1].decode()
    assert exact.bode() == tool("sweep", path, "10", "1e5", "7", "--probe", *probes, "--exact", "--svg", "-")[1].decode()
    lin = c.sweep(0, 100, 3, "v(3,2)", lin=True)
    assert list(lin["frequency"]) == [0, 50, 100] and printed(lin["v(3,2)"][1]) == printed(c.ac(50).node_voltages["3,2"])


BOM = b"\xef\xbb\xbf"
LONG = [  # the bytes after the first line, with or without a byte-order mark, and whether they are taken
    (b"", (1 << 20) - 13, True),
    (b"", (1 << 20) - 12, False),
    (BOM, (1 << 20) - 13, True),
    (BOM, (1 << 20) - 12, False),
    (b"", 3 << 20, False),
]


@pytest.mark.parametrize("mark,comment,taken", LONG)
def test_description_at_the_bound_is_taken_or_refused_as_by_the_tool(mark, comment, taken, tmp_path):
    path = tmp_path / "long.cir"
    # A comment line, then 13 bytes of R1: 1 MiB in all is the most taken
    # (the mark not counted), and a copy cut short would lose R1.
    path.write_bytes(mark + b"#" * (comment - 1) + b"\nR1 1,1 1,2 1\n")
    status, report, boxes = tool("dc", str(path), "-")
    for c in (zolmet.Circuit.read(path), zolmet.Circuit(path.read_bytes(), name=str(path))):
        r = c.dc()
        assert r.report_bytes == report and [b + "\n" for b in r.boxes] == boxes.decode().splitlines(True)
        too_long = "ERROR: the description is longer than 1048576 bytes; it is not analysed"
        assert (too_long in r.boxes) == (not taken) and status == (0 if taken else 1)


def test_numpy_numbers_are_taken_as_numbers():
    import numpy

    c = zolmet.Circuit.read(os.path.join(EXAMPLES, "filter.cir"))
    s = c.sweep(numpy.float32(10), numpy.float64(1e3), numpy.int64(3), "v(3,2)")
    assert list(s["frequency"]) == [10, 100, 1000]
    assert c.ac(numpy.float64(50)).report_bytes == c.ac(50).report_bytes
    with pytest.raises(TypeError):
        c.sweep(10, 1e3, 3.0, "v(3,2)")


def test_sweep_point_without_solution_is_nan_with_a_warning():
    s = zolmet.Circuit(LC_LOOP, name="lc.cir").sweep(LC_RESONANCE / 100, LC_RESONANCE * 100, 5, ["v(2,2)", "i(L1)"])
    assert list(s.complete) == [True, True, False, True, True]
    assert all(math.isnan(v.real) for v in (s[2]["v(2,2)"], s[2]["i(L1)"]))
    assert not math.isnan(s[1]["v(2,2)"].real)
    assert s.warnings == [f"at {s['frequency'][2]!r} Hz the run ended early (cannot solve the linear system); "
                          "no value for v(2,2), i(L1)"]


DIVIDER = os.path.join(EXAMPLES, "divider.cir")
FAILURES = [
    (lambda: zolmet.Circuit.read("/nonexistent/a.cir"), zolmet.ReadError, "cannot read the description"),
    (lambda: zolmet.Circuit.read(DIVIDER).ac(-50), zolmet.FrequencyError, "finite number of hertz, 0 or more"),
    (lambda: zolmet.Circuit.read(DIVIDER).ac(math.inf), zolmet.FrequencyError, "finite"),
    (lambda: zolmet.Circuit.read(DIVIDER).check(math.nan), zolmet.FrequencyError, "finite"),
    (lambda: zolmet.Circuit.read(DIVIDER).sweep(0, 10, 5, "v(3,2)"), zolmet.FrequencyError, "FROM must be above 0"),
    (lambda: zolmet.Circuit.read(DIVIDER).sweep(10, 1, 5, "v(3,2)"), zolmet.FrequencyError, "TO must be above FROM"),
    (lambda: zolmet.Circuit.read(DIVIDER).sweep(1, 10, 1, "v(3,2)"), zolmet.FrequencyError, "POINTS must be"),
    (lambda: zolmet.Circuit.read(DIVIDER).sweep(1, 10, 5, "w(3,2)"), zolmet.ProbeError, "not w(3,2)"),
    (lambda: zolmet.Circuit.read(DIVIDER).sweep(1, 10, 10001, "v(3,2)"), zolmet.FrequencyError,
     "POINTS must be a whole number from 2 to 10000"),
    (lambda: zolmet.Circuit.read(DIVIDER).sweep(1, 10, 5, []), zolmet.ProbeError, "no probe"),
    (lambda: zolmet.Circuit.read(DIVIDER).sweep(1, 10, 5, ["v(3,2)"] * 21), zolmet.ProbeError, "at most 20 probes"),
    (lambda: zolmet.Circuit.read(DIVIDER).sweep(1, 10, 5, "i(R9)"), zolmet.ProbeError,
     "divider.cir has no element R9 (probe i(R9))"),
    (lambda: zolmet.Circuit.read(os.path.join(GOLDEN, "full_floating.cir")).sweep(1, 10, 5, "v(4,2)"),
     zolmet.ProbeError, "v(4,2) has no voltage: the terminal has no path to ground"),
    (lambda: zolmet.Circuit.read(os.path.join(GOLDEN, "topo_short_example.cir")).sweep(1, 10, 5, "v(1,1)"),
     zolmet.SweepError, "it has short circuits"),
    (lambda: zolmet.Circuit.read(DIVIDER).thevenin("3,2", "3,2"), zolmet.TerminalError,
     "A and B are the same terminal 3,2"),
    (lambda: zolmet.Circuit.read(DIVIDER).thevenin("9,9", "3,1"), zolmet.TerminalError,
     "divider.cir has no terminal 9,9"),
    (lambda: zolmet.Circuit.read(DIVIDER).thevenin("3,2", "R1"), zolmet.TerminalError, "divider.cir has no terminal R1"),
    (lambda: zolmet.Circuit.read(DIVIDER).thevenin("1,1", "3,1"), zolmet.WorkingError,
     "A and B are on one node (node 0): between them is a short"),
    (lambda: zolmet.Circuit.read(os.path.join(GOLDEN, "full_floating.cir")).thevenin("4,2", "1,1"),
     zolmet.WorkingError, "terminal 4,2 has no path to ground"),
    (lambda: zolmet.Circuit(LC_LOOP, name="lc.cir").superpose(LC_RESONANCE), zolmet.WorkingError,
     "the run ended before the node voltages (cannot solve the linear system): nothing to work out"),
    (lambda: zolmet.Circuit.read(DIVIDER).thevenin("3,2", "3,1", -1), zolmet.FrequencyError, "finite"),
    (lambda: zolmet.Circuit(42), TypeError, "str or bytes"),
    (lambda: zolmet.Circuit.read(DIVIDER).ac("50"), TypeError, "number of hertz"),
    (lambda: zolmet.Circuit.read(DIVIDER).draw(symbols="din"), ValueError, "'iec' or 'ansi'"),
    (lambda: zolmet.Circuit.read(DIVIDER).draw(digits=0), ValueError, "from 1 to 15"),
    (lambda: zolmet.Circuit.read(DIVIDER).draw(zolmet.Circuit.read(DIVIDER).dc()), ValueError, "another circuit"),
]


@pytest.mark.parametrize("call,error,text", FAILURES, ids=[f"{e.__name__}-{t}" for _, e, t in FAILURES])
def test_failures_raise_their_class(call, error, text):
    with pytest.raises(error) as raised:
        call()
    assert text in str(raised.value)


def test_failure_classes_are_the_packages():
    for error in (zolmet.ReadError, zolmet.BusyError, zolmet.FrequencyError, zolmet.ProbeError, zolmet.SweepError,
                  zolmet.TerminalError, zolmet.WorkingError):
        assert issubclass(error, zolmet.Error) and error.__module__ == "zolmet"
    assert issubclass(zolmet.Error, Exception) and not issubclass(zolmet.Error, zolmet.ReadError)


def test_threads_wait_for_each_other_or_are_refused():
    circuits = [zolmet.Circuit.read(c) for c, _ in RUNS[:12]]
    alone = [(c.dc().report_bytes, c.ac(50).report_bytes, c._repr_svg_()) for c in circuits]
    together = {}

    def work(i):
        c = circuits[i]
        together[i] = [(c.dc().report_bytes, c.ac(50).report_bytes, c._repr_svg_()) for _ in range(3)]

    threads = [threading.Thread(target=work, args=(i,)) for i in range(len(circuits))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert [together[i] for i in range(len(circuits))] == [[a] * 3 for a in alone]

    # While a long sweep holds the tables (with the GIL released, so this
    # thread goes on), a call that will not wait is refused. The sweep of
    # the most points takes some 0.1 s; a few are tried should this thread
    # miss one.
    filt = zolmet.Circuit.read(os.path.join(EXAMPLES, "filter.cir"))
    refused = None
    for _ in range(5):
        long_sweep = threading.Thread(target=filt.sweep, args=(10, 1e5, 10000, "v(3,2)"))
        long_sweep.start()
        while long_sweep.is_alive() and refused is None:
            try:
                filt.dc(wait=False)
            except zolmet.BusyError as e:
                refused = e
        long_sweep.join()
        if refused is not None:
            break
    assert str(refused) == "another analysis is running; this one is not started"
    assert filt.dc(wait=False).complete


def test_runs_keep_the_c_locale_in_a_process_that_writes_decimal_commas(tmp_path):
    made = subprocess.run(["localedef", "-i", "el_GR", "-f", "UTF-8", str(tmp_path / "el_GR.UTF-8")],
                          capture_output=True, check=False) if os.path.exists("/usr/bin/localedef") else None
    if made is None or made.returncode != 0:
        if os.environ.get("CI") == "true":
            pytest.fail("localedef or the el_GR locale sources are missing")
        pytest.skip("localedef or the el_GR locale sources are missing")
    os.environ["LOCPATH"] = str(tmp_path)
    try:
        locale.setlocale(locale.LC_ALL, "el_GR.UTF-8")
        assert locale.localeconv()["decimal_point"] == ","
        circuit = os.path.join(GOLDEN, "full_rlc.cir")
        c = zolmet.Circuit.read(circuit)
        ac = c.ac(50)
        picture = ac._repr_svg_()
        s = c.sweep(10, 1e3, 3, "v(3,3)")
        bode = s.bode()
        assert locale.setlocale(locale.LC_ALL).startswith("el_GR")
        assert locale.format_string("%.1f", 1.5) == "1,5"
    finally:
        locale.setlocale(locale.LC_ALL, "C")
        del os.environ["LOCPATH"]
    report = str(tmp_path / "report")
    assert ac.report_bytes == tool("ac", circuit, "-", "50")[1]
    assert ac.json == json.loads(tool("ac", circuit, report, "50", "--json", "-")[1])
    assert picture == tool("ac", circuit, report, "50", "--svg", "-")[1].decode()
    assert bode == tool("sweep", circuit, "10", "1e3", "3", "--probe", "v(3,3)", "--svg", "-")[1].decode()
