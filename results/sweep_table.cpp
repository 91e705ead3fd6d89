// The sweep's probes, points and plot input, shared by its callers.

#include "results/sweep_table.h"

#include <cmath>
#include <cstring>

#include "platform/message_box.h"
#include "results/quantities.h"
#include "results/run_capture.h"
#include "results/text.h"

namespace zolmet {

std::string sweep_range_problem(double from, double to, long points, bool log) {
    // The negated comparisons here and for TO also refuse a NaN, which a plain "from <= 0" would
    // let through.
    if (log && !(from > 0)) return "FROM must be above 0 for a logarithmic sweep (--lin for a linear one)";
    if (from < 0) return "FROM must not be negative";
    if (!(to > from)) return "TO must be above FROM";
    if (points < 2 || points > SWEEP_POINTS_MAX)
        return "POINTS must be a whole number from 2 to " + std::to_string(SWEEP_POINTS_MAX);
    return "";
}

bool sweep_probe_parse(const char* text, sweep_probe* p) {
    std::size_t n = std::strlen(text);
    // The shortest probe is "v(a)", four characters. The name is what remains without the letter
    // and the two parentheses: "v(3,2)" has six characters and a name of three, "3,2".
    if (n < 4 || text[1] != '(' || text[n - 1] != ')') return false;
    // Setting bit 0x20 turns 'V' (0x56) into 'v' (0x76) and leaves a lower-case letter as it is.
    char letter = text[0] | 0x20;
    if (letter != 'v' && letter != 'i') return false;
    p->name.assign(text + 2, n - 3);
    p->current = letter == 'i';
    p->label = std::string(1, letter) + "(" + p->name + ")";
    // By now *p is filled in even when the result is false, so a caller must go by the result.
    return p->name.find_first_of("() \t") == std::string::npos;
}

probe_lookup sweep_probes_find(std::vector<sweep_probe>* probes, const char* circuit, std::string* problem) {
    for (sweep_probe& p : *probes) {
        probe_lookup found = probe_find(p.name.c_str(), p.current, &p.found);
        switch (found) {
        // Goes on to the next probe; the other cases leave the switch and return at once, so the
        // probes after the first failure are not looked up. *problem is written only on failure.
        case PROBE_FOUND: continue;
        case PROBE_UNKNOWN:
            *problem = std::string(circuit) + " has no " + (p.current ? "element" : "terminal or element") + " " +
                       p.name + " (probe " + p.label + ")";
            break;
        case PROBE_AMBIGUOUS: *problem = "several elements are named " + p.name + " (probe " + p.label + ")"; break;
        case PROBE_NO_NODE:
            *problem = p.label + " has no voltage: " +
                       (p.found.kind == PROBE_TERMINAL_VOLTAGE ? "the terminal" : "a terminal of the element") +
                       " has no path to ground";
            break;
        }
        return found;
    }
    return PROBE_FOUND;
}

namespace {

sweep_value value_of(phasor v) {
    polar p = polar_of(v.Re, v.Im);
    // A magnitude of 0.1 gives -20 dB, and 0 gives -inf, as log10(0) does. The phase of a zero
    // value is set to 0 rather than taken from polar_of.
    return {true, v.Re, v.Im, p.magnitude, 20 * std::log10(p.magnitude), p.magnitude == 0 ? 0 : p.phase};
}

}  // namespace

sweep_point sweep_point_solve(const std::vector<sweep_probe>& probes, double freq,
                              const std::function<run_stage(double)>& solve,
                              const std::function<bool()>& laws_finite) {
    sweep_point point{freq, STAGE_NONE, {}, {}};
    // Must exist before solve runs, to collect its boxes, and live until the problem text has been
    // taken from them below.
    box_collection boxes(false);
    point.reached = solve(freq);
    // An AC run at freq ends where its voltage laws overflow: a gap here too.
    bool laws_fail = point.reached == STAGE_MESH_ANALYSIS && !laws_finite();
    // Lowering the stage makes the point count as ended early, so that it gets a problem text
    // below. The laws are checked only after a run that reached the last stage.
    if (laws_fail) point.reached = STAGE_NODE_ANALYSIS;
    for (const sweep_probe& p : probes) {
        phasor v;
        bool known = !laws_fail && probe_value(p.found, point.reached, &v);
        // A probe without a value still gets an entry, with known false, because the warning, the
        // plot and the CSV row match values to probes by position.
        point.values.push_back(known ? value_of(v) : sweep_value{});
    }
    if (point.reached != STAGE_MESH_ANALYSIS)
        point.problem = boxes.boxes().empty() ? "the run ended early" : boxes.boxes().back().body();
    return point;
}

std::string sweep_point_warning(const std::vector<sweep_probe>& probes, const sweep_point& point) {
    std::string missing;
    // Needs a point solved with these same probes, since values are looked up by the probe's
    // index.
    for (std::size_t i = 0; i < probes.size(); i++)
        if (!point.values[i].known) missing += (missing.empty() ? "" : ", ") + probes[i].label;
    return "at " + number_text(point.freq) + " Hz the run ended early (" + point.problem + "); " +
           (missing.empty() ? "every probe has its value" : "no value for " + missing);
}

namespace {

std::string db_title(const std::vector<sweep_probe>& probes) {
    bool volts = false, amperes = false;
    // The conditional picks which of the two flags is set; a sweep with both kinds of probe names
    // both references in its title.
    for (const sweep_probe& p : probes) (p.current ? amperes : volts) = true;
    return std::string("Magnitude (dB re ") + (volts && amperes ? "1 V, 1 A" : volts ? "1 V" : "1 A") + ")";
}

std::string plot_title(const char* circuit, const std::vector<double>& freq) {
    std::string name = circuit;
    std::size_t slash = name.find_last_of('/');
    // Only the last part of the path is shown: "nets/rc.txt" becomes "rc.txt". The range below
    // reads the first and last frequency, so freq must not be empty.
    if (slash != std::string::npos) name.erase(0, slash + 1);
    return shown(name) + ": AC sweep, " + frequency_text(freq.front(), "Hz") + " to " +
           frequency_text(freq.back(), "Hz");
}

}  // namespace

bode_input sweep_plot_start(const char* circuit, const std::vector<double>& freq, bool log,
                            const std::vector<sweep_probe>& probes) {
    bode_input plot{plot_title(circuit, freq), db_title(probes), freq, log, {}};
    // The file's and the elements' names are bytes of the user's; the plot
    // shows them as the messages do, control characters escaped.
    for (const sweep_probe& p : probes) plot.series.push_back({shown(p.label), {}, {}});
    return plot;
}

void sweep_plot_add(bode_input* plot, const sweep_point& point) {
    for (std::size_t i = 0; i < point.values.size(); i++) {
        const sweep_value& v = point.values[i];
        // A missing value is appended as NaN instead of being skipped, so each series stays in
        // step with the frequencies. A zero value keeps its -inf dB but has no phase to plot.
        plot->series[i].db.push_back(v.known ? v.db : NAN);
        plot->series[i].phase.push_back(v.known && v.magnitude > 0 ? v.phase : NAN);
    }
}

namespace {

const char* unit_of(const sweep_probe& arg) { return arg.current ? "A" : "V"; }

}  // namespace

std::string sweep_csv_header(const std::vector<sweep_probe>& probes) {
    std::string line = "frequency (Hz)";
    for (const sweep_probe& arg : probes) {
        std::string u = unit_of(arg);
        for (std::string column : {" re (" + u + ")", " im (" + u + ")", " magnitude (" + u + ")",
                                   std::string(" magnitude (dB)"), std::string(" phase (deg)")})
            line += "," + csv_field(arg.label + column);
    }
    return line + "\n";
}

std::string sweep_csv_row(const sweep_point& point) {
    std::string row = number_text(point.freq);
    for (const sweep_value& r : point.values) {
        if (!r.known) {
            // Each cell is preceded by its comma, so five commas are five empty cells and the row
            // keeps its width: with two probes, 11 cells whether or not they are known.
            row += ",,,,,";
            continue;
        }
        for (double v : {r.re, r.im, r.magnitude, r.db, r.phase}) row += "," + number_text(v);
    }
    return row + "\n";
}

}  // namespace zolmet
