// The branch stage: series chains of elements joined into branches, and
// the branch listing.

#include "analysis/topology/topology.h"
#include "platform/message_box.h"

namespace zolmet {

namespace {

int cell_new(int e) {
    int c = eleml_n;
    eleml_elem[c] = static_cast<index>(e);
    eleml_n++;
    if (eleml_n == ELEML_MAX) show_problem(PROBLEM_TABLE_FULL, -1, "ERROR: insufficient space in list eleml");
    return c;
}

void cell_link_after(int after, int c) {
    eleml_next[c] = eleml_next[after];
    eleml_next[after] = static_cast<index>(c);
}

int elems_count(int t) {
    int count = 0;
    for_each_cell(term_elems[t], elems_next, [&](int) { count++; });
    return count;
}

// Follows the series chain from element e through terminal t on one side of
// the branch b. Backward (side 0) elements are linked right after the start
// element's cell, forward (side 1) elements after the cell added last, so
// the list runs from the start terminal to the end terminal. Returns the
// cell added last on this side, or start_cell when it added none.
int side_follow(int b, int e, int side, int start_cell, int* elem_mark) {
    int x = e, t = elem_terms[side][e], last_cell = start_cell;
    for (;;) {
        int y = elem_neigh(x, t);
        if (y == -1 || elem_mark[y]) return last_cell;
        elem_mark[y] = 1;
        elem_bran[y] = static_cast<index>(b);
        elem_dir[y] = elem_terms[side][y] == t ? -1 : +1;
        int c = cell_new(y);
        cell_link_after(side == 0 ? start_cell : last_cell, c);
        last_cell = c;
        x = y;
        t = side == 0 ? start_side(y) : end_side(y);
    }
}

}  // namespace

int elem_neigh(int e, int t) {
    if (elem_kind(e) == 'G') return -1;
    if (elems_count(t) != 2) return -1;
    int head = term_elems[t];
    int neigh = elems_elem[head] == e ? elems_elem[elems_next[head]] : elems_elem[head];
    return elem_kind(neigh) == 'G' ? -1 : neigh;
}

void bran_create() {
    int elem_mark[ELEM_MAX];  // 1 once the element is in a branch
    bran_n = 0;
    eleml_n = 0;
    for (int e = 0; e < elem_n; e++) elem_mark[e] = 0;
    for (int o = 0; o < elem_n; o++) {
        int e = elem_order[o];
        if (elem_mark[e]) continue;
        int b = bran_n;
        elem_mark[e] = 1;
        elem_bran[e] = static_cast<index>(b);
        elem_dir[e] = +1;
        int c = cell_new(e);
        eleml_next[c] = static_cast<index>(c);
        side_follow(b, e, 0, c, elem_mark);
        bran_eleml[b] = static_cast<index>(side_follow(b, e, 1, c, elem_mark));
        bran_n++;
        if (bran_n == BRAN_MAX) show_problem(PROBLEM_TABLE_FULL, -1, "ERROR: too many branches");
    }
    print(fp_debug, "*** BRANCHES\n");
    bran_fprint(fp_debug);
}

void bran_chain_fprint(report_stream* fp, int b) {
    print(fp, ' ', term_xy[bran_start(b)]);
    for_each_bran_elem(b, [&](int e) { print(fp, ' ', left_3{elem_name[e]}, ' ', term_xy[end_side(e)]); });
}

void bran_fprint(report_stream* fp) {
    for (int b = 0; b < bran_n; b++) {
        print(fp, "bran ", int_2{b + 1}, ": ");
        print(fp, " [", term_xy[bran_start(b)], "...", term_xy[bran_end(b)], "] ");
        bran_chain_fprint(fp, b);
        print(fp, '\n');
    }
    print(fp, '\n');
}

}  // namespace zolmet
