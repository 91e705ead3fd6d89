// The sweep's solve per frequency: the node system on its stored
// coefficients, the branch currents from the element laws.
#include "sparse/sweep_solver.h"

#include <numeric>

#include "analysis/solve/node_system.h"
#include "analysis/solve/phasor_elimination.h"
#include "analysis/topology/topology.h"

namespace zolmet {

namespace {

// Below this squared modulus (a thousandth of an ohm) a loop's impedance
// comes close enough to the mesh analysis's pivot threshold that only the
// mesh analysis can say whether it solves.
constexpr double small_impedance2 = 1e-6;
// Above it a sum of impedances could overflow in the mesh system.
constexpr double large_impedance2 = 1e300;

phasor sum(phasor a, phasor b) { return {a.Re + b.Re, a.Im + b.Im}; }

phasor voltage_of(int t) { return node_V[term_node[t]]; }

// The element values read once, giving what values_as_written gives.
struct values_read_once {
    const std::vector<double>& value;
    const std::vector<phasor>& source_value;
    bool admittance(int e, phasor* y) const { return admittance_of(elem_kind(e), value[e], y); }
    void source(int e, phasor* s) const { *s = source_value[e]; }
};

// Terminal sets joined one by one: whether a join closes a loop.
struct loop_finder {
    std::vector<int> parent;
    explicit loop_finder(int n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int root(int t) {
        while (parent[t] != t) t = parent[t] = parent[parent[t]];
        return t;
    }
    bool closes_loop(int a, int b) {
        int ra = root(a), rb = root(b);
        if (ra == rb) return true;
        parent[ra] = rb;
        return false;
    }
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
    z.assign(elem_n, phasor{0, 0});  // 0 for the elements without an impedance
    bran_z.resize(bran_n);
    current.resize(bran_n);
    for (int t = 0; t < term_n; t++)
        if (term_node[t] == -1) meshes_always = true;
    plan_laws();
    plan_balances();
    mesh_brans.resize(mesh_n);
    for (int l = 0; l < mesh_n; l++)
        for (int b = 0; b < bran_n; b++)
            if (mesh_B[l][b] != 0) mesh_brans[l].push_back(b);
}

// Each branch with elements of impedance takes its current from one of
// their laws (chosen per frequency, see currents_by_laws).
void sweep_solver::plan_laws() {
    law_elems.assign(bran_n, {});
    for (int b = 0; b < bran_n; b++)
        for_each_bran_elem(b, [&](int e) {
            phasor unused;
            if (impedance_of(elem_kind(e), 1, &unused)) law_elems[b].push_back(e);
        });
}

// The other branches (wires, sources, ground connections) take theirs from
// the balance of currents at a terminal where every other current is known,
// found in the order in which they become known. Where some are never known
// (a loop of such branches) the mesh analysis gives them.
void sweep_solver::plan_balances() {
    // terminal -> branch -> the sign of its current leaving the terminal
    std::vector<std::vector<int>> leaving(term_n, std::vector<int>(bran_n, 0));
    for (int e = 0; e < elem_n; e++) {
        leaving[start_side(e)][elem_bran[e]] += 1;
        leaving[end_side(e)][elem_bran[e]] -= 1;
    }
    std::vector<bool> known(bran_n);
    int unknown_n = 0;
    for (int b = 0; b < bran_n; b++) {
        known[b] = !law_elems[b].empty();
        unknown_n += !known[b];
    }
    for (bool progress = true; progress && unknown_n > 0;) {
        progress = false;
        for (int t = 0; t < term_n; t++) {
            int unknown = -1, count = 0;
            for (int b = 0; b < bran_n; b++)
                if (leaving[t][b] != 0 && !known[b]) unknown = b, count++;
            if (count != 1) continue;
            // sign * I(unknown) + sum of sign_o * I(o) = 0
            int sign = leaving[t][unknown];
            balance step{unknown, static_cast<int>(terms_of.size()), 0};
            for (int b = 0; b < bran_n; b++)
                if (leaving[t][b] != 0 && b != unknown) terms_of.push_back({b, -sign * leaving[t][b]});
            step.last = static_cast<int>(terms_of.size());
            balances.push_back(step);
            known[unknown] = true;
            unknown_n--;
            progress = true;
        }
    }
    if (unknown_n > 0) meshes_always = true;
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

// Whether the mesh analysis would solve where the laws give the currents:
// every impedance finite and of a size the mesh system can sum, no mesh
// and no loop of branches whose impedance is small.
bool sweep_solver::laws_trusted() {
    for (int e = 0; e < elem_n; e++)
        if (impedance_of(elem_kind(e), value[e], &z[e]) && !(modulus2(z[e]) <= large_impedance2)) return false;
    for (int b = 0; b < bran_n; b++) {
        bran_z[b] = {0, 0};
        for_each_bran_elem(b, [&](int e) { bran_z[b] = sum(bran_z[b], z[e]); });
    }
    for (const std::vector<int>& brans : mesh_brans) {
        phasor loop{0, 0};
        for (int b : brans) loop = sum(loop, bran_z[b]);
        if (modulus2(loop) < small_impedance2) return false;
    }
    loop_finder small(term_n);
    for (int b = 0; b < bran_n; b++)
        if (modulus2(bran_z[b]) < small_impedance2 && small.closes_loop(bran_start(b), bran_end(b)))
            return false;
    return true;
}

// The element of the largest impedance has the largest voltage of its
// branch, the one least lost to the rounding of the node voltages it is the
// difference of.
void sweep_solver::currents_by_laws() {
    for (int b = 0; b < bran_n; b++) {
        if (law_elems[b].empty()) continue;
        int e = law_elems[b][0];
        for (int f : law_elems[b])
            if (modulus2(z[f]) > modulus2(z[e])) e = f;
        phasor v = voltage_of(elem_terms[0][e]), w = voltage_of(elem_terms[1][e]);
        phasor i = quotient({v.Re - w.Re, v.Im - w.Im}, z[e]);
        current[b] = elem_dir[e] == -1 ? phasor{-i.Re, -i.Im} : i;
    }
    for (const balance& step : balances) {
        phasor i{0, 0};
        for (int s = step.first; s < step.last; s++) {
            phasor o = current[terms_of[s].bran];
            i = sum(i, {terms_of[s].sign * o.Re, terms_of[s].sign * o.Im});
        }
        current[step.bran] = i;
    }
    AC_currents_store(current.data());
}

run_stage sweep_solver::solve(double freq) {
    run_stage reached = STAGE_NONE;
    run_alone([&] {
        anal = ANAL_AC;
        omega = omega_of(freq);
        fp_debug = nullptr;
        if (node_solve() == 1) {
            reached = STAGE_TOPOLOGY;
        } else if (!meshes_always && laws_trusted()) {
            currents_by_laws();
            reached = STAGE_MESH_ANALYSIS;
        } else {
            mesh_solves_n++;
            reached = AC_mesh_analysis() == 1 ? STAGE_NODE_ANALYSIS : STAGE_MESH_ANALYSIS;
        }
    });
    return reached;
}

}  // namespace zolmet
