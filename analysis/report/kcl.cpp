// The current law listing: one balance of branch currents per terminal.

#include "analysis/model/tables.h"
#include "analysis/report/report.h"
#include "analysis/topology/topology.h"

namespace zolmet {

namespace {

// +1 when the branch of element e points into terminal t, -1 when it points
// away, 0 when it has both ends or none at t.
int bran_sense(int e, int t) {
    int b = elem_bran[e];
    return (bran_end(b) == t) - (bran_start(b) == t);
}

}  // namespace

void KCL_fprint(report_stream* fp) {
    int dir[BRAN_MAX];  // sign of each branch current in the terminal's equation
    for (int b = 0; b < bran_n; b++) dir[b] = 0;
    for (int o = 0; o < term_n; o++) {
        int t = term_order[o];
        // Terminals touched by a ground connection, and terminals inside
        // branches, get no equation.
        int f = 0;
        bool grounded = false;
        for_each_term_elem(t, [&](int e) {
            if (grounded || elem_kind(e) == 'G') grounded = true;
            else f |= bran_sense(e, t);
        });
        if (f == 0 || grounded) continue;
        for_each_term_elem(t, [&](int e) { dir[elem_bran[e]] = bran_sense(e, t) * bran_i_dir[elem_bran[e]]; });

        print(fp, "term ", term_xy[t], ' ');
        for (int b = 0; b < bran_n; b++)
            if (dir[b] != 0) print(fp, term_sign(dir[b]), 'I', b + 1);
        print(fp, "=0");
        if (anal == ANAL_AC) {
            for (int b = 0; b < bran_n; b++)
                if (dir[b] != 0)
                    print(fp, ' ', value_sign(dir[b]), 'I', b + 1, '=', general_G{dir[b] * bran_I[b].Re}, ',',
                          general_G{dir[b] * bran_I[b].Im});
        }
        print(fp, '\n');
        for (int b = 0; b < bran_n; b++) dir[b] = 0;
    }
    print(fp, '\n');
}

}  // namespace zolmet
