// Small diagonal coefficients of the node and mesh systems, worked out from
// the element values as the analyses work them out: a node whose
// admittances, or a mesh whose impedances, add up to less than the pivot
// limit of the solver (1e-8 in DC; a modulus of 1e-6 in AC) leaves it no
// usable pivot in that row.

#include "results/system_hints.h"

#include <cmath>
#include <string_view>

#include "analysis/model/tables.h"
#include "analysis/model/values.h"
#include "analysis/solve/solve.h"
#include "analysis/topology/topology.h"
#include "results/text.h"

namespace zolmet {

namespace {

struct complex_sum {
    double re = 0;
    double im = 0;
    void add(double r, double i) {
        re += r;
        im += i;
    }
    double modulus() const { return std::hypot(re, im); }
};

double pivot_limit() { return anal == ANAL_DC ? PIVOT_MIN_DC : PIVOT_MIN_AC_MODULUS; }

// The admittance (or impedance) of element e into *sum; false for kinds
// without one in this kind of run.
bool admittance_add(int e, bool impedance, complex_sum* sum) {
    double value = value_of(elem_value[e]);
    char k = elem_kind(e);
    if (k == 'R') {
        sum->add(impedance ? value : 1 / value, 0);
        return true;
    }
    if (anal == ANAL_DC || (k != 'C' && k != 'L')) return false;
    // j omega C is the admittance of C and j omega L the impedance of L;
    // the other two are -j over them.
    double reactive = value * omega;
    sum->add(0, (k == 'C') != impedance ? reactive : -1 / reactive);
    return true;
}

void node_hints(std::vector<system_hint>* hints) {
    for (int n = 1; n < node_n; n++) {
        complex_sum diagonal;
        system_hint hint;
        bool source = false;
        for (int e = 0; e < elem_n; e++) {
            bool p = term_node[elem_terms[0][e]] == n, q = term_node[elem_terms[1][e]] == n;
            if (!p && !q) continue;
            if (elem_kind(e) == 'E' && term_node[elem_terms[0][e]] != -1) source = true;
            if (p != q && admittance_add(e, false, &diagonal)) hint.elements.push_back(e);
        }
        if (source || diagonal.modulus() >= pivot_limit()) continue;
        hint.what = "node " + std::to_string(n) + " (";
        std::string terminals;
        for_each_cell(node_terms[n], terms_next, [&](int c) {
            if (std::string_view(term_xy[terms_term[c]]) != "_,_")
                terminals += (terminals.empty() ? "" : " ") + shown(term_xy[terms_term[c]]);
        });
        hint.what += terminals + "): its admittances add up to " + number_text(diagonal.modulus()) +
                     " S, below the solver's limit of " + number_text(pivot_limit());
        hints->push_back(hint);
    }
}

void mesh_hints(std::vector<system_hint>* hints) {
    for (int l = 0; l < mesh_n; l++) {
        complex_sum diagonal;
        system_hint hint;
        for (int b = 0; b < bran_n; b++) {
            if (mesh_B[l][b] == 0) continue;
            for_each_bran_elem(b, [&](int e) {
                admittance_add(e, true, &diagonal);
                if (elem_kind(e) != 'G') hint.elements.push_back(e);
            });
        }
        if (diagonal.modulus() >= pivot_limit()) continue;
        hint.what = "mesh " + std::to_string(l + 1) + ": its impedances add up to " +
                    number_text(diagonal.modulus()) + " ohms, below the solver's limit of " +
                    number_text(pivot_limit());
        hints->push_back(hint);
    }
}

}  // namespace

std::vector<system_hint> system_hints(bool node_analysis) {
    std::vector<system_hint> hints;
    if (node_analysis) node_hints(&hints);
    else mesh_hints(&hints);
    return hints;
}

}  // namespace zolmet
