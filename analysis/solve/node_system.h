// The modified node system, DC and AC, built from the tables into any
// store of coefficients: the report's dense matrix or a solver's own.
#ifndef ZOLMET_ANALYSIS_SOLVE_NODE_SYSTEM_H
#define ZOLMET_ANALYSIS_SOLVE_NODE_SYSTEM_H

#include <string>

#include "analysis/solve/forms.h"

namespace zolmet {

inline void unit_set(double& a, double sign) { a = sign; }
inline void unit_set(phasor& a, double sign) { a.Re = sign; }

// The number of unknowns: one per node other than node 0 and one per
// counted source (an E element whose first terminal has a node); 0 when
// there is at most one node. -1, with the message shown, when the tables'
// node values cannot hold them.
inline int node_unknowns() {
    if (node_n < 2) return 0;
    int n = node_n - 1;
    for (int e = 0; e < elem_n; e++)
        if (elem_kind(e) == 'E' && term_node[elem_terms[0][e]] != -1) n++;
    if (n > NODE_MAX - 1) {
        std::string text = "ERROR: the node analysis needs more than " + std::to_string(NODE_MAX - 1) +
                           " unknowns; the circuit is not analysed";
        show_problem(PROBLEM_TOO_MANY_UNKNOWNS, -1, text);
        return -1;
    }
    return n;
}

// The element values as the tables' texts give them, read at each use.
struct values_as_written {
    template <typename T>
    bool admittance(int e, T* y) const { return zolmet::admittance(e, y); }
    template <typename T>
    void source(int e, T* s) const { source_value(e, s); }
};

// One current balance per node other than node 0 and one voltage equation
// per counted source, summed into the zeroed coefficients that entry(i, j)
// designates (a reference), the right-hand side into v; the admittances and
// source values come from `values`, which gives what values_as_written
// gives. Returns 0, or 1 when an element gives no finite coefficient
// (message shown). The coefficients are added in the description's order,
// so every store holds the same sums.
template <typename T, typename Entry, typename Values>
int node_system_fill(Entry&& entry, T* v, const Values& values) {
    int r = node_n - 1;
    for (int e = 0; e < elem_n; e++) {
        char k = elem_kind(e);
        if (k == 'G' || k == 'W') continue;
        int p = term_node[elem_terms[0][e]];
        int q = term_node[elem_terms[1][e]];
        T y;
        if (values.admittance(e, &y)) {
            // An admittance that is not finite, or finite ones whose sum is not.
            bool finite = is_finite(y);
            auto add = [&](T& coefficient, int sign) {
                add_to(coefficient, y, sign);
                finite = finite && is_finite(coefficient);
            };
            if (p > 0) add(entry(p - 1, p - 1), +1);
            if (q > 0) add(entry(q - 1, q - 1), +1);
            if (p > 0 && q > 0) {
                add(entry(p - 1, q - 1), -1);
                add(entry(q - 1, p - 1), -1);
            }
            if (!finite) return value_refused(e);
        } else if (k == 'E' && p != -1) {
            T s;
            values.source(e, &s);
            if (!is_finite(s)) return value_refused(e);
            if (p > 0) {
                unit_set(entry(r, p - 1), 1);
                unit_set(entry(p - 1, r), 1);
            }
            if (q > 0) {
                unit_set(entry(r, q - 1), -1);
                unit_set(entry(q - 1, r), -1);
            }
            v[r] = s;
            r++;
        }
    }
    return 0;
}

}  // namespace zolmet

#endif
