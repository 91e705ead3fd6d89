// A frequency sweep: the AC analyses of a prepared circuit solved again at
// each frequency, and the values a sweep follows there (its probes).
#ifndef ZOLMET_ANALYSIS_RUN_SWEEP_H
#define ZOLMET_ANALYSIS_RUN_SWEEP_H

#include <vector>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"

namespace zolmet {

// points frequencies from `from` to `to` hertz (points >= 2), evenly spaced
// on a logarithmic scale (log; from > 0) or a linear one; the first is
// `from` and the last `to`, exactly, and none before the one ahead of it
// or past `to`.
std::vector<double> sweep_frequencies(double from, double to, int points, bool log);

// Solves the circuit that AC_prepare_circuit left in the tables at freq
// hertz: the AC node and mesh analyses exactly as an AC run at freq runs
// them, without their listings. Returns the last stage reached:
// STAGE_MESH_ANALYSIS when both were solved (node_V and bran_I hold what
// that run's report prints), STAGE_NODE_ANALYSIS when the mesh system was
// not (node_V only), STAGE_TOPOLOGY when the node system was not, and
// STAGE_NONE when another analysis was running (a message was shown in each
// of these cases). Like a run, it works alone and in the C locale.
run_stage AC_sweep_solve(double freq);

// Whether, once a point is solved to STAGE_MESH_ANALYSIS, every value of
// its voltage laws is finite, as an AC run at that frequency needs to end
// well; false after the run's own message ("X divides by zero or
// overflows ...") when one is not, which makes the point a gap as the AC
// run would end there. values, when given, holds each element's value as
// read once (value_of of its text).
bool AC_sweep_laws_finite(const double* values = nullptr);

enum probe_kind {
    PROBE_TERMINAL_VOLTAGE,  // v(x,y): the voltage of the terminal's node
    PROBE_ELEMENT_VOLTAGE,   // v(NAME): its first terminal's voltage minus its second's
    PROBE_ELEMENT_CURRENT,   // i(NAME): its current, from its first terminal to its second
};

struct probe {
    probe_kind kind;
    int target;  // the terminal, or the element
};

enum probe_lookup {
    PROBE_FOUND,
    PROBE_UNKNOWN,    // no terminal or element of that name
    PROBE_AMBIGUOUS,  // several elements of that name
    PROBE_NO_NODE,    // a voltage of a terminal with no path to ground
};

// What v(name) (current false) or i(name) (current true) follows in the
// prepared circuit: for a voltage a terminal of that name, else an element;
// for a current an element. A meter is found by its own name too (A1 for
// the wire W_A1 or the resistor R_A1 it became).
probe_lookup probe_find(const char* name, bool current, probe* found);

// The value of the probe once AC_sweep_solve has reached `reached`; false
// when that run ended before the value was known.
bool probe_value(const probe& p, run_stage reached, phasor* value);

}  // namespace zolmet

#endif
