// The frequency sweep: frequencies, the re-solve per frequency, and the
// probes read from the tables the analyses leave.
#include "analysis/run/sweep.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "analysis/model/values.h"
#include "analysis/report/report.h"
#include "analysis/solve/solve.h"

namespace zolmet {

namespace {

// Whether element e is called name, in the tables or in the description.
bool elem_named(int e, const char* name) {
    return std::strcmp(elem_name[e], name) == 0 || std::strcmp(elem_written_name(e), name) == 0;
}

int term_named(const char* name) {
    for (int t = 0; t < term_n; t++)
        if (std::strcmp(term_xy[t], name) == 0) return t;
    return -1;
}

bool has_node(int t) { return term_node[t] != -1; }

phasor difference(phasor a, phasor b) { return {a.Re - b.Re, a.Im - b.Im}; }

}  // namespace

std::vector<double> sweep_frequencies(double from, double to, int points, bool log) {
    std::vector<double> freq(points);
    double last = points - 1;
    // Decimal logarithms apart, since to / from may overflow (1e-300 to
    // 1e300), and the decades of a sweep between decades come out exact.
    double log_from = log ? std::log10(from) : 0, log_span = log ? std::log10(to) - log_from : 0;
    for (int k = 0; k < points; k++) {
        double share = k / last;
        freq[k] = log ? std::pow(10.0, log_from + log_span * share) : from + (to - from) * share;
    }
    freq[0] = from;
    freq[points - 1] = to;
    // Where FROM and TO are a few roundings apart, log10 and pow can step
    // back or past TO: the frequencies stay in order and in the range.
    for (int k = 1; k < points - 1; k++) freq[k] = std::min(std::max(freq[k], freq[k - 1]), to);
    return freq;
}

run_stage AC_sweep_solve(double freq) {
    run_stage reached = STAGE_NONE;
    run_alone([&] {
        anal = ANAL_AC;
        omega = omega_of(freq);
        fp_debug = nullptr;
        if (AC_modified_node_analysis() == 1)
            reached = STAGE_TOPOLOGY;
        else if (AC_mesh_analysis() == 1)
            reached = STAGE_NODE_ANALYSIS;
        else
            reached = STAGE_MESH_ANALYSIS;
    });
    return reached;
}

bool AC_sweep_laws_finite(const double* values) {
    bool finite = true;
    run_alone([&] {
        int e = KVL_overflow_element(values);
        if (e >= 0) finite = value_refused(e) == 0;
    });
    return finite;
}

probe_lookup probe_find(const char* name, bool current, probe* found) {
    int t = current ? -1 : term_named(name);
    if (t >= 0) {
        *found = {PROBE_TERMINAL_VOLTAGE, t};
        return has_node(t) ? PROBE_FOUND : PROBE_NO_NODE;
    }
    int e = -1;
    for (int f = 0; f < elem_n; f++) {
        if (!elem_named(f, name)) continue;
        if (e >= 0) return PROBE_AMBIGUOUS;
        e = f;
    }
    if (e < 0) return PROBE_UNKNOWN;
    *found = {current ? PROBE_ELEMENT_CURRENT : PROBE_ELEMENT_VOLTAGE, e};
    if (current) return PROBE_FOUND;
    return has_node(elem_terms[0][e]) && has_node(elem_terms[1][e]) ? PROBE_FOUND : PROBE_NO_NODE;
}

bool probe_value(const probe& p, run_stage reached, phasor* value) {
    switch (p.kind) {
    case PROBE_TERMINAL_VOLTAGE:
        if (reached < STAGE_NODE_ANALYSIS) return false;
        *value = node_V[term_node[p.target]];
        return true;
    case PROBE_ELEMENT_VOLTAGE:
        if (reached < STAGE_NODE_ANALYSIS) return false;
        *value = difference(node_V[term_node[elem_terms[0][p.target]]],
                            node_V[term_node[elem_terms[1][p.target]]]);
        return true;
    case PROBE_ELEMENT_CURRENT: {
        if (reached < STAGE_MESH_ANALYSIS) return false;
        phasor i = bran_I[elem_bran[p.target]];
        // 0 - x rather than -x: a zero current stays +0, whose phase is 0.
        *value = elem_dir[p.target] == -1 ? phasor{0 - i.Re, 0 - i.Im} : i;
        return true;
    }
    }
    return false;
}

}  // namespace zolmet
