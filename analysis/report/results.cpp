// The result listings: node voltages and branch currents, DC or AC.

#include <cstring>

#include "analysis/model/tables.h"
#include "analysis/report/report.h"
#include "analysis/topology/topology.h"

namespace zolmet {

// Reads node_v in a DC run and node_V in an AC run, so the node analysis of the same kind must
// have succeeded first.
void node_v_fprint(report_stream* fp) {
    for (int n = 0; n < node_n; n++) {
        print(fp, "node ", int_2{n}, ": ");
        if (anal == ANAL_DC) print(fp, signed_sci_13_6{node_v[n]}, ' ');
        else print(fp, signed_sci_13_6{node_V[n].Re}, ',', signed_sci_13_6_left{node_V[n].Im}, ' ');
        for_each_cell(node_terms[n], terms_next, [&](int c) {
            const char* name = term_xy[terms_term[c]];
            // A terminal named "_,_" stays in the node's list but is not printed; the node's
            // voltage is listed even if no other terminal remains.
            if (std::strcmp(name, "_,_") != 0) print(fp, ' ', name);
        });
        print(fp, '\n');
    }
    print(fp, '\n');
}

void bran_i_fprint(report_stream* fp) {
    for (int b = 0; b < bran_n; b++) {
        print(fp, "bran ", int_2{b + 1});
        if (anal == ANAL_DC) print(fp, current_sign(bran_i_dir[b]), ' ', signed_sci_13_6{bran_i[b]}, ' ');
        else print(fp, ": ", signed_sci_13_6{bran_I[b].Re}, ',', signed_sci_13_6_left{bran_I[b].Im}, ' ');
        bran_chain_fprint(fp, b);
        print(fp, '\n');
    }
    print(fp, '\n');
}

}  // namespace zolmet
