// The Python package's compiled part, zolmet._zolmet: the runs, the check,
// the drawing and the sweep of a description held in memory, through the
// same library functions the tool calls. The Python side (zolmet/) gives
// them their classes.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/model/kinds.h"
#include "analysis/model/reader.h"
#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "analysis/run/sweep.h"
#include "drawing/drawing.h"
#include "platform/c_locale.h"
#include "platform/message_box.h"
#include "plot/svg.h"
#include "results/check.h"
#include "results/equivalents_text.h"
#include "results/json_results.h"
#include "results/run_capture.h"
#include "results/sweep_table.h"
#include "results/text.h"
#include "results/working_text.h"
#include "sparse/sweep_solver.h"

namespace py = pybind11;

namespace zolmet {

namespace {

// The failures a caller may want to tell apart, each a Python class of its
// own below zolmet.Error.
struct read_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct busy_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct frequency_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct probe_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct sweep_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct terminal_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct working_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The reader refuses a description one byte past its bound, counting every
// byte but a byte-order mark's three: what lies beyond need not be copied
// or read, and the runs give the same outcome without it.
constexpr std::size_t description_bytes_taken = DESCRIPTION_BYTES_MAX + 4;

// The circuit tables are global and one run may work on them at a time;
// what a caller reads from them after the run (the JSON, the drawing, the
// probes) must come from that run, so the lock covers the whole call.
std::mutex tables_lock;

// One call on the tables, work(path) with the description's bytes in a
// scratch file at path (the library reads a description by its path). The
// GIL is released, so that other Python threads go on, and one that wants
// the tables waits for them here (with wait false it gets busy_error); the
// thread is in the C locale, for the result writers' numbers as well as
// the run's. work must not touch Python objects.
template <typename Work>
auto tables_work(const std::string& bytes, bool wait, Work work) {
    py::gil_scoped_release unlocked;
    std::unique_lock<std::mutex> lock(tables_lock, std::defer_lock);
    if (wait) lock.lock();
    else if (!lock.try_lock()) throw busy_error("another analysis is running; this one is not started");
    c_locale_scope c_locale;
    scratch_file circuit(bytes.size() > description_bytes_taken ? bytes.substr(0, description_bytes_taken) : bytes);
    if (!circuit.written()) throw read_error("cannot write a scratch copy of the description");
    return work(circuit.path());
}

const char* const stage_names[] = {"none", "read", "topology", "node_analysis", "mesh_analysis", "laws"};

// Text as a person should see it, as the message boxes show it on a
// terminal: UTF-8 as it is, other bytes read as Windows-1253.
std::string shown_text(const std::string& bytes) {
    return utf8_valid(bytes) ? bytes : box_text_for_display(bytes.c_str());
}

void freq_check(bool ac, double freq) {
    if (ac && !(std::isfinite(freq) && freq >= 0))
        throw frequency_error("the frequency must be a finite number of hertz, 0 or more");
}

struct run_result {
    int outcome;
    std::string stage;
    py::bytes report;
    std::vector<std::string> boxes;
    std::string json;
};

// A DC run (ac false) or an AC run at freq; the JSON's "file" is name.
run_result run_circuit(const std::string& bytes, const std::string& name, bool ac, double freq, bool wait) {
    freq_check(ac, freq);
    std::string json, stage;
    scratch_run run = tables_work(bytes, wait, [&](const char* path) {
        scratch_run run = run_to_scratch(path, ac, freq, false);
        run_facts facts{path, ac, freq, run.outcome, run.boxes};
        facts.file = name.c_str();
        json = results_json(facts);
        stage = stage_names[last_run_stage()];
        return run;
    });
    run_result result{run.outcome, stage, py::bytes(run.report), {}, json};
    for (const captured_box& box : run.boxes) result.boxes.push_back(shown_text(box.text));
    return result;
}

// The working of a DC run (ac false) or an AC run at freq, as `zolmet
// explain` writes it, with its name in the heading.
std::string explain_circuit(const std::string& bytes, const std::string& name, bool ac, double freq, bool peak,
                            bool wait) {
    freq_check(ac, freq);
    return tables_work(bytes, wait, [&](const char* path) {
        run_to_scratch(path, ac, freq, false);
        return explain_text(name.c_str(), working_of_last_run(peak), freq);
    });
}

// What thevenin and superpose give: the working as text and as JSON.
struct equivalents_result {
    std::string text, json;
};

// A run for thevenin or superpose, and work(w) on its working, which
// reached the node voltages (else working_error, with the run's problem).
template <typename Work>
equivalents_result working_run(const std::string& bytes, bool ac, double freq, bool peak, bool wait, Work work) {
    freq_check(ac, freq);
    return tables_work(bytes, wait, [&](const char* path) {
        scratch_run run = run_to_scratch(path, ac, freq, false);
        if (last_run_stage() < STAGE_NODE_ANALYSIS) {
            std::string problem = run.boxes.empty() ? "" : " (" + shown_text(run.boxes.back().body()) + ")";
            throw working_error("the run ended before the node voltages" + problem + ": nothing to work out");
        }
        return work(working_of_last_run(peak));
    });
}

// The terminal of the run's tables named name, which has a node (the
// description's name for the message).
int terminal_of(const std::string& name, const std::string& circuit) {
    probe found = {PROBE_ELEMENT_VOLTAGE, -1};
    probe_lookup lookup = probe_find(name.c_str(), false, &found);
    if (found.kind != PROBE_TERMINAL_VOLTAGE || lookup == PROBE_UNKNOWN || lookup == PROBE_AMBIGUOUS)
        throw terminal_error(shown(circuit) + " has no terminal " + shown(name));
    if (lookup == PROBE_NO_NODE) throw working_error("terminal " + shown(name) + " has no path to ground");
    return found.target;
}

// The Thevenin and Norton equivalents between the terminals a and b.
equivalents_result thevenin_circuit(const std::string& bytes, const std::string& name, const std::string& a,
                                    const std::string& b, bool ac, double freq, bool peak, bool wait) {
    if (a == b) throw terminal_error("A and B are the same terminal " + shown(a));
    return working_run(bytes, ac, freq, peak, wait, [&](const working& w) {
        int ta = terminal_of(a, name), tb = terminal_of(b, name);
        if (term_node[ta] == term_node[tb])
            throw working_error("A and B are on one node (node " + std::to_string(term_node[ta]) +
                                "): between them is a short");
        equivalent q;
        if (!equivalent_of(w.node, term_node[ta], term_node[tb], w.ac, w.power.peak, &q))
            throw working_error("the node system cannot be solved: no equivalent");
        return equivalents_result{thevenin_text(name.c_str(), w, q, ta, tb, freq), thevenin_json(w, q, ta, tb)};
    });
}

// Each source's share of the solution.
equivalents_result superpose_circuit(const std::string& bytes, const std::string& name, bool ac, double freq,
                                     bool wait) {
    return working_run(bytes, ac, freq, false, wait, [&](const working& w) {
        std::vector<contribution> shares = contributions_of(w);
        return equivalents_result{superpose_text(name.c_str(), w, shares, freq), superpose_json(w, shares)};
    });
}

// The description read and not analysed, as `zolmet draw` reads it: its
// JSON document (the circuit as read, the reader's boxes).
std::string read_circuit(const std::string& bytes, const std::string& name) {
    return tables_work(bytes, true, [&](const char* path) {
        run_facts facts{path, false, 0, RUN_ENDED, {}};
        {
            box_collection boxes(false);
            facts.outcome = circuit_read(path);
            facts.boxes = boxes.boxes();
        }
        facts.file = name.c_str();
        return results_json(facts);
    });
}

// The picture: the circuit as read (results false), or with the results of
// a DC run, or an AC run at freq.
std::string draw_circuit(const std::string& bytes, const std::string& name, bool results, bool ac, double freq,
                 bool ansi, int digits, bool wait) {
    freq_check(ac, freq);
    if (digits < 1 || digits > 15) throw std::invalid_argument("digits must be a whole number from 1 to 15");
    std::string legend = std::filesystem::path(name).filename().string();
    drawing_options options;
    options.circuit_name = legend.c_str();
    options.results = results;
    options.freq = freq;
    options.ansi = ansi;
    options.digits = digits;
    return tables_work(bytes, wait, [&](const char* path) {
        if (results) {
            run_to_scratch(path, ac, freq, false);
        } else {
            box_collection boxes(false);
            circuit_read(path);
        }
        return drawing_svg(options);
    });
}

using finding = std::tuple<py::object, py::object, std::string, py::object, std::string, std::string>;

// The element a finding's line describes: its first token as written, when
// that starts with a kind letter (a comment or a refused line has none);
// None for the description as a whole. The studio's findings name it alike.
py::object line_element(const std::string& bytes, int line) {
    if (line <= 0) return py::none();
    std::size_t start = 0;
    for (int n = 1; n < line && start != std::string::npos; ++n) {
        start = bytes.find('\n', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return py::none();
    if (line == 1 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    start = bytes.find_first_not_of(" \t", start);
    if (start == std::string::npos || bytes[start] == '\n' || !kind_of(bytes[start])) return py::none();
    std::size_t end = bytes.find_first_of(" \t\r\n", start);
    return py::str(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

// The findings of `zolmet check`: line and column (None for the file as a
// whole), severity, the element of its line, message, code.
std::vector<finding> check_circuit(const std::string& bytes, bool ac, double freq, bool wait) {
    freq_check(ac, freq);
    std::vector<diagnostic> found =
        tables_work(bytes, wait, [&](const char* path) { return circuit_check(path, ac, freq); });
    std::vector<finding> list;
    for (const diagnostic& d : found) {
        py::object line = d.line > 0 ? py::object(py::int_(d.line)) : py::object(py::none());
        py::object column = d.line > 0 ? py::object(py::int_(d.column)) : py::object(py::none());
        list.emplace_back(line, column, d.error ? "error" : "warning", line_element(bytes, d.line), d.message, d.code);
    }
    return list;
}

// A sweep's values and its plot, kept for the Python side's array and Bode
// plot (which needs no tables, only the plot's input).
struct sweep_data {
    std::vector<std::string> labels;
    std::vector<double> freq;
    std::vector<std::complex<double>> values;  // point by point, probe by probe; NaN where unknown
    std::vector<bool> complete;                // of each point
    std::vector<std::string> warnings;
    bode_input plot;

    std::string svg() const {
        c_locale_scope c_locale;
        return bode_svg(bode_plot(plot));
    }
};

sweep_data sweep_circuit(const std::string& bytes, const std::string& name, double from, double to, long points,
                 bool log, const std::vector<std::string>& probe_texts, bool exact, bool wait) {
    std::string range = sweep_range_problem(from, to, points, log);
    if (!range.empty()) throw frequency_error(range);
    if (probe_texts.empty()) throw probe_error("no probe: give v(x,y), v(NAME) or i(NAME)");
    if (probe_texts.size() > SWEEP_PROBES_MAX)
        throw probe_error("at most " + std::to_string(SWEEP_PROBES_MAX) + " probes");
    std::vector<sweep_probe> probes;
    for (const std::string& text : probe_texts) {
        sweep_probe p;
        if (!sweep_probe_parse(text.c_str(), &p))
            throw probe_error("a probe is v(x,y), v(NAME) or i(NAME), not " + text);
        probes.push_back(p);
    }
    return tables_work(bytes, wait, [&](const char* path) {
        sweep_data data;
        {
            // The reader's warnings come first; a circuit that cannot be
            // prepared (short circuits, a refused table) has no sweep.
            box_collection boxes(false);
            bool ready = AC_prepare_circuit(path) == RUN_COMPLETE;
            for (const captured_box& box : boxes.boxes()) data.warnings.push_back(shown_text(box.text));
            if (!ready) {
                std::string text = "the circuit cannot be swept:";
                for (const std::string& box : data.warnings) text += " " + box;
                // Short circuits end the run with their listing and no box.
                if (data.warnings.empty() && last_run_stage() == STAGE_READ) text += " it has short circuits";
                throw sweep_error(text);
            }
        }
        std::string problem;
        if (sweep_probes_find(&probes, name.c_str(), &problem) != PROBE_FOUND) throw probe_error(problem);
        for (const sweep_probe& p : probes) data.labels.push_back(p.label);
        data.freq = sweep_frequencies(from, to, static_cast<int>(points), log);
        data.plot = sweep_plot_start(name.c_str(), data.freq, log, probes);
        // The tool's solver, or with exact the AC report's own for each point.
        sweep_solver solver;
        if (!exact) solver.plan(data.freq);
        for (double f : data.freq) {
            sweep_point point = exact ? sweep_point_solve(probes, f)
                                      : sweep_point_solve(probes, f, [&](double at) { return solver.solve(at); },
                                                          [&] { return solver.laws_finite(); });
            sweep_plot_add(&data.plot, point);
            for (const sweep_value& v : point.values)
                data.values.emplace_back(v.known ? v.re : NAN, v.known ? v.im : NAN);
            data.complete.push_back(point.reached == STAGE_MESH_ANALYSIS);
            if (point.reached != STAGE_MESH_ANALYSIS) data.warnings.push_back(sweep_point_warning(probes, point));
        }
        return data;
    });
}

}  // namespace

}  // namespace zolmet

PYBIND11_MODULE(_zolmet, m) {
    using namespace zolmet;
    m.doc() = "The compiled part of the zolmet package: use the classes of zolmet.";

    static py::exception<std::runtime_error> error(m, "Error", PyExc_Exception);
    py::register_exception<read_error>(m, "ReadError", error.ptr());
    py::register_exception<busy_error>(m, "BusyError", error.ptr());
    py::register_exception<frequency_error>(m, "FrequencyError", error.ptr());
    py::register_exception<probe_error>(m, "ProbeError", error.ptr());
    py::register_exception<sweep_error>(m, "SweepError", error.ptr());
    py::register_exception<terminal_error>(m, "TerminalError", error.ptr());
    py::register_exception<working_error>(m, "WorkingError", error.ptr());

    py::class_<run_result>(m, "RunResult")
        .def_readonly("outcome", &run_result::outcome)
        .def_readonly("stage", &run_result::stage)
        .def_readonly("report", &run_result::report)
        .def_readonly("boxes", &run_result::boxes)
        .def_readonly("json", &run_result::json);

    py::class_<equivalents_result>(m, "EquivalentsResult")
        .def_readonly("text", &equivalents_result::text)
        .def_readonly("json", &equivalents_result::json);

    py::class_<sweep_data>(m, "SweepData")
        .def_readonly("labels", &sweep_data::labels)
        .def_readonly("warnings", &sweep_data::warnings)
        .def_property_readonly("freq", [](const sweep_data& d) { return py::array_t<double>(d.freq.size(), d.freq.data()); })
        .def_property_readonly("values",
                               [](const sweep_data& d) {
                                   py::ssize_t n = d.freq.size(), p = d.labels.size();
                                   return py::array_t<std::complex<double>>({n, p}, d.values.data());
                               })
        .def_property_readonly("complete",
                               [](const sweep_data& d) {
                                   py::array_t<bool> a(d.complete.size());
                                   for (std::size_t k = 0; k < d.complete.size(); k++) a.mutable_at(k) = d.complete[k];
                                   return a;
                               })
        .def("svg", &sweep_data::svg);

    m.def("run", &run_circuit, py::arg("bytes"), py::arg("name"), py::arg("ac"), py::arg("freq"), py::arg("wait"));
    m.def("explain", &explain_circuit, py::arg("bytes"), py::arg("name"), py::arg("ac"), py::arg("freq"),
          py::arg("peak"), py::arg("wait"));
    m.def("thevenin", &thevenin_circuit, py::arg("bytes"), py::arg("name"), py::arg("a"), py::arg("b"), py::arg("ac"),
          py::arg("freq"), py::arg("peak"), py::arg("wait"));
    m.def("superpose", &superpose_circuit, py::arg("bytes"), py::arg("name"), py::arg("ac"), py::arg("freq"),
          py::arg("wait"));
    m.def("read", &read_circuit, py::arg("bytes"), py::arg("name"));
    m.def("draw", &draw_circuit, py::arg("bytes"), py::arg("name"), py::arg("results"), py::arg("ac"), py::arg("freq"),
          py::arg("ansi"), py::arg("digits"), py::arg("wait"));
    m.def("check", &check_circuit, py::arg("bytes"), py::arg("ac"), py::arg("freq"), py::arg("wait"));
    m.def("sweep", &sweep_circuit, py::arg("bytes"), py::arg("name"), py::arg("start"), py::arg("stop"), py::arg("points"),
          py::arg("log"), py::arg("probes"), py::arg("exact"), py::arg("wait"));
    m.attr("DESCRIPTION_BYTES_TAKEN") = description_bytes_taken;
    m.def("shown_text", [](const py::bytes& bytes) { return shown_text(bytes); });
}
