// The analyses students are set beside the run's own: the Thevenin and
// Norton equivalents between two nodes, and each source's share of the
// solution (superposition), all from the run's own matrices.

#include <algorithm>
#include <cmath>

#include "analysis/model/tables.h"
#include "analysis/run/sweep.h"
#include "working/working.h"

namespace zolmet {

namespace {

// The node system's right-hand side for a current of 1 into node a and out
// of node b, every source 0.
std::vector<cvalue> test_current_rhs(std::size_t n, int node_a, int node_b) {
    std::vector<cvalue> rhs(n);
    if (node_a > 0) rhs[node_a - 1] += 1.0;
    if (node_b > 0) rhs[node_b - 1] -= 1.0;
    return rhs;
}

// The node system with A and B joined by a wire: one more unknown (its
// current from A to B) and one more equation (V_A - V_B = 0), solved with
// the run's own right-hand side.
bool shorted_current(const equations& node, int node_a, int node_b, cvalue* current) {
    matrix a = dense_of(node);
    std::vector<cvalue> rhs = system_rhs(node, -1);
    std::size_t n = a.size();
    for (auto& row : a) row.push_back(0);
    a.emplace_back(n + 1);
    rhs.push_back(0);
    if (node_a > 0) a[node_a - 1][n] = a[n][node_a - 1] = 1.0;
    if (node_b > 0) a[node_b - 1][n] = a[n][node_b - 1] = -1.0;
    std::vector<cvalue> x;
    if (!dense_solve(a, rhs, &x)) return false;
    *current = x[n];
    return true;
}

}  // namespace

bool equivalent_of(const equations& node, int node_a, int node_b, bool ac, bool peak, equivalent* out) {
    if (!node.built || !node.solved) return false;
    equivalent& q = *out;
    q.node_a = node_a;
    q.node_b = node_b;
    q.voltage = node_voltage_of(node_a, node.solution) - node_voltage_of(node_b, node.solution);
    if (!system_solve(node, test_current_rhs(node.rows.size(), node_a, node_b), &q.tested)) return false;
    q.impedance = node_voltage_of(node_a, q.tested) - node_voltage_of(node_b, q.tested);
    q.has_current = shorted_current(node, node_a, node_b, &q.current);
    if (!q.has_current)
        q.no_current = "a voltage source lies across A and B (Z_th = 0): joined by a wire they cannot be "
                       "solved, there is no Norton form";
    // The resistance of the equivalent, counted as none when it is a rounding
    // error beside its reactance.
    double r = q.impedance.real();
    q.has_load = r > 1e-12 * std::abs(q.impedance);
    if (q.has_load) {
        q.load = ac ? std::conj(q.impedance) : cvalue(r, 0);
        q.power = std::norm(q.voltage) / (4 * r) / (ac && peak ? 2.0 : 1.0);
    } else {
        q.no_load = "Z_th has no resistance: no load takes a largest power";
    }
    return true;
}

equivalent_lookup equivalent_between(const working& w, const std::string& circuit, const char* a, const char* b,
                                     int* ta, int* tb, equivalent* q, std::string* why) {
    const char* names[2] = {a, b};
    int* terminals[2] = {ta, tb};
    for (int k = 0; k < 2; k++) {
        probe found = {PROBE_ELEMENT_VOLTAGE, -1};
        probe_lookup lookup = probe_find(names[k], false, &found);
        if (found.kind != PROBE_TERMINAL_VOLTAGE || lookup == PROBE_UNKNOWN || lookup == PROBE_AMBIGUOUS) {
            *why = circuit + " has no terminal " + names[k];
            return EQUIVALENT_NO_TERMINAL;
        }
        if (lookup == PROBE_NO_NODE) {
            *why = std::string("terminal ") + names[k] + " has no path to ground";
            return EQUIVALENT_NO_GROUND;
        }
        *terminals[k] = found.target;
    }
    int na = term_node[*ta], nb = term_node[*tb];
    if (na == nb) {
        *why = "A and B are on one node (node " + std::to_string(na) + "): between them is a short";
        return EQUIVALENT_ONE_NODE;
    }
    if (!equivalent_of(w.node, na, nb, w.ac, w.power.peak, q)) {
        *why = "the node system cannot be solved: no equivalent";
        return EQUIVALENT_NOT_SOLVABLE;
    }
    return EQUIVALENT_FOUND;
}

std::vector<contribution> contributions_of(const working& w) {
    std::vector<contribution> out;
    contribution sum = {-1, {}, {}};
    if (w.node.built) sum.node_voltages.assign(std::max<int>(node_n, 1), 0);
    if (w.mesh.solved) sum.branches = branch_sums(w.mesh, std::vector<cvalue>(w.mesh.unknowns.size()));
    for (int e = 0; e < elem_n; e++) {
        if (elem_kind(e) != 'E') continue;
        contribution c = {e, {}, {}};
        std::vector<cvalue> x;
        if (w.node.built && system_solve(w.node, system_rhs(w.node, e), &x)) {
            for (int n = 0; n < std::max<int>(node_n, 1); n++) {
                c.node_voltages.push_back(node_voltage_of(n, x));
                sum.node_voltages[n] += c.node_voltages[n];
            }
        }
        if (w.mesh.solved && system_solve(w.mesh, system_rhs(w.mesh, e), &x)) {
            c.branches = branch_sums(w.mesh, x);
            for (std::size_t b = 0; b < c.branches.size(); b++) sum.branches[b].value += c.branches[b].value;
        }
        out.push_back(c);
    }
    out.push_back(sum);
    return out;
}

}  // namespace zolmet
