// `zolmet sweep`: the AC run at many frequencies, the probes' values written
// as a CSV table and drawn as a Bode plot.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "analysis/run/sweep.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "cli/streams.h"
#include "plot/svg.h"
#include "results/check.h"
#include "results/sweep_table.h"
#include "sparse/sweep_solver.h"
#include "results/text.h"

namespace zolmet {

namespace {

// Runs the AC analysis of one circuit at a list of frequencies, writing a CSV row as each point is
// solved and a Bode plot after the last. sweep_run fixes the order: settings_parse checks the
// arguments, AC_prepare_circuit prepares the circuit, probes_find looks the probes up in it, and
// only then are the outputs opened, so a mistyped probe is reported before that. The settings
// filled by the first step serve all the later ones. A point that ends early does not stop the
// loop but turns the final status into EXIT_PROBLEM.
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
    {"--exact", nullptr, "each point by the AC report's own dense solvers"},
    force_option,
};

// Names the problem first, then lets usage_error print the usage line; the result is EXIT_USAGE,
// so callers return it directly.
int usage_problem(const std::string& what) {
    std::fprintf(stderr, "zolmet sweep: %s\n", what.c_str());
    return usage_error("sweep");
}

// The plain members have no initial values: settings_parse fills them, and only its EXIT_DONE
// means that all of them may be read.
struct sweep_settings {
    const char* circuit;
    double from, to;
    int points;
    bool log;
    std::vector<sweep_probe> probes;
    const char* csv;  // null: none
    const char* svg;  // null: none
    bool quiet;
    bool force;
    bool exact;  // every point by the report's own solvers, its bits
};

// Takes digits alone, so "", "-5", "+5" and "1e3" are refused. At most 7 of them are let through,
// so the largest value is 9999999 and atoi cannot overflow an int. The allowed range is left to
// sweep_range_problem.
bool points_parse(const char* text, int* points) {
    if (std::strlen(text) > 7 || text[0] == '\0' || std::strspn(text, "0123456789") != std::strlen(text))
        return false;
    *points = std::atoi(text);
    return true;
}

// The order matters: sweep_run reads the opened files back as files[0] for the table and files[1]
// for the plot. An output not asked for keeps its place with a null path.
std::vector<output> sweep_outputs(const sweep_settings& s) { return {{"--csv", s.csv}, {"--svg", s.svg, true}}; }

// The arguments checked; EXIT_DONE when they are sound, else EXIT_USAGE
// with the problem named.
int settings_parse(int argc, char** argv, sweep_settings* s) {
    parsed_args args;
    if (!args_parse(argc, argv, sweep_options, &args)) return usage_error("sweep");
    // Also guards the reads of positional[0] to positional[3] below.
    if (args.positional.size() < 4) return usage_problem("CIRCUIT, FROM, TO and POINTS are needed");
    s->circuit = args.positional[0];
    s->log = !args.has("--lin");
    s->quiet = args.has("--quiet");
    s->force = args.has("--force");
    s->exact = args.has("--exact");
    s->csv = args.value("--csv");
    s->svg = args.value("--svg");
    // Each text that is not a number is named, as FREQ is in every command.
    for (int k : {1, 2})
        if (!freq_parse(args.positional[k], k == 1 ? &s->from : &s->to))
            return usage_problem(std::string(k == 1 ? "FROM" : "TO") +
                                 " must be a plain decimal number of hertz: " + args.positional[k]);
    // A text such as "12x" becomes -1, outside the range of POINTS, so one check reports both
    // malformed and out-of-range counts.
    if (!points_parse(args.positional[3], &s->points)) s->points = -1;
    std::string range = sweep_range_problem(s->from, s->to, s->points, s->log);
    // rfind with position 0 tests only the start of the message. The argument is added as typed,
    // since -1 would mean nothing to the user; an empty message, meaning no problem, stays empty.
    if (range.rfind("POINTS", 0) == 0) range += std::string(": ") + args.positional[3];
    if (!range.empty()) return usage_problem(range);
    std::vector<const char*> probes = args.values("--probe");
    // Positional arguments after the fourth are probes too, placed behind those of --probe. A
    // stray extra argument is therefore reported as a bad probe.
    probes.insert(probes.end(), args.positional.begin() + 4, args.positional.end());
    if (probes.empty()) return usage_problem("--probe names what to follow: v(x,y), v(NAME) or i(NAME)");
    // The limit holds for both sources together, so it is tested after they are joined.
    if (probes.size() > SWEEP_PROBES_MAX)
        return usage_problem("at most " + std::to_string(SWEEP_PROBES_MAX) + " probes");
    for (const char* text : probes) {
        sweep_probe arg;
        if (!sweep_probe_parse(text, &arg))
            return usage_problem(std::string("a probe is v(x,y), v(NAME) or i(NAME), not ") + text);
        s->probes.push_back(arg);
    }
    // Set before the checks below so that the default output goes through them as well. With --svg
    // alone, csv stays null and no table is written.
    if (s->csv == nullptr && s->svg == nullptr) s->csv = "-";
    // Tested by name because same_file answers false for a character device: two "-" on a terminal
    // would not count as one file there.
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
    // Needs the circuit prepared by AC_prepare_circuit. PROBE_NO_NODE is a property of the
    // circuit, not a wrong argument, so it prints no usage line and gives EXIT_PROBLEM.
    std::string problem;
    probe_lookup found = sweep_probes_find(&s->probes, s->circuit, &problem);
    if (found == PROBE_FOUND) return EXIT_DONE;
    if (found != PROBE_NO_NODE) return usage_problem(problem);
    std::fprintf(stderr, "zolmet sweep: %s\n", problem.c_str());
    return EXIT_PROBLEM;
}


// "frequency k of N" on a terminal's standard error, once the sweep has run
// for a second, redrawn at most ten times a second.
class progress_line {
public:
    // Without a terminal nothing is drawn, which keeps carriage returns out of a redirected log.
    explicit progress_line(bool wanted) : enabled(wanted && isatty(fileno(stderr))) {}
    void update(int k, int n) {
        if (!enabled) return;
        auto now = clock::now();
        if (now - start < std::chrono::seconds(1) || now - drawn < std::chrono::milliseconds(100)) return;
        drawn = now;
        // The count includes the leading carriage return, which takes no column: "frequency 7 of
        // 50" makes 32 characters, of which 31 are visible. A failed write leaves shown negative,
        // and clear then does nothing.
        shown = std::fprintf(stderr, "\rzolmet sweep: frequency %d of %d", k, n) - 1;
        std::fflush(stderr);
    }
    void clear() {
        // Pads an empty string to the width last drawn, which blanks the line, and returns to its
        // start. Resetting shown makes a second call harmless.
        if (shown > 0) std::fprintf(stderr, "\r%*s\r", shown, "");
        shown = 0;
    }

private:
    using clock = std::chrono::steady_clock;
    bool enabled;
    // Starts with the object, so sweep_run builds it just before the loop.
    clock::time_point start = clock::now(), drawn;
    int shown = 0;
};

// Closes an output; false (and a message) when something did not reach it.
bool output_close(FILE* out, const char* path) {
    // stdout_close prints its own message, so none is added here.
    if (is_stdout(path)) return stdout_close(EXIT_DONE) == EXIT_DONE;
    bool written = !std::ferror(out);
    // fclose stands first so that it runs even after an earlier error; it also flushes the buffer,
    // and a full disk may show only then.
    written = std::fclose(out) == 0 && written;
    if (!written) std::fprintf(stderr, "zolmet sweep: cannot write %s\n", path);
    return written;
}

int sweep_run(int argc, char** argv) {
    sweep_settings s;
    int status = settings_parse(argc, argv, &s);
    if (status != EXIT_DONE) return status;
    if (AC_prepare_circuit(s.circuit) != RUN_COMPLETE) {
        // An AC report lists short circuits in itself; the sweep has no
        // report to hold them.
        for (const std::vector<int>& loop : short_listed)
            std::fprintf(stderr, "zolmet sweep: %s\n", short_circuit_text(loop).c_str());
        return EXIT_PROBLEM;
    }
    status = probes_find(&s);
    if (status != EXIT_DONE) return status;

    std::vector<FILE*> files;
    const std::vector<output> outputs = sweep_outputs(s);
    if (!outputs_open("sweep", outputs, &files)) return EXIT_PROBLEM;
    FILE *csv = files[0], *svg = files[1];

    // One list serves the plot, the solver's plan and the loop, so index k means the same
    // frequency in all three.
    std::vector<double> freq = sweep_frequencies(s.from, s.to, s.points, s.log);
    bode_input plot = sweep_plot_start(s.circuit, freq, s.log, s.probes);
    if (csv != nullptr) std::fputs(sweep_csv_header(s.probes).c_str(), csv);

    progress_line progress(!s.quiet);
    bool ended_early = false;
    sweep_solver solver;
    if (!s.exact) solver.plan(freq);
    // Both functions refer to the same solver, so laws_finite is asked of the one that solved the
    // point.
    std::function<run_stage(double)> solve = [&](double f) { return solver.solve(f); };
    std::function<bool()> laws_finite = [&] { return solver.laws_finite(); };
    for (int k = 0; k < s.points; k++) {
        sweep_point point = s.exact ? sweep_point_solve(s.probes, freq[k])
                                    : sweep_point_solve(s.probes, freq[k], solve, laws_finite);
        // Points that ended early are added too; the help text promises a gap in the plot for
        // them.
        sweep_plot_add(&plot, point);
        if (point.reached != STAGE_MESH_ANALYSIS) {
            ended_early = true;
            // Clears the progress line first, or the warning would be printed onto the end of it.
            progress.clear();
            std::fprintf(stderr, "zolmet sweep: warning: %s\n", sweep_point_warning(s.probes, point).c_str());
        }
        if (csv != nullptr) std::fputs(sweep_csv_row(point).c_str(), csv);
        progress.update(k + 1, s.points);
    }
    progress.clear();

    bool written = true;
    if (csv != nullptr) written = output_close(csv, s.csv);
    if (svg != nullptr) {
        // The plot needs every point, so nothing of it is written before the loop is over.
        std::fputs(bode_svg(bode_plot(plot)).c_str(), svg);
        // output_close is called before written is looked at, so the plot is closed even when the
        // table failed.
        written = output_close(svg, s.svg) && written;
    }
    return written && !ended_early ? EXIT_DONE : EXIT_PROBLEM;
}

}  // namespace

// The limits named in this text and in sweep_options are only words: sweep_range_problem and
// SWEEP_PROBES_MAX decide, so change them together.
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
