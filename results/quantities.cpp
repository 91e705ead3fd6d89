// Signed results from the tables: the sign of a DC branch current is kept
// apart from its magnitude there, and an element's current follows its
// branch with the element's direction in it.

#include "results/quantities.h"

#include <cmath>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"

namespace zolmet {

namespace {

// Each voltage or current is read only after checking that the last run reached the stage that
// fills its table; otherwise this value is returned. Element values are built up from the others:
// elem_voltage from two terminal voltages, which come from node_voltage, and elem_current from
// branch_current.
constexpr quantity unknown = {false, 0, 0};

bool reached(run_stage stage) { return last_run_stage() >= stage; }

constexpr double DEGREES_PER_RADIAN = 57.29577951308232;

}  // namespace

polar polar_of(double re, double im) { return {std::hypot(re, im), std::atan2(im, re) * DEGREES_PER_RADIAN}; }

quantity node_voltage(int n) {
    if (!reached(STAGE_NODE_ANALYSIS)) return unknown;
    if (anal == ANAL_DC) return {true, node_v[n], 0};
    return {true, node_V[n].Re, node_V[n].Im};
}

quantity terminal_voltage(int t) {
    // The second test also keeps a negative node number from being used as an index in
    // node_voltage.
    if (!reached(STAGE_TOPOLOGY) || term_node[t] < 0) return unknown;
    return node_voltage(term_node[t]);
}

quantity branch_current(int b) {
    if (!reached(STAGE_MESH_ANALYSIS)) return unknown;
    if (anal == ANAL_DC) return {true, bran_i_dir[b] * bran_i[b], 0};
    return {true, bran_I[b].Re, bran_I[b].Im};
}

quantity elem_voltage(int e) {
    quantity v0 = terminal_voltage(elem_terms[0][e]);
    quantity v1 = terminal_voltage(elem_terms[1][e]);
    if (!v0.known || !v1.known) return unknown;
    return {true, v0.re - v1.re, v0.im - v1.im};
}

quantity elem_current(int e) {
    if (!reached(STAGE_TOPOLOGY)) return unknown;
    quantity i = branch_current(elem_bran[e]);
    if (!i.known) return unknown;
    // An element set against its branch has direction −1, so a branch current of 2 A gives −2 A.
    // Scaling both parts turns an AC phasor by 180 degrees.
    return {true, elem_dir[e] * i.re, elem_dir[e] * i.im};
}

std::vector<std::vector<int>> floating_parts() {
    std::vector<std::vector<int>> parts;
    if (!reached(STAGE_TOPOLOGY)) return parts;
    std::vector<bool> seen(term_n, false);
    for (int t = 0; t < term_n; t++) {
        if (term_node[t] >= 0 || seen[t]) continue;
        std::vector<int> part = {t};
        seen[t] = true;
        // The part grows while it is being walked, so each newly found terminal has its own
        // elements followed in turn. It goes by index because push_back may move the vector's
        // storage; marking terminals as seen ends the walk on loops.
        for (std::size_t i = 0; i < part.size(); i++)
            for_each_cell(term_elems[part[i]], elems_next, [&](int s) {
                int t1 = other_terminal(elems_elem[s], part[i]);
                if (!seen[t1]) {
                    seen[t1] = true;
                    part.push_back(t1);
                }
            });
        parts.push_back(part);
    }
    return parts;
}

}  // namespace zolmet
