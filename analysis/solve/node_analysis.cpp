// Modified node analysis, DC and AC: node voltages and the currents of the
// counted sources.

#include <string>

#include "analysis/solve/forms.h"
#include "analysis/solve/matrix.h"

namespace zolmet {

namespace {

// Admittance of element e into *y; false for kinds without one.
bool admittance(int e, double* y) {
    if (elem_kind(e) != 'R') return false;
    *y = 1 / value_of(elem_value[e]);
    return true;
}

bool admittance(int e, phasor* y) {
    double value = value_of(elem_value[e]);
    switch (elem_kind(e)) {
    case 'R': *y = {1 / value, 0}; return true;
    case 'C': *y = {0, value * omega}; return true;
    case 'L': *y = {0, -1.0 / (value * omega)}; return true;
    default: return false;
    }
}

void unit_set(double& a, double sign) { a = sign; }
void unit_set(phasor& a, double sign) { a.Re = sign; }

// One current balance per node other than node 0 and one voltage equation
// per counted source (an E element whose first terminal has a node); the
// unknowns go into v, which is node_v or node_V seen from entry 1.
template <typename T>
int modified_node_analysis(T* node_values) {
    node_values[0] = T{};
    if (node_n < 2) return 0;
    int n = node_n - 1;
    for (int e = 0; e < elem_n; e++)
        if (elem_kind(e) == 'E' && term_node[elem_terms[0][e]] != -1) n++;
    if (n > NODE_MAX - 1) {
        std::string text = "ERROR: the node analysis needs more than " + std::to_string(NODE_MAX - 1) +
                           " unknowns; the circuit is not analysed";
        show_problem(PROBLEM_TOO_MANY_UNKNOWNS, -1, text);
        return 1;
    }
    T** G = matrix_new<T>(n);
    if (G == nullptr) return memory_refused();
    T* v = node_values + 1;
    for (int i = 0; i < n; i++) v[i] = T{};

    int r = node_n - 1;
    for (int e = 0; e < elem_n; e++) {
        char k = elem_kind(e);
        if (k == 'G' || k == 'W') continue;
        int p = term_node[elem_terms[0][e]];
        int q = term_node[elem_terms[1][e]];
        T y;
        if (admittance(e, &y)) {
            // An admittance that is not finite, or finite ones whose sum is not.
            bool finite = is_finite(y);
            auto add = [&](T& entry, int sign) {
                add_to(entry, y, sign);
                finite = finite && is_finite(entry);
            };
            if (p > 0) add(G[p - 1][p - 1], +1);
            if (q > 0) add(G[q - 1][q - 1], +1);
            if (p > 0 && q > 0) {
                add(G[p - 1][q - 1], -1);
                add(G[q - 1][p - 1], -1);
            }
            if (!finite) {
                matrix_free(G, n);
                return value_refused(e);
            }
        } else if (k == 'E' && p != -1) {
            T s;
            source_value(e, &s);
            if (!is_finite(s)) {
                matrix_free(G, n);
                return value_refused(e);
            }
            if (p > 0) {
                unit_set(G[r][p - 1], 1);
                unit_set(G[p - 1][r], 1);
            }
            if (q > 0) {
                unit_set(G[r][q - 1], -1);
                unit_set(G[q - 1][r], -1);
            }
            v[r] = s;
            r++;
        }
    }
    if (fp_debug != nullptr) {
        print(fp_debug, "*** MODIFIED NODE ANALYSIS EQUATIONS\n");
        system_fprint(fp_debug, n, G, v);
    }
    int result = solve(n, G, v);
    matrix_free(G, n);
    return result;
}

}  // namespace

int DC_modified_node_analysis() { return modified_node_analysis(node_v); }
int AC_modified_node_analysis() { return modified_node_analysis(node_V); }

}  // namespace zolmet
