// The voltage law listing: walks round the windows of the drawing, each
// written as a balance of element voltages with its values.

#include <cmath>

#include "analysis/model/tables.h"
#include "analysis/model/values.h"
#include "analysis/report/report.h"
#include "analysis/topology/topology.h"

namespace zolmet {

namespace {

constexpr int WALK_MAX = 200;  // branches one walk may record

signed char coord(int t, int i) { return static_cast<signed char>(term_xy[t][i]); }

// One walk: its branches in walk order and the direction each is travelled
// in (+1 along the branch, -1 against it).
struct kvl_walk {
    int bran[WALK_MAX];
    int dir[WALK_MAX];
    int bn;
};

// At terminal t0, reached with heading r0, the element to leave by: the
// first with the highest preference (turn one step on, straight on, turn
// one step back), or the arriving element e0 itself when none is above
// turning back. Branches already marked are not taken.
int leave_choose(int t0, int e0, int r0, const int* bran_mark) {
    int e2 = e0, r2 = r0 + 2;
    for_each_term_elem(t0, [&](int e1) {
        if (elem_kind(e1) == 'G' || bran_mark[elem_bran[e1]]) return;
        int d1 = elem_terms[0][e1] == t0 ? +1 : -1;
        int r1 = elem_rot(e1) + 1 - d1;
        if ((r1 - r0 + 6) % 4 > (r2 - r0 + 6) % 4) {
            e2 = e1;
            r2 = r1;
        }
    });
    return e2;
}

// Walks from element e round its window. Returns false when the walk does
// not come back to its start terminal within WALK_MAX branches.
bool walk_trace(int e, const int* bran_mark, kvl_walk& w, int* start) {
    int b = elem_bran[e];
    int d = (elem_rot(e) + 1) % 4 < 2 ? +1 : -1;
    w.bran[0] = b;
    w.dir[0] = elem_dir[e] * d;
    int t = w.dir[0] == +1 ? bran_start(b) : bran_end(b);
    int t0 = w.dir[0] == +1 ? bran_end(b) : bran_start(b);
    w.bn = 1;
    while (t0 != t) {
        if (w.bn == WALK_MAX) return false;
        int last = w.bn - 1;
        int e0 = w.dir[last] == +1 ? bran_last(w.bran[last]) : bran_first(w.bran[last]);
        int r0 = elem_rot(e0) + 1 - w.dir[last] * elem_dir[e0];
        int e2 = leave_choose(t0, e0, r0, bran_mark);
        int d2 = elem_terms[0][e2] == t0 ? +1 : -1;
        int b2 = elem_bran[e2];
        w.bran[w.bn] = b2;
        w.dir[w.bn] = elem_dir[e2] * d2;
        t0 = w.dir[w.bn] == +1 ? bran_end(b2) : bran_start(b2);
        w.bn++;
    }
    *start = t;
    return true;
}

// The AC voltage of R, C or L element e1 of value val as the law lists it,
// its branch b1's current taken along dir, in the order of the report's
// arithmetic.
phasor law_term(int e1, double val, int b1, int dir) {
    phasor I = bran_I[b1];
    switch (elem_kind(e1)) {
    case 'R': return {dir * val * I.Re, dir * val * I.Im};
    case 'C': return {dir * I.Im / val / omega, -dir * I.Re / val / omega};
    default: return {-dir * val * omega * I.Im, dir * val * omega * I.Re};
    }
}

// The terms of element e1 crossed in the walk: its branch b1 travelled in
// direction dir, and the element itself from its terminal 0 to 1 when s is +1.
// False, with nothing appended, when a value to list is not finite: an
// intermediate product can overflow although the voltage itself would not.
bool terms_append(int e1, int b1, int dir, int s, text_buffer* eq, text_buffer* values) {
    const char* name = elem_name[e1];
    char k = elem_kind(e1);
    if (anal == ANAL_DC) {
        if (k == 'R') print(eq, term_sign(dir * bran_i_dir[b1]), 'I', b1 + 1, '*', name);
        else if (k == 'E') print(eq, term_sign(s), name);
        return true;
    }
    if (k == 'R' || k == 'C' || k == 'L') {
        phasor v = law_term(e1, value_of(elem_value[e1]), b1, dir);
        double re = v.Re, im = v.Im;
        if (!std::isfinite(re) || !std::isfinite(im)) return false;
        print(eq, term_sign(dir), 'V', name);
        print(values, ' ', value_sign(dir), 'V', name, '=', general_G{re}, ',', general_G{im});
    } else if (k == 'E') {
        phasor Val = phasor_of(elem_value[e1]);
        double re = s * Val.Re, im = s * Val.Im;
        if (!std::isfinite(re) || !std::isfinite(im)) return false;
        print(eq, term_sign(s), name);
        print(values, ' ', value_sign(s), name, '=', general_G{re}, ',', general_G{im});
    }
    return true;
}

// Writes the loop's line; 1 without writing it (message shown) when one of
// its values is not finite.
int loop_fprint(report_stream* fp, const kvl_walk& w, int t) {
    text_buffer kvl_terms, kvl_eq, kvl_values;
    int t0 = t, r0 = -1;
    for (int k = 0; k < w.bn; k++) {
        int b1 = w.bran[k];
        int elem[ELEM_MAX];
        int en = 0;
        for_each_bran_elem(b1, [&](int e) { elem[en++] = e; });
        for (int i = 0; i < en; i++) {
            int e1 = w.dir[k] == +1 ? elem[i] : elem[en - 1 - i];
            int s = w.dir[k] * elem_dir[e1];
            int r1 = (elem_rot(e1) + 1 - s) % 4;
            int t1 = s == -1 ? elem_terms[0][e1] : elem_terms[1][e1];
            // Corners: the terminals where the heading changes.
            if (r1 != r0) print(&kvl_terms, ' ', term_xy[t0]);
            t0 = t1;
            r0 = r1;
            if (!terms_append(e1, b1, w.dir[k], s, &kvl_eq, &kvl_values)) return value_refused(e1);
        }
    }
    print(&kvl_terms, ' ', term_xy[t0]);
    print(fp, "loop ", kvl_terms.text, ": ", kvl_eq.text, "=0 ", kvl_values.text, '\n');
    return 0;
}

}  // namespace

int KVL_overflow_element(const double* values) {
    if (anal != ANAL_AC) return -1;
    for (int e = 0; e < elem_n; e++) {
        char k = elem_kind(e);
        if (k != 'R' && k != 'C' && k != 'L') continue;
        double val = values != nullptr ? values[e] : value_of(elem_value[e]);
        phasor v = law_term(e, val, elem_bran[e], +1);  // the sign of dir changes no finiteness
        if (!std::isfinite(v.Re) || !std::isfinite(v.Im)) return e;
    }
    return -1;
}

int elem_rot(int e) {
    int t0 = elem_terms[0][e], t1 = elem_terms[1][e];
    signed char x0 = coord(t0, 0), y0 = coord(t0, 2);
    signed char x1 = coord(t1, 0), y1 = coord(t1, 2);
    return (y0 > y1) + 2 * (x0 > x1) + 3 * (y0 < y1);
}

// Each branch starts at most one walk, and a branch that has started one
// takes part in no later walk, so the walks follow the windows of the
// drawing one after the other. A walk that comes back over its own first
// branch (a dead end) writes nothing, and neither does one that never
// comes back to its start. Returns 1 when a loop's value is not finite
// (message shown; the run must end), 0 otherwise.
int KVL_fprint(report_stream* fp) {
    int bran_mark[BRAN_MAX];
    for (int b = 0; b < bran_n; b++) bran_mark[b] = 0;
    kvl_walk w;
    for (int o = 0; o < elem_n; o++) {
        int e = elem_order[o];
        int b = elem_bran[e];
        if (elem_kind(e) == 'G' || bran_mark[b]) continue;
        int t = -1;
        bool closed = walk_trace(e, bran_mark, w, &t);
        bran_mark[b] = 1;
        if (!closed) continue;
        if (w.bn > 1 && w.bran[w.bn - 1] == w.bran[0]) continue;
        if (loop_fprint(fp, w, t) == 1) return 1;
    }
    print(fp, '\n');
    return 0;
}

}  // namespace zolmet
