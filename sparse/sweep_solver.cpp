// The sweep's solve per frequency: the node system on its stored
// coefficients, then the report's mesh analysis.
#include "sparse/sweep_solver.h"

#include "analysis/solve/node_system.h"
#include "analysis/solve/solve.h"

namespace zolmet {

namespace {

// The element values read once, giving what values_as_written gives.
struct values_read_once {
    const std::vector<double>& value;
    const std::vector<phasor>& source_value;
    bool admittance(int e, phasor* y) const { return admittance_of(elem_kind(e), value[e], y); }
    void source(int e, phasor* s) const { *s = source_value[e]; }
};

}  // namespace

sweep_solver::sweep_solver() {
    run_alone([&] {
        value.resize(elem_n);
        source.resize(elem_n);
        for (int e = 0; e < elem_n; e++) {
            value[e] = value_of(elem_value[e]);
            if (elem_kind(e) == 'E') source[e] = phasor_of(elem_value[e]);
        }
    });
}

int sweep_solver::node_solve() {
    node_V[0] = {0, 0};
    int n = node_unknowns();
    if (n <= 0) return n < 0 ? 1 : 0;
    nodes.reset(n);
    values_read_once values{value, source};
    if (node_system_fill([&](int i, int j) -> phasor& { return nodes.entry(i, j); }, nodes.values(), values) == 1)
        return 1;
    switch (nodes.solve()) {
    case SPARSE_SOLVED:
        for (int i = 0; i < n; i++) node_V[1 + i] = nodes.values()[i];
        return 0;
    case SPARSE_SINGULAR: return 1;
    case SPARSE_OVERFLOW: break;
    }
    return AC_modified_node_analysis();
}

run_stage sweep_solver::solve(double freq) {
    run_stage reached = STAGE_NONE;
    run_alone([&] {
        anal = ANAL_AC;
        omega = omega_of(freq);
        fp_debug = nullptr;
        if (node_solve() == 1)
            reached = STAGE_TOPOLOGY;
        else if (AC_mesh_analysis() == 1)
            reached = STAGE_NODE_ANALYSIS;
        else
            reached = STAGE_MESH_ANALYSIS;
    });
    return reached;
}

}  // namespace zolmet
