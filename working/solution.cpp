// The solutions of the built-up systems, the branch currents from the mesh
// currents, Kirchhoff's laws with their residuals and the power balance.

#include <cmath>

#include "analysis/model/kinds.h"
#include "analysis/model/tables.h"
#include "analysis/model/values.h"
#include "analysis/run/analyze.h"
#include "analysis/topology/topology.h"
#include "working/working.h"

namespace zolmet {

namespace {

// The voltage across element e from its first terminal to its second as
// the mesh system sees it: z I for an impedance, the source's value, 0 for
// the rest.
cvalue drop_of(int e, cvalue current) {
    double value = value_of(elem_value[e]);
    switch (elem_kind(e)) {
    case 'R': return value * current;
    // In DC the mesh system holds no term for a capacitor or an inductor, so both drop 0 here as
    // well, and the capacitor's division by value * omega is not reached.
    case 'C': return anal == ANAL_DC ? cvalue(0) : cvalue(0, -1.0 / (value * omega)) * current;
    case 'L': return anal == ANAL_DC ? cvalue(0) : cvalue(0, value * omega) * current;
    case 'E': {
        if (anal == ANAL_DC) return value_of(elem_value[e]);
        phasor p = phasor_of(elem_value[e]);
        return cvalue(p.Re, p.Im);
    }
    default: return 0;
    }
}

}  // namespace

matrix dense_of(const equations& system) {
    std::size_t n = system.rows.size();
    matrix a(n, std::vector<cvalue>(n));
    for (std::size_t i = 0; i < n; i++)
        for (const entry& c : system.rows[i].coefficients) a[i][c.column] = c.value;
    return a;
}

// Gaussian elimination with partial pivoting. The matrix and right-hand side are taken by value
// because both are overwritten; out is written only on success, so a false return leaves it as it
// was.
bool dense_solve(matrix a, std::vector<cvalue> x, std::vector<cvalue>* out) {
    std::size_t n = a.size();
    double largest = 0;
    for (const auto& row : a)
        for (cvalue v : row) largest = std::fmax(largest, std::abs(v));
    for (std::size_t k = 0; k < n; k++) {
        std::size_t m = k;
        for (std::size_t i = k + 1; i < n; i++)
            if (std::abs(a[i][k]) > std::abs(a[m][k])) m = i;
        // The pivot is measured against the largest entry of the whole matrix: with a largest
        // entry of 1000 it must exceed 1e-10. Written as a negated comparison, the test also
        // refuses a NaN pivot and a matrix of zeros.
        if (!(std::abs(a[m][k]) > 1e-13 * largest)) return false;
        std::swap(a[k], a[m]);
        std::swap(x[k], x[m]);
        // Column k below the pivot is not cleared, since neither the later steps nor the back
        // substitution read it again.
        for (std::size_t i = k + 1; i < n; i++) {
            cvalue t = a[i][k] / a[k][k];
            for (std::size_t j = k + 1; j < n; j++) a[i][j] -= t * a[k][j];
            x[i] -= t * x[k];
        }
    }
    // The index is unsigned, so it is tested before it is decremented: for n = 3 the rows run 2,
    // 1, 0.
    for (std::size_t k = n; k-- > 0;) {
        cvalue s = x[k];
        for (std::size_t j = k + 1; j < n; j++) s -= a[k][j] * x[j];
        x[k] = s / a[k][k];
    }
    *out = x;
    return true;
}

bool system_solve(const equations& system, const std::vector<cvalue>& rhs, std::vector<cvalue>* x) {
    return dense_solve(dense_of(system), rhs, x);
}

// Yields one sum per branch, in branch order, so that callers can index by branch number; an
// unsolved mesh system or a mismatched count of currents yields none, which callers detect by the
// size.
std::vector<branch_sum> branch_sums(const equations& mesh, const std::vector<cvalue>& mesh_currents) {
    std::vector<branch_sum> sums;
    if (!mesh.solved || mesh_currents.size() != mesh.unknowns.size()) return sums;
    for (int b = 0; b < bran_n; b++) {
        branch_sum s = {b, {}, 0};
        for (int l = 0; l < mesh_n; l++) {
            if (mesh_B[l][b] == 0) continue;
            s.meshes.push_back({l, mesh_B[l][b]});
            // A branch crossed by two meshes with signs +1 and -1, carrying 3 A and 1 A, has 3 - 1
            // = 2 A.
            s.value += double(mesh_B[l][b]) * mesh_currents[l];
        }
        sums.push_back(s);
    }
    return sums;
}

// Turns the branch's current into the element's own sense, first terminal to second. The branches
// must not be empty.
cvalue elem_current_of(int e, const std::vector<branch_sum>& branches) {
    return double(elem_dir[e]) * branches[elem_bran[e]].value;
}

// Node 0 is the reference and has no unknown, so node n is found at n - 1.
cvalue node_voltage_of(int n, const std::vector<cvalue>& node_solution) {
    return n > 0 ? node_solution[n - 1] : cvalue(0);
}

std::vector<law_line> kirchhoff_lines(const equations& node, const std::vector<branch_sum>& branches) {
    std::vector<law_line> lines;
    if (branches.size() != std::size_t(bran_n)) return lines;
    for (int n = 1; n < node_n && node.built; n++) {
        law_line line = {n, -1, {}, 0};
        for (int e = 0; e < elem_n; e++) {
            bool first = term_node[elem_terms[0][e]] == n, second = term_node[elem_terms[1][e]] == n;
            if (first == second) continue;  // not at the node, or inside it
            // Currents leaving the node count as positive: 2 A through an element from first
            // terminal to second adds +2 at the first one's node and -2 at the second's.
            int sign = first ? +1 : -1;
            cvalue i = double(sign) * elem_current_of(e, branches);
            line.terms.push_back({e, sign, i});
            line.residual += i;
        }
        lines.push_back(line);
    }
    for (int l = 0; l < mesh_n; l++) {
        law_line line = {-1, l, {}, 0};
        for (int b = 0; b < bran_n; b++) {
            if (mesh_B[l][b] == 0) continue;
            for_each_bran_elem(b, [&](int e) {
                if (rules_of(elem_kind(e)).zero_impedance[anal]) return;  // no voltage across
                // The mesh's sense through the branch times the element's sense in it: two
                // reversals, -1 * -1, give +1.
                int sign = mesh_B[l][b] * elem_dir[e];
                cvalue v = double(sign) * drop_of(e, elem_current_of(e, branches));
                line.terms.push_back({e, sign, v});
                line.residual += v;
            });
        }
        lines.push_back(line);
    }
    return lines;
}

power_balance power_of(const equations& node, const std::vector<branch_sum>& branches, bool peak) {
    power_balance balance;
    balance.peak = peak;
    if (!node.built || branches.size() != std::size_t(bran_n)) return balance;
    balance.built = true;
    for (int e = 0; e < elem_n; e++) {
        int p = term_node[elem_terms[0][e]], q = term_node[elem_terms[1][e]];
        elem_power x = {e, 0, elem_current_of(e, branches), 0};
        // A part of the circuit without a path to ground has no node
        // voltages, but each of its elements still has the voltage the mesh
        // system gives it, so that its sources' power is not left out.
        x.voltage = p >= 0 && q >= 0 ? node_voltage_of(p, node.solution) - node_voltage_of(q, node.solution)
                                     : drop_of(e, x.current);
        // Positive means absorbed. Amplitudes of 10 V and 2 A in phase give 10 W with peak set, 20
        // W without.
        x.power = anal == ANAL_DC ? x.voltage * x.current : x.voltage * std::conj(x.current) / (peak ? 2.0 : 1.0);
        // A source that feeds the circuit has negative power, so subtracting it raises the
        // delivered sum.
        if (elem_kind(e) == 'E') balance.delivered -= x.power;
        else balance.absorbed += x.power;
        balance.elements.push_back(x);
    }
    balance.residual = balance.delivered - balance.absorbed;
    return balance;
}

// Reads the tables the last run left, so it must be called before another run replaces them.
working working_of_last_run(bool peak) {
    working w;
    w.ac = anal == ANAL_AC;
    w.omega = omega;
    w.stage = last_run_stage();
    w.node = node_system();
    w.mesh = mesh_system();
    w.branches = branch_sums(w.mesh, w.mesh.solution);
    if (w.mesh.solved) {
        w.laws = kirchhoff_lines(w.node, w.branches);
        w.power = power_of(w.node, w.branches, peak);
    }
    // Set even when no balance was computed, because equivalent_between reads it for the largest
    // load power and needs only the node system.
    w.power.peak = peak;
    return w;
}

}  // namespace zolmet
