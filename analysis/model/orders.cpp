// The terminal and element orders. Both are made by the same exchange sort
// with halving gaps; the comparisons have ties that the sort does not
// resolve stably, so the sort itself fixes the numbering of nodes and
// branches and the order of several listings.
#include "analysis/model/reader.h"
#include "analysis/model/tables.h"

namespace zolmet {

namespace {

signed char term_char(int t, int i) { return static_cast<signed char>(term_xy[t][i]); }

// Terminal a comes after terminal b: names beginning with an underscore
// last, then the third character descending, then the first ascending.
bool term_after(int a, int b) {
    if (term_xy[b][0] == '_') return false;
    if (term_xy[a][0] == '_') return true;
    signed char a0 = term_char(a, 0), a2 = term_char(a, 2);
    signed char b0 = term_char(b, 0), b2 = term_char(b, 2);
    if (b2 > a2) return true;
    if (b2 != a2) return false;
    return b0 < a0;
}

int low_terminal(int x) {
    int t0 = elem_terms[0][x], t1 = elem_terms[1][x];
    return term_after(t1, t0) ? t0 : t1;
}

int high_terminal(int x) {
    int t0 = elem_terms[0][x], t1 = elem_terms[1][x];
    return term_after(t1, t0) ? t1 : t0;
}

// Element a comes after element b: G elements last, then by low terminal in
// terminal order; with the same low terminal, the later high terminal first.
bool elem_after(int a, int b) {
    if (elem_kind(b) == 'G') return false;
    if (elem_kind(a) == 'G') return true;
    int la = low_terminal(a), lb = low_terminal(b);
    if (term_after(la, lb)) return true;
    if (la == lb) return !term_after(high_terminal(a), high_terminal(b));
    return false;
}

template <typename After>
void shell_sort(index* order, int n, After after) {
    for (int i = 0; i < n; i++) order[i] = static_cast<index>(i);
    for (int gap = n / 2; gap >= 1; gap /= 2) {
        for (int i = gap; i < n; i++) {
            for (int j = i - gap; j >= 0 && after(order[j], order[j + gap]); j -= gap) {
                index swap = order[j];
                order[j] = order[j + gap];
                order[j + gap] = swap;
            }
        }
    }
}

}  // namespace

void orders_create() {
    shell_sort(term_order, term_n, term_after);
    shell_sort(elem_order, elem_n, elem_after);
}

}  // namespace zolmet
