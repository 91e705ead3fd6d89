// The studio's entry points into the analysis compiled to WebAssembly: one
// DC or AC run of a description in the module's memory file system, its
// drawing, its working (also of the run just made), or its check, with
// every message box handed to the page as it is shown.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "analysis/model/kinds.h"
#include "analysis/model/places.h"
#include "analysis/model/reader.h"
#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "analysis/run/sweep.h"
#include "drawing/drawing.h"
#include "platform/message_box.h"
#include "plot/svg.h"
#include "results/check.h"
#include "results/sweep_table.h"
#include "sparse/sweep_solver.h"
#include "results/equivalents_text.h"
#include "results/working_parts.h"

namespace {

// The page collects the boxes of the run in progress (zolmet-api.js sets
// Module.onBox before each run), each with its problem's code and element.
EM_JS(void, box_to_page, (const char* text, const char* title, const char* code, const char* element), {
    if (Module["onBox"])
        Module["onBox"](UTF8ToString(text), UTF8ToString(title), UTF8ToString(code), UTF8ToString(element));
});

// Box texts reach the page as UTF-8, the Greek code page texts converted;
// the element by the name the description gives it ("" for none).
void present_to_page(const void*, const char* text, const char* title, unsigned) {
    zolmet::problem_tag tag = zolmet::shown_problem();
    const char* element = tag.element >= 0 ? zolmet::elem_written_name(tag.element) : "";
    box_to_page(zolmet::box_text_for_display(text).c_str(), zolmet::box_text_for_display(title).c_str(),
                zolmet::problem_name(tag.code), zolmet::box_text_for_display(element).c_str());
}

// The drawing of the circuit just read or run (mode 0) or with its results
// (1 DC, 2 AC at freq), written to file_out; false when it could not be.
bool drawing_to_file(const char* file_out, int mode, double freq, const char* name, int columns, int rows) {
    zolmet::drawing_options options;
    options.circuit_name = name;
    options.results = mode != 0;
    options.freq = freq;
    options.columns = columns;
    options.rows = rows;
    FILE* fp = std::fopen(file_out, "w");
    if (fp == nullptr) return false;
    int failed = zolmet::drawing_write(fp, options);
    return std::fclose(fp) == 0 && !failed;
}

}  // namespace

// Each run reads the description file_in and writes the report file
// file_out; it returns 0 when the report is complete, 1 when the run ended
// early.
extern "C" EMSCRIPTEN_KEEPALIVE int zolmet_dc(const char* file_in, const char* file_out) {
    zolmet::set_box_presenter(present_to_page);
    return zolmet::DC_analyze_circuit(file_in, file_out);
}

extern "C" EMSCRIPTEN_KEEPALIVE int zolmet_ac(const char* file_in, const char* file_out,
                                              double freq) {
    zolmet::set_box_presenter(present_to_page);
    return zolmet::AC_analyze_circuit(file_in, file_out, freq);
}

// The drawing of a description: the circuit as read (mode 0), or with the
// results of a DC run (1) or an AC run at freq (2), whose report goes to
// the scratch file report_file. name is the legend's file name; columns
// and rows the smallest grid to show. Writes the SVG to file_out; returns
// the run's status (0 complete, 1 ended early), or 1 when the picture could
// not be written.
extern "C" EMSCRIPTEN_KEEPALIVE int zolmet_draw(const char* file_in, const char* file_out,
                                                const char* report_file, int mode, double freq,
                                                const char* name, int columns, int rows) {
    zolmet::set_box_presenter(present_to_page);
    int status = mode == 0   ? zolmet::circuit_read(file_in)
                 : mode == 1 ? zolmet::DC_analyze_circuit(file_in, report_file)
                             : zolmet::AC_analyze_circuit(file_in, report_file, freq);
    return drawing_to_file(file_out, mode, freq, name, columns, rows) ? status : 1;
}

// The findings of zolmet check on file_in, for a DC run (ac 0) or an AC run
// at freq, written to file_out as the tool's JSON array; returns 0, or 1
// when the array could not be written.
extern "C" EMSCRIPTEN_KEEPALIVE int zolmet_check(const char* file_in, const char* file_out, int ac,
                                                 double freq) {
    zolmet::set_box_presenter(present_to_page);
    std::string found = zolmet::diagnostics_json(file_in, zolmet::circuit_check(file_in, ac != 0, freq));
    FILE* fp = std::fopen(file_out, "w");
    if (fp == nullptr) return 1;
    bool written = std::fwrite(found.data(), 1, found.size(), fp) == found.size();
    return (std::fclose(fp) != 0 || !written) ? 1 : 0;
}

// The reader's reading of file_in (as an AC run reads it), written to
// file_out as JSON: each piece of a line that holds tokens, in the file's
// order, with its line, its column, its first token, the element stored
// from it (its name as written; null for none) and whether the reader
// refused it; and each stored element with its line, its terminals and its
// value text (null without one); both empty when the reading failed (a
// file that cannot be read, tables too small). Returns 0, or 1 when the file could not
// be written.
extern "C" EMSCRIPTEN_KEEPALIVE int zolmet_read(const char* file_in, const char* file_out) {
    zolmet::set_box_presenter(present_to_page);
    nlohmann::json pieces = nlohmann::json::array(), elements = nlohmann::json::array();
    zolmet::circuit_read(file_in);
    if (zolmet::last_run_stage() >= zolmet::STAGE_READ) {
        for (const zolmet::piece_place& p : zolmet::piece_places)
            pieces.push_back({{"line", p.line},
                              {"column", p.column},
                              {"first", p.token(0)},
                              {"element", p.elem < 0 ? nlohmann::json(nullptr)
                                                     : nlohmann::json(zolmet::elem_written_name(p.elem))},
                              {"refused", p.refusal != zolmet::PROBLEM_NONE}});
        for (int e = 0; e < zolmet::elem_n; e++) {
            bool grounded = zolmet::rules_of(zolmet::elem_kind(e)).terminals == 1;
            nlohmann::json terminals = {zolmet::term_xy[zolmet::elem_terms[0][e]]};
            if (!grounded) terminals.push_back(zolmet::term_xy[zolmet::elem_terms[1][e]]);
            elements.push_back({{"name", zolmet::elem_written_name(e)},
                                {"line", zolmet::piece_places[zolmet::elem_piece[e]].line},
                                {"terminals", terminals},
                                {"value", zolmet::elem_has_value(e) ? nlohmann::json(zolmet::elem_value[e])
                                                                     : nlohmann::json(nullptr)}});
        }
    }
    std::string text = nlohmann::json{{"pieces", pieces}, {"elements", elements}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    FILE* fp = std::fopen(file_out, "w");
    if (fp == nullptr) return 1;
    bool written = std::fwrite(text.data(), 1, text.size(), fp) == text.size();
    return (std::fclose(fp) != 0 || !written) ? 1 : 0;
}

namespace {

bool text_write(const char* path, const std::string& text) {
    FILE* fp = std::fopen(path, "w");
    if (fp == nullptr) return false;
    bool written = std::fwrite(text.data(), 1, text.size(), fp) == text.size();
    return std::fclose(fp) == 0 && written;
}

// The equivalent between the terminals named a and b of the run just made,
// as thevenin_json gives it, or { "error": why } (the tool's messages).
nlohmann::ordered_json thevenin_of(const zolmet::working& w, const char* a, const char* b) {
    int ta = -1, tb = -1;
    zolmet::equivalent q;
    std::string why;
    if (zolmet::equivalent_between(w, "the circuit", a, b, &ta, &tb, &q, &why) != zolmet::EQUIVALENT_FOUND)
        return {{"error", why}};
    return nlohmann::ordered_json::parse(zolmet::thevenin_json(w, q, ta, tb));
}

// The working of the run just made (whose status it was) as JSON: { "status",
// "ac", "stage", "systems", "power" } as --json gives them, "superpose" as
// zolmet superpose --json (null before the node voltages), and "thevenin"
// between the terminals a and b as zolmet thevenin --json, or { "error" }
// (null when a is empty).
std::string working_text(int status, const char* a, const char* b) {
    using nlohmann::ordered_json;
    zolmet::working w = zolmet::working_of_last_run(false);
    bool solved = w.stage >= zolmet::STAGE_NODE_ANALYSIS;
    ordered_json out = {{"status", status},
                        {"ac", w.ac},
                        {"stage", w.stage},
                        {"systems", zolmet::systems_json(w)},
                        {"power", zolmet::power_json(w)},
                        {"superpose", solved ? ordered_json::parse(zolmet::superpose_json(w, zolmet::contributions_of(w)))
                                             : ordered_json(nullptr)},
                        {"thevenin", a[0] == '\0' ? ordered_json(nullptr)
                                     : solved    ? thevenin_of(w, a, b)
                                                 : ordered_json{{"error", "the run ended before the node voltages"}}}};
    return out.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace

// The sweep of zolmet sweep on file_in: points frequencies from `from` to
// `to` hertz (log spacing unless lin), following the probes (one a line in
// probes), by the tool's solver; name is the plot's file name. Writes the
// CSV table to csv_out, the Bode plot's SVG to svg_out and the warnings
// of the points that ended early, one a line, to warnings_out. Returns 0
// when every point is complete, 1 when some ended early, and 2 when the
// sweep was refused, its problem (one line, as the tool names it) then in
// warnings_out.
extern "C" EMSCRIPTEN_KEEPALIVE int zolmet_sweep(const char* file_in, const char* csv_out, const char* svg_out,
                                                 const char* warnings_out, double from, double to, int points,
                                                 int lin, const char* probes, const char* name) {
    zolmet::set_box_presenter(present_to_page);
    auto refused = [&](const std::string& problem) {
        text_write(warnings_out, problem + "\n");
        return 2;
    };
    std::string range = zolmet::sweep_range_problem(from, to, points, lin == 0);
    if (!range.empty()) return refused(range);
    std::vector<zolmet::sweep_probe> wanted;
    std::string list = probes;
    for (std::size_t at = 0; at < list.size();) {
        std::size_t end = list.find('\n', at);
        if (end == std::string::npos) end = list.size();
        std::string text = list.substr(at, end - at);
        at = end + 1;
        if (text.empty()) continue;
        zolmet::sweep_probe p;
        if (!zolmet::sweep_probe_parse(text.c_str(), &p))
            return refused("a probe is v(x,y), v(NAME) or i(NAME), not " + text);
        wanted.push_back(p);
    }
    if (wanted.empty()) return refused("a probe names what to follow: v(x,y), v(NAME) or i(NAME)");
    if (wanted.size() > zolmet::SWEEP_PROBES_MAX)
        return refused("at most " + std::to_string(zolmet::SWEEP_PROBES_MAX) + " probes");
    if (zolmet::AC_prepare_circuit(file_in) != zolmet::RUN_COMPLETE)
        return refused("the circuit cannot be analysed: its run ends before the node analysis");
    std::string problem;
    if (zolmet::sweep_probes_find(&wanted, name, &problem) != zolmet::PROBE_FOUND) return refused(problem);

    std::vector<double> freq = zolmet::sweep_frequencies(from, to, points, lin == 0);
    zolmet::bode_input plot = zolmet::sweep_plot_start(name, freq, lin == 0, wanted);
    std::string csv = zolmet::sweep_csv_header(wanted), warnings;
    zolmet::sweep_solver solver;
    bool ended_early = false;
    for (double f : freq) {
        zolmet::sweep_point point =
            zolmet::sweep_point_solve(wanted, f, [&](double at) { return solver.solve(at); },
                                      [&] { return solver.laws_finite(); });
        zolmet::sweep_plot_add(&plot, point);
        csv += zolmet::sweep_csv_row(point);
        if (point.reached != zolmet::STAGE_MESH_ANALYSIS) {
            ended_early = true;
            warnings += zolmet::sweep_point_warning(wanted, point) + "\n";
        }
    }
    bool written = text_write(csv_out, csv) && text_write(svg_out, zolmet::bode_svg(zolmet::bode_plot(plot))) &&
                   text_write(warnings_out, warnings);
    return written && !ended_early ? 0 : 1;
}

// The working of a DC run (mode 1) or an AC run at freq (mode 2) of
// file_in, its report in the scratch file report_file, written to file_out
// as working_text gives it. Returns the run's status (0 complete, 1 ended
// early), or 1 when the file could not be written.
extern "C" EMSCRIPTEN_KEEPALIVE int zolmet_working(const char* file_in, const char* file_out, const char* report_file,
                                                   int mode, double freq, const char* a, const char* b) {
    zolmet::set_box_presenter(present_to_page);
    int status = mode == 1 ? zolmet::DC_analyze_circuit(file_in, report_file)
                           : zolmet::AC_analyze_circuit(file_in, report_file, freq);
    return text_write(file_out, working_text(status, a, b)) ? status : 1;
}

// The working of the run just made (whose status it was), from the tables
// that run left, written to file_out as zolmet_working writes it without an
// equivalent: so a click on Run analyses once, for its report, its drawing
// and its working. Returns status, or 1 when the file could not be written.
extern "C" EMSCRIPTEN_KEEPALIVE int zolmet_last_working(const char* file_out, int status) {
    zolmet::set_box_presenter(present_to_page);
    return text_write(file_out, working_text(status, "", "")) ? status : 1;
}

// The reader's rules as JSON, for the page to hold its own model to: each
// element kind of the table with its letter, title, unit, terminals, whether
// a DC and an AC run read its value and whether it is a meter, and the
// longest name, meter name, terminal name and value text the reader stores.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zolmet_rules() {
    static std::string text;
    if (text.empty()) {
        nlohmann::json kinds = nlohmann::json::array();
        for (const zolmet::kind_rules& k : zolmet::KINDS)
            kinds.push_back({{"letter", std::string(1, k.letter)},
                             {"title", k.title},
                             {"unit", k.unit},
                             {"terminals", k.terminals},
                             {"value", {k.valued[zolmet::ANAL_DC], k.valued[zolmet::ANAL_AC]}},
                             {"meter", k.meter}});
        text = nlohmann::json{{"kinds", kinds},
                              {"name_max", zolmet::ELEM_NAME - 1},
                              {"meter_name_max", zolmet::ELEM_NAME - 1 - zolmet::METER_PREFIX},
                              {"terminal_max", zolmet::TERM_NAME - 1},
                              {"value_max", zolmet::ELEM_VALUE - 1}}
                   .dump();
    }
    return text.c_str();
}
