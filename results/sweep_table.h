// A frequency sweep as its callers share it (the tool's table and plot, the
// Python package's arrays): the probes named as the user writes them, the
// range's checks, each point's values and the Bode plot's input.
#ifndef ZOLMET_RESULTS_SWEEP_TABLE_H
#define ZOLMET_RESULTS_SWEEP_TABLE_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "analysis/run/sweep.h"
#include "plot/bode.h"

namespace zolmet {

// What a table and a plot can hold: 10 000 rows of 20 probes is a CSV of
// some 20 MB and a plot that a renderer draws in a second.
constexpr long SWEEP_POINTS_MAX = 10000;
constexpr std::size_t SWEEP_PROBES_MAX = 20;

// What a sweep's range must be: FROM above 0 for a logarithmic sweep and
// not negative for a linear one, TO above FROM, and 2 to SWEEP_POINTS_MAX
// points (points -1: not a whole number). The problem's text, or empty
// when the range is sound.
std::string sweep_range_problem(double from, double to, long points, bool log);

struct sweep_probe {
    std::string label;  // "v(3,2)": the letter in lower case, the name as given
    std::string name;
    bool current;
    probe found;  // once sweep_probes_find has found it
};

// "v(NAME)" or "i(NAME)", the letter in either case.
bool sweep_probe_parse(const char* text, sweep_probe* p);

// Finds each probe in the circuit that AC_prepare_circuit left in the
// tables (the description at circuit, named in the message). PROBE_FOUND
// when all are; else what the first that is not gives, with *problem its
// text.
probe_lookup sweep_probes_find(std::vector<sweep_probe>* probes, const char* circuit, std::string* problem);

// A probe's value at one frequency, and its polar form (a zero value has
// -inf dB and the phase 0); known is false where the run ended before it.
struct sweep_value {
    bool known;
    double re, im, magnitude, db, phase;
};

struct sweep_point {
    double freq;
    run_stage reached;                // STAGE_MESH_ANALYSIS: the point is complete
    std::vector<sweep_value> values;  // one per probe
    std::string problem;              // the last error of a point that ended early
};

// The prepared circuit solved at freq by `solve` (AC_sweep_solve, or a
// solver that leaves what it leaves), its voltage laws checked by
// laws_finite (AC_sweep_laws_finite, or the same on values the solver
// read once), with its probes' values; the boxes of the point are kept
// apart (its problem is the last of them).
sweep_point sweep_point_solve(const std::vector<sweep_probe>& probes, double freq,
                              const std::function<run_stage(double)>& solve = AC_sweep_solve,
                              const std::function<bool()>& laws_finite = [] { return AC_sweep_laws_finite(); });

// The one warning of a point that ended early: its frequency, its problem
// and the probes it leaves without a value.
std::string sweep_point_warning(const std::vector<sweep_probe>& probes, const sweep_point& point);

// The CSV table of a sweep, as the tool writes it: the header line (the
// frequency, then each probe's real and imaginary parts, magnitude,
// magnitude in dB and phase) and one line per point (empty cells where it
// ended before a value), each number the shortest text that reads back as
// the same double.
std::string sweep_csv_header(const std::vector<sweep_probe>& probes);
std::string sweep_csv_row(const sweep_point& point);

// The Bode plot of a sweep of the description at circuit over freq (from
// the first to the last), its series empty; sweep_plot_add appends a point.
bode_input sweep_plot_start(const char* circuit, const std::vector<double>& freq, bool log,
                            const std::vector<sweep_probe>& probes);
void sweep_plot_add(bode_input* plot, const sweep_point& point);

}  // namespace zolmet

#endif
