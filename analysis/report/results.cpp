// The result listings: node voltages and branch currents, DC or AC.

#include <cstring>

#include "analysis/model/tables.h"
#include "analysis/report/report.h"
#include "analysis/topology/topology.h"

namespace zolmet {

void node_v_fprint(FILE* fp) {
    for (int n = 0; n < node_n; n++) {
        std::fprintf(fp, "node %2d: ", n);
        if (anal == ANAL_DC) std::fprintf(fp, "%+13.6e ", node_v[n]);
        else std::fprintf(fp, "%+13.6e,%-+13.6e ", node_V[n].Re, node_V[n].Im);
        for_each_cell(node_terms[n], terms_next, [&](int c) {
            const char* name = term_xy[terms_term[c]];
            if (std::strcmp(name, "_,_") != 0) std::fprintf(fp, " %s", name);
        });
        std::fprintf(fp, "\n");
    }
    std::fprintf(fp, "\n");
}

void bran_i_fprint(FILE* fp) {
    for (int b = 0; b < bran_n; b++) {
        std::fprintf(fp, "bran %2d", b + 1);
        if (anal == ANAL_DC) std::fprintf(fp, "%c %+13.6e ", "-++"[bran_i_dir[b] + 1], bran_i[b]);
        else std::fprintf(fp, ": %+13.6e,%-+13.6e ", bran_I[b].Re, bran_I[b].Im);
        bran_chain_fprint(fp, b);
        std::fprintf(fp, "\n");
    }
    std::fprintf(fp, "\n");
}

}  // namespace zolmet
