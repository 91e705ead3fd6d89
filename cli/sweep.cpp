// `zolmet sweep`: the AC run at many frequencies, the probes' values written
// as a CSV table and drawn as a Bode plot.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/run/analyze.h"
#include "analysis/run/sweep.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "cli/streams.h"
#include "plot/bode.h"
#include "plot/svg.h"
#include "results/quantities.h"
#include "results/run_capture.h"
#include "results/text.h"

namespace zolmet {

namespace {

const std::vector<option_spec> sweep_options = {
    {"--probe", "WHAT...",
     "what to follow (at most 20; --probe may be\n"
     "given more than once, or be followed by\n"
     "several):\n"
     "  v(x,y)   the voltage of terminal x,y\n"
     "  v(NAME)  the voltage across element NAME, its\n"
     "           first terminal against its second\n"
     "  i(NAME)  the current of element NAME, from\n"
     "           its first terminal to its second\n"
     "quoted for the shell: --probe 'v(3,2)' 'i(R1)'",
     true},
    {"--lin", nullptr, "linear frequency spacing"},
    {"--csv", "FILE",
     "one row per frequency: the frequency, then for\n"
     "each probe its real and imaginary parts,\n"
     "magnitude, magnitude in dB and phase in degrees\n"
     "(- for standard output, the default when\n"
     "neither --csv nor --svg is given)"},
    {"--svg", "PICTURE", "the Bode plot: magnitude in dB above, phase below"},
    {"--quiet", nullptr, "no progress line on standard error"},
    force_option,
};

// What a table and a plot can hold: 10 000 rows of 20 probes is a CSV of
// some 20 MB and a plot that a renderer draws in a second.
constexpr long points_max = 10000;
constexpr std::size_t probes_max = 20;

int usage_problem(const std::string& what) {
    std::fprintf(stderr, "zolmet sweep: %s\n", what.c_str());
    return usage_error("sweep");
}

struct probe_arg {
    std::string label;  // "v(3,2)": the letter in lower case, the name as given
    std::string name;
    bool current;
    probe found;
};

struct sweep_settings {
    const char* circuit;
    double from, to;
    int points;
    bool log;
    std::vector<probe_arg> probes;
    const char* csv;  // null: none
    const char* svg;  // null: none
    bool quiet;
    bool force;
};

// "v(NAME)" or "i(NAME)", the letter in either case.
bool probe_parse(const char* text, probe_arg* arg) {
    std::size_t n = std::strlen(text);
    if (n < 4 || text[1] != '(' || text[n - 1] != ')') return false;
    char letter = text[0] | 0x20;
    if (letter != 'v' && letter != 'i') return false;
    arg->name.assign(text + 2, n - 3);
    arg->current = letter == 'i';
    arg->label = std::string(1, letter) + "(" + arg->name + ")";
    return arg->name.find_first_of("() \t") == std::string::npos;
}

bool points_parse(const char* text, int* points) {
    if (std::strlen(text) > 7 || text[0] == '\0' || std::strspn(text, "0123456789") != std::strlen(text))
        return false;
    *points = std::atoi(text);
    return true;
}

std::vector<output> sweep_outputs(const sweep_settings& s) { return {{"--csv", s.csv}, {"--svg", s.svg, true}}; }

// The arguments checked; EXIT_DONE when they are sound, else EXIT_USAGE
// with the problem named.
int settings_parse(int argc, char** argv, sweep_settings* s) {
    parsed_args args;
    if (!args_parse(argc, argv, sweep_options, &args)) return usage_error("sweep");
    if (args.positional.size() < 4) return usage_problem("CIRCUIT, FROM, TO and POINTS are needed");
    s->circuit = args.positional[0];
    s->log = !args.has("--lin");
    s->quiet = args.has("--quiet");
    s->force = args.has("--force");
    s->csv = args.value("--csv");
    s->svg = args.value("--svg");
    if (!freq_parse(args.positional[1], &s->from) || !freq_parse(args.positional[2], &s->to))
        return usage_problem("FROM and TO must be plain decimal numbers of hertz");
    if (s->log && !(s->from > 0))
        return usage_problem("FROM must be above 0 for a logarithmic sweep (--lin for a linear one)");
    if (s->from < 0) return usage_problem("FROM must not be negative");
    if (!(s->to > s->from)) return usage_problem("TO must be above FROM");
    if (!points_parse(args.positional[3], &s->points) || s->points < 2 || s->points > points_max)
        return usage_problem("POINTS must be a whole number from 2 to " + std::to_string(points_max));
    std::vector<const char*> probes = args.values("--probe");
    probes.insert(probes.end(), args.positional.begin() + 4, args.positional.end());
    if (probes.empty()) return usage_problem("--probe names what to follow: v(x,y), v(NAME) or i(NAME)");
    if (probes.size() > probes_max) return usage_problem("at most " + std::to_string(probes_max) + " probes");
    for (const char* text : probes) {
        probe_arg arg;
        if (!probe_parse(text, &arg))
            return usage_problem(std::string("a probe is v(x,y), v(NAME) or i(NAME), not ") + text);
        s->probes.push_back(arg);
    }
    if (s->csv == nullptr && s->svg == nullptr) s->csv = "-";
    if (s->csv != nullptr && s->svg != nullptr && is_stdout(s->csv) && is_stdout(s->svg))
        return usage_problem("the table and the plot cannot both go to standard output");
    // Writing over the description would destroy it; the table and the plot
    // in one file would be neither.
    if (!outputs_check("sweep", s->circuit, sweep_outputs(*s), s->force, "the table and the plot need two files"))
        return EXIT_USAGE;
    return EXIT_DONE;
}

// Finds each probe in the prepared circuit: EXIT_DONE, EXIT_USAGE for a name
// the circuit does not have, EXIT_PROBLEM for a voltage it cannot give.
int probes_find(sweep_settings* s) {
    for (probe_arg& arg : s->probes) {
        switch (probe_find(arg.name.c_str(), arg.current, &arg.found)) {
        case PROBE_FOUND: break;
        case PROBE_UNKNOWN:
            return usage_problem(std::string(s->circuit) + " has no " +
                                 (arg.current ? "element" : "terminal or element") + " " + arg.name +
                                 " (probe " + arg.label + ")");
        case PROBE_AMBIGUOUS:
            return usage_problem("several elements are named " + arg.name + " (probe " + arg.label + ")");
        case PROBE_NO_NODE:
            std::fprintf(
                stderr, "zolmet sweep: %s has no voltage: %s has no path to ground\n", arg.label.c_str(),
                arg.found.kind == PROBE_TERMINAL_VOLTAGE ? "the terminal" : "a terminal of the element");
            return EXIT_PROBLEM;
        }
    }
    return EXIT_DONE;
}

struct response {
    bool known;
    double re, im, magnitude, db, phase;
};

// A zero value has -inf dB and the phase 0.
response response_of(phasor v) {
    polar p = polar_of(v.Re, v.Im);
    return {true, v.Re, v.Im, p.magnitude, 20 * std::log10(p.magnitude), p.magnitude == 0 ? 0 : p.phase};
}

// A CSV field, quoted when it holds a comma or a quote.
std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

const char* unit_of(const probe_arg& arg) { return arg.current ? "A" : "V"; }

void csv_header(FILE* out, const std::vector<probe_arg>& probes) {
    std::fputs("frequency (Hz)", out);
    for (const probe_arg& arg : probes) {
        std::string u = unit_of(arg);
        for (std::string column : {" re (" + u + ")", " im (" + u + ")", " magnitude (" + u + ")",
                                   std::string(" magnitude (dB)"), std::string(" phase (deg)")})
            std::fprintf(out, ",%s", csv_field(arg.label + column).c_str());
    }
    std::fputc('\n', out);
}

void csv_row(FILE* out, double freq, const std::vector<response>& values) {
    std::string row = number_text(freq);
    for (const response& r : values) {
        if (!r.known) {
            row += ",,,,,";
            continue;
        }
        for (double v : {r.re, r.im, r.magnitude, r.db, r.phase}) row += "," + number_text(v);
    }
    row += '\n';
    std::fputs(row.c_str(), out);
}

// "frequency k of N" on a terminal's standard error, once the sweep has run
// for a second, redrawn at most ten times a second.
class progress_line {
public:
    explicit progress_line(bool wanted) : enabled(wanted && isatty(fileno(stderr))) {}
    void update(int k, int n) {
        if (!enabled) return;
        auto now = clock::now();
        if (now - start < std::chrono::seconds(1) || now - drawn < std::chrono::milliseconds(100)) return;
        drawn = now;
        shown = std::fprintf(stderr, "\rzolmet sweep: frequency %d of %d", k, n) - 1;
        std::fflush(stderr);
    }
    void clear() {
        if (shown > 0) std::fprintf(stderr, "\r%*s\r", shown, "");
        shown = 0;
    }

private:
    using clock = std::chrono::steady_clock;
    bool enabled;
    clock::time_point start = clock::now(), drawn;
    int shown = 0;
};

// The last problem of a point that ended early, without its ERROR: word.
std::string point_problem(const std::vector<captured_box>& boxes) {
    return boxes.empty() ? "the run ended early" : boxes.back().body();
}

// The one warning of a point whose run ended early, naming its frequency
// and the probes it leaves without a value.
void point_warn(double freq, const std::string& problem, const std::vector<probe_arg>& probes,
                const std::vector<response>& values) {
    std::string missing;
    for (std::size_t i = 0; i < probes.size(); i++)
        if (!values[i].known) missing += (missing.empty() ? "" : ", ") + probes[i].label;
    std::fprintf(stderr, "zolmet sweep: warning: at %s Hz the run ended early (%s); %s\n",
                 number_text(freq).c_str(), problem.c_str(),
                 missing.empty() ? "every probe has its value" : ("no value for " + missing).c_str());
}

// Closes an output; false (and a message) when something did not reach it.
bool output_close(FILE* out, const char* path) {
    if (is_stdout(path)) return stdout_close(EXIT_DONE) == EXIT_DONE;
    bool written = !std::ferror(out);
    written = std::fclose(out) == 0 && written;
    if (!written) std::fprintf(stderr, "zolmet sweep: cannot write %s\n", path);
    return written;
}

std::string db_title(const std::vector<probe_arg>& probes) {
    bool volts = false, amperes = false;
    for (const probe_arg& arg : probes) (arg.current ? amperes : volts) = true;
    return std::string("Magnitude (dB re ") + (volts && amperes ? "1 V, 1 A" : volts ? "1 V" : "1 A") + ")";
}

std::string plot_title(const sweep_settings& s) {
    std::string name = s.circuit;
    std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    return shown(name) + ": AC sweep, " + frequency_text(s.from, "Hz") + " to " + frequency_text(s.to, "Hz");
}

int sweep_run(int argc, char** argv) {
    sweep_settings s;
    int status = settings_parse(argc, argv, &s);
    if (status != EXIT_DONE) return status;
    if (AC_prepare_circuit(s.circuit) != RUN_COMPLETE) return EXIT_PROBLEM;
    status = probes_find(&s);
    if (status != EXIT_DONE) return status;

    std::vector<FILE*> files;
    const std::vector<output> outputs = sweep_outputs(s);
    if (!outputs_open("sweep", outputs, &files)) return EXIT_PROBLEM;
    FILE *csv = files[0], *svg = files[1];

    std::vector<double> freq = sweep_frequencies(s.from, s.to, s.points, s.log);
    bode_input plot{plot_title(s), db_title(s.probes), freq, s.log, {}};
    // The file's and the elements' names are bytes of the user's; the plot
    // shows them as the messages do, control characters escaped.
    for (const probe_arg& arg : s.probes) plot.series.push_back({shown(arg.label), {}, {}});
    if (csv != nullptr) csv_header(csv, s.probes);

    progress_line progress(!s.quiet);
    bool ended_early = false;
    std::vector<response> values(s.probes.size());
    box_collection boxes(false);  // the tool's presenter is back after the sweep
    for (int k = 0; k < s.points; k++) {
        boxes.clear();
        run_stage reached = AC_sweep_solve(freq[k]);
        for (std::size_t i = 0; i < s.probes.size(); i++) {
            phasor v;
            values[i] = probe_value(s.probes[i].found, reached, &v) ? response_of(v) : response{};
            plot.series[i].db.push_back(values[i].known ? values[i].db : NAN);
            plot.series[i].phase.push_back(values[i].known && values[i].magnitude > 0 ? values[i].phase
                                                                                      : NAN);
        }
        if (reached != STAGE_MESH_ANALYSIS) {
            ended_early = true;
            progress.clear();
            point_warn(freq[k], point_problem(boxes.boxes()), s.probes, values);
        }
        if (csv != nullptr) csv_row(csv, freq[k], values);
        progress.update(k + 1, s.points);
    }
    progress.clear();

    bool written = true;
    if (csv != nullptr) written = output_close(csv, s.csv);
    if (svg != nullptr) {
        std::fputs(bode_svg(bode_plot(plot)).c_str(), svg);
        written = output_close(svg, s.svg) && written;
    }
    return written && !ended_early ? EXIT_DONE : EXIT_PROBLEM;
}

}  // namespace

const command sweep_command = {
    "sweep", "CIRCUIT FROM TO POINTS", "AC sweep: CSV table and Bode plot",
    "Runs the AC analysis of CIRCUIT at POINTS frequencies (2 to 10000) from FROM\n"
    "to TO hertz, spaced evenly on a logarithmic scale (FROM above 0), or a linear\n"
    "one with --lin, and follows each probe WHAT. Each value is the one the AC\n"
    "report at that frequency prints. A frequency where the run ends early (a\n"
    "system that cannot be solved there) leaves empty cells and a gap in the plot,\n"
    "with a warning; the sweep goes on and exits with 1.\n",
    &sweep_options, "zolmet sweep examples/filter.cir 10 1e5 50 --probe 'v(3,2)' 'i(R1)'", sweep_run};

}  // namespace zolmet
