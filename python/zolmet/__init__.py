"""The ZOLMET30 linear circuit analyser from Python: a circuit description,
its DC and AC runs with the report, the results as numbers, the checker's
findings, a frequency sweep as a NumPy array, and the pictures as SVG (shown
inline in a notebook). Everything runs in the same library as the `zolmet`
tool, so the reports and pictures are the tool's, byte for byte.

    import zolmet
    c = zolmet.Circuit.read("examples/divider.cir")
    r = c.dc()
    print(r.report)
    r.node_voltages["3,2"]
"""
import json as _json
import numbers as _numbers
import os as _os
from collections import namedtuple as _namedtuple

from . import _zolmet

__all__ = ["Circuit", "Result", "Sweep", "Finding", "Element", "ElementResult", "System", "PowerBalance",
           "Equivalent", "Superposition", "Share", "thevenin", "superpose",
           "Error", "ReadError", "BusyError", "FrequencyError", "ProbeError", "SweepError", "TerminalError",
           "WorkingError"]

# The failures, each a class of its own below zolmet.Error.
Error = _zolmet.Error                    # every failure of the package
ReadError = _zolmet.ReadError            # the description cannot be read
BusyError = _zolmet.BusyError            # another analysis is running (wait=False)
FrequencyError = _zolmet.FrequencyError  # a frequency or sweep range is refused
ProbeError = _zolmet.ProbeError          # a sweep probe is malformed or not in the circuit
SweepError = _zolmet.SweepError          # the circuit cannot be swept (it ends before its topology)
TerminalError = _zolmet.TerminalError    # thevenin's A or B is not a terminal, or they are one
WorkingError = _zolmet.WorkingError      # no equivalent or superposition: the run or the terminals do not allow it
for _error in (Error, ReadError, BusyError, FrequencyError, ProbeError, SweepError, TerminalError, WorkingError):
    _error.__module__ = __name__

# A problem of `zolmet check`: line and column from 1 (None for the file as
# a whole), "error" or "warning", the element its line describes (its name
# as written, None for a line that holds none), the message, a short fixed
# code.
Finding = _namedtuple("Finding", "line column severity element message code")
# An element as the reader stores it (a meter under the name it becomes,
# R_V2 or W_A1), its value as written (None without one) and its line.
Element = _namedtuple("Element", "name kind terminals value line")
# An element after a run: its voltage (first terminal against the second),
# current (first to second through it) and the power it absorbs (DC: V I;
# AC: the complex power V I*), None where the run did not get them; float
# in DC, complex in AC.
ElementResult = _namedtuple("ElementResult", "name kind terminals value line voltage current power")
# One of a run's equation systems as the report lists it: the names of its
# unknowns (V1, I_E1; Im1), matrix @ solution == rhs as NumPy arrays (float
# in DC, complex in AC), and the JSON's entries with each coefficient's
# terms (the elements it is built from).
System = _namedtuple("System", "unknowns matrix rhs solution rows")
# One source's share of the solution (or their sum, or the run's own
# solution): terminal name -> voltage, element name -> current.
Share = _namedtuple("Share", "terminals currents")
# What the sources deliver, what the rest absorbs and their difference;
# phasors "rms" or "peak" in AC (None in DC).
PowerBalance = _namedtuple("PowerBalance", "delivered absorbed residual phasors")


def _value(v):
    """A value of the JSON document: a number in DC, re and im in AC."""
    if isinstance(v, dict):
        return complex(v["re"], v["im"])
    return v


def _system(document, ac):
    """A System of the JSON's "systems" entry, or None."""
    import numpy

    if document is None:
        return None
    n = len(document["unknowns"])
    kind = complex if ac else float
    matrix = numpy.zeros((n, n), dtype=kind)
    rhs = numpy.zeros(n, dtype=kind)
    for i, row in enumerate(document["rows"]):
        for c in row["coefficients"]:
            matrix[i, c["column"]] = _value(c["value"])
        rhs[i] = _value(row["rhs"]["value"])
    solution = numpy.array([numpy.nan if v is None else _value(v) for v in document["solution"] or [None] * n],
                           dtype=kind)
    return System(tuple(u["name"] for u in document["unknowns"]), matrix, rhs, solution, document["rows"])


def _frequency(freq):
    if isinstance(freq, bool) or not isinstance(freq, _numbers.Real):
        raise TypeError(f"a frequency is a number of hertz, not {type(freq).__name__}")
    return float(freq)


class Circuit:
    """A circuit description (the `.cir` text) and its name, which the
    legend of its pictures and the JSON document show."""

    def __init__(self, text, name="circuit.cir"):
        if isinstance(text, str):
            self._bytes = text.encode("utf-8")
        elif isinstance(text, (bytes, bytearray)):
            self._bytes = bytes(text)
        else:
            raise TypeError(f"a description is str or bytes, not {type(text).__name__}")
        self.name = str(name)
        self._read = None

    @classmethod
    def read(cls, path):
        """The description in the file at path, named by its path. Of a
        file longer than the analysis takes (1 MiB) enough is read for its
        runs to say so, as the tool's do."""
        try:
            with open(path, "rb") as f:
                data = f.read(_zolmet.DESCRIPTION_BYTES_TAKEN)
        except OSError as e:
            raise ReadError(f"cannot read the description {path}: {e.strerror}") from e
        return cls(data, name=_os.fspath(path))

    @property
    def bytes(self):
        """The description's bytes, as the analysis reads them."""
        return self._bytes

    @property
    def text(self):
        """The description as text (bytes that are not UTF-8 read as
        Windows-1253, as the messages show them)."""
        return _zolmet.shown_text(self._bytes)

    def _document(self):
        if self._read is None:
            self._read = _json.loads(_zolmet.read(self._bytes, self.name))
        return self._read

    @property
    def elements(self):
        """The elements as read, in the order of the description."""
        circuit = self._document()["circuit"] or {"elements": []}
        return [Element(e["name"], e["kind"], tuple(e["terminals"]), e["value"], e["line"])
                for e in circuit["elements"]]

    def dc(self, *, wait=True):
        """The DC run: its report and results."""
        return Result(self, _zolmet.run(self._bytes, self.name, False, 0.0, wait), None)

    def ac(self, freq, *, wait=True):
        """The AC run at freq hertz (a finite number, 0 or more)."""
        freq = _frequency(freq)
        return Result(self, _zolmet.run(self._bytes, self.name, True, freq, wait), freq)

    def check(self, freq=None, *, wait=True):
        """The problems `zolmet check` finds, for a DC run or with freq an
        AC run, in the order of the description."""
        ac = freq is not None
        found = _zolmet.check(self._bytes, ac, _frequency(freq) if ac else 0.0, wait)
        return [Finding(*f) for f in found]

    def sweep(self, start, stop, points, probes, lin=False, exact=False, *, wait=True):
        """The AC run at points frequencies from start to stop hertz
        (logarithmic spacing, or linear with lin), following each probe:
        v(x,y) a terminal's voltage, v(NAME) the voltage across an element,
        i(NAME) its current. probes is one such text or a list of them.
        Each point is solved as `zolmet sweep` solves it, or with exact by
        the AC report's own dense solvers (`--exact`)."""
        if isinstance(probes, str):
            probes = [probes]
        if isinstance(points, bool) or not isinstance(points, _numbers.Integral):
            raise TypeError(f"points is a whole number, not {type(points).__name__}")
        data = _zolmet.sweep(self._bytes, self.name, _frequency(start), _frequency(stop), int(points),
                             not lin, list(probes), bool(exact), wait)
        return Sweep(data)

    def draw(self, result=None, symbols="iec", digits=3, *, wait=True):
        """The picture as SVG text: the circuit as read, as `zolmet draw`
        draws it, or with result (a Result of this circuit) its results,
        as the run's --svg draws them."""
        if symbols not in ("iec", "ansi"):
            raise ValueError(f"symbols is 'iec' or 'ansi', not {symbols!r}")
        if result is not None and result.circuit is not self:
            raise ValueError("the result is of another circuit")
        ac = result is not None and result.frequency is not None
        freq = result.frequency if ac else 0.0
        return _zolmet.draw(self._bytes, self.name, result is not None, ac, freq, symbols == "ansi", digits, wait)

    def thevenin(self, a, b, freq=None, peak=False, *, wait=True):
        """The Thevenin and Norton equivalents between the terminals a and
        b ("3,2") of the DC run, or with freq the AC run, as `zolmet
        thevenin` works them out (AC powers from rms phasors, or from
        amplitudes with peak)."""
        ac = freq is not None
        freq = _frequency(freq) if ac else None
        found = _zolmet.thevenin(self._bytes, self.name, str(a), str(b), ac, freq if ac else 0.0, bool(peak), wait)
        return Equivalent(self, freq, found)

    def superpose(self, freq=None, *, wait=True):
        """Each source's share of the solution of the DC run, or with freq
        the AC run, as `zolmet superpose` works it out."""
        ac = freq is not None
        freq = _frequency(freq) if ac else None
        return Superposition(self, freq, _zolmet.superpose(self._bytes, self.name, ac, freq if ac else 0.0, wait))

    def _repr_svg_(self):
        return self.draw()

    def __repr__(self):
        return f"Circuit(<{len(self._bytes)} bytes>, name={self.name!r})"


def thevenin(circuit, a, b, freq=None, peak=False, *, wait=True):
    """circuit.thevenin(a, b, freq, peak): the equivalents between a and b."""
    return circuit.thevenin(a, b, freq, peak, wait=wait)


def superpose(circuit, freq=None, *, wait=True):
    """circuit.superpose(freq): each source's share of the solution."""
    return circuit.superpose(freq, wait=wait)


class Equivalent:
    """The Thevenin and Norton equivalents between two terminals: voltage
    (open circuit, V_A - V_B), impedance (every source set to 0), current
    (short circuit, Norton), load (the one that takes the most power) and
    power (what it takes); float in DC, complex in AC, None where a value
    does not exist, with the reason in reasons under the JSON's key. text
    is the working, json the document of `zolmet thevenin --json`."""

    def __init__(self, circuit, frequency, found):
        self.circuit = circuit
        self.frequency = frequency
        self.text = found.text
        self.json = _json.loads(found.json)
        j = self.json
        self.a, self.b = j["a"], j["b"]
        self.voltage = _value(j["open_circuit_voltage"])
        self.impedance = _value(j["impedance"])
        self.current = _value(j["short_circuit_current"])
        self.load = _value(j["max_power_load"])
        self.power = j["max_power"]
        self.phasors = j["phasors"]
        self.reasons = dict(j["reasons"])

    def __repr__(self):
        return f"<zolmet.Equivalent between {self.a} and {self.b}: V = {self.voltage!r}, Z = {self.impedance!r}>"


def _share(document):
    return Share({t: _value(v) for t, v in document["terminals"].items()},
                 {e: _value(v) for e, v in document["currents"].items()})


class Superposition:
    """Each source's share of the solution, the others set to 0:
    contributions maps a source's name to its Share, sum is their sum and
    solution the run's own (they agree to rounding). text is the working,
    json the document of `zolmet superpose --json`."""

    def __init__(self, circuit, frequency, found):
        self.circuit = circuit
        self.frequency = frequency
        self.text = found.text
        self.json = _json.loads(found.json)
        self.contributions = {c["source"]: _share(c) for c in self.json["contributions"]}
        self.sum = _share(self.json["sum"])
        self.solution = _share(self.json["solution"])

    def __repr__(self):
        return f"<zolmet.Superposition of {', '.join(self.contributions)}>"


class Result:
    """One DC or AC run of a circuit: the report, its message boxes, how far
    it got, and its results (the `--json` document and views of it). A run
    that ends early is a Result too, with complete False."""

    def __init__(self, circuit, run, frequency):
        self.circuit = circuit
        self.frequency = frequency  # None for a DC run
        self.report_bytes = run.report
        self.boxes = list(run.boxes)
        self.complete = run.outcome == 0
        self.stage = run.stage
        self.json = _json.loads(run.json)
        self._svg = None

    @property
    def report(self):
        """The report as text (see report_bytes for its exact bytes)."""
        return _zolmet.shown_text(self.report_bytes)

    @property
    def node_voltages(self):
        """Terminal name -> its voltage against ground (None where the run
        did not get it, or the terminal has no path to ground)."""
        circuit = self.json["circuit"] or {"terminals": []}
        return {t["name"]: _value(t["voltage"]) for t in circuit["terminals"]}

    @property
    def branch_currents(self):
        """Branch number (from 1, as in the report) -> its current along
        the branch's direction (None where the run did not get it)."""
        return {b["branch"]: _value(b["current"]) for b in self.json["branches"] or []}

    @property
    def elements(self):
        """Every element with its voltage, current and power."""
        circuit = self.json["circuit"] or {"elements": []}
        power = {p["element"]: _value(p["power"]) for p in (self.json["power"] or {"elements": []})["elements"]}
        return [ElementResult(e["name"], e["kind"], tuple(e["terminals"]), e["value"], e["line"],
                              _value(e["voltage"]), _value(e["current"]), power.get(e["name"]))
                for e in circuit["elements"]]

    @property
    def systems(self):
        """{"node": node_system, "mesh": mesh_system}."""
        return {"node": self.node_system, "mesh": self.mesh_system}

    @property
    def node_system(self):
        """The modified node system (a System), None where the run did
        not reach it."""
        return _system(self.json["systems"]["node"], self.frequency is not None)

    @property
    def mesh_system(self):
        """The mesh system (a System), None where the run did not reach it."""
        return _system(self.json["systems"]["mesh"], self.frequency is not None)

    @property
    def power(self):
        """The power balance (a PowerBalance), None where the run did not
        reach the branch currents; each element's power is in elements."""
        p = self.json["power"]
        if p is None:
            return None
        return PowerBalance(_value(p["delivered"]), _value(p["absorbed"]), _value(p["residual"]), p["phasors"])

    def explain(self, peak=False, *, wait=True):
        """The worked solution as `zolmet explain` writes it: each equation
        with the elements' names, with numbers and summed, the solutions,
        Kirchhoff's laws and the powers (AC phasors as rms values, or as
        amplitudes with peak). The run is made again for it."""
        ac = self.frequency is not None
        return _zolmet.explain(self.circuit.bytes, self.circuit.name, ac, self.frequency if ac else 0.0, bool(peak),
                               wait)

    def draw(self, symbols="iec", digits=3):
        """The circuit drawn with this run's results, as SVG text."""
        return self.circuit.draw(self, symbols=symbols, digits=digits)

    def _repr_svg_(self):
        if self._svg is None:
            self._svg = self.draw()
        return self._svg

    def __repr__(self):
        kind = "DC" if self.frequency is None else f"AC at {self.frequency:g} Hz"
        ended = "complete" if self.complete else f"ended after stage {self.stage}"
        return f"<zolmet.Result {kind} of {self.circuit.name}: {ended}, {len(self.boxes)} boxes>"


class Sweep:
    """A sweep's values: table is a NumPy structured array with the field
    "frequency" (hertz) and one complex field per probe, named as the probe
    ("v(3,2)"), NaN where a point's run ended early; the sweep indexes as
    its table (sweep["v(3,2)"], sweep[0]) and numpy.asarray(sweep) is the
    table. complete says for each point whether its run got through,
    warnings names those that did not (after the reader's warnings), and
    bode() draws the sweep."""

    def __init__(self, data):
        import numpy

        self.probes = list(data.labels)
        self.table = numpy.empty(len(data.freq), dtype=[("frequency", "f8")] + [(p, "c16") for p in self.probes])
        self.table["frequency"] = data.freq
        values = data.values
        for i, probe in enumerate(self.probes):
            self.table[probe] = values[:, i]
        self.complete = data.complete
        self.warnings = list(data.warnings)
        self._data = data

    def __getitem__(self, key):
        return self.table[key]

    def __len__(self):
        return len(self.table)

    def __iter__(self):
        return iter(self.table)

    def __array__(self, dtype=None):
        return self.table if dtype is None else self.table.astype(dtype)

    @property
    def dtype(self):
        return self.table.dtype

    def bode(self):
        """The Bode plot as SVG text: magnitude in dB above, phase in
        degrees below, as `zolmet sweep --svg` draws it."""
        return self._data.svg()

    def _repr_svg_(self):
        return self.bode()

    def __repr__(self):
        return f"<zolmet.Sweep of {', '.join(self.probes)}: {len(self)} points>"
