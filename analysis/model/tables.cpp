// The circuit tables themselves with the reader's places, and the release of
// the last run's mesh rows.

#include "analysis/model/tables.h"

#include <cstdlib>

#include "analysis/model/places.h"

namespace zolmet {

FILE* fp_in;
report_stream* fp_out;
report_stream* fp_debug;
int anal;
double omega;

index term_n;
char term_xy[TERM_MAX][TERM_NAME];
index term_order[TERM_MAX];
index term_node[TERM_MAX];
index term_elems[TERM_MAX];

index elems_n;
index elems_next[ELEMS_MAX];
index elems_elem[ELEMS_MAX];

index elem_n;
char elem_name[ELEM_MAX][ELEM_NAME];
char elem_value[ELEM_MAX][ELEM_VALUE];
index elem_order[ELEM_MAX];
index elem_bran[ELEM_MAX];
direc elem_dir[ELEM_MAX];
index elem_terms[2][ELEM_MAX];
char elem_meter[ELEM_MAX];

index node_n;
real node_v[NODE_MAX];
phasor node_V[NODE_MAX];
index node_terms[NODE_MAX];

index terms_n;
index terms_next[TERMS_MAX];
index terms_term[TERMS_MAX];
index terms_elem[TERMS_MAX];

index bran_n;
real bran_i[BRAN_MAX];
direc bran_i_dir[BRAN_MAX];
phasor bran_I[BRAN_MAX];
index bran_eleml[BRAN_MAX];

index eleml_n;
index eleml_next[ELEML_MAX];
index eleml_elem[ELEML_MAX];

index mesh_n;
direc* mesh_B[MESH_MAX];

std::vector<std::vector<int>> short_listed;

std::vector<piece_place> piece_places;
std::vector<byte_place> byte_places;
index elem_piece[ELEM_MAX];

void mesh_rows_release() {
    for (int l = 0; l < mesh_n; l++) {
        std::free(mesh_B[l]);
        mesh_B[l] = nullptr;
    }
    mesh_n = 0;
}

namespace {
// The last run's mesh rows are released when the program or library is
// unloaded, so that nothing the tables own outlives them.
struct release_at_unload {
    ~release_at_unload() { mesh_rows_release(); }
} at_unload;
}  // namespace

}  // namespace zolmet
