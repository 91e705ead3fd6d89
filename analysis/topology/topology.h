// The topology stages: short circuits, nodes, branches, spanning tree and
// meshes, with their listings, and the branch terms the later stages use.
#ifndef ZOLMET_ANALYSIS_TOPOLOGY_TOPOLOGY_H
#define ZOLMET_ANALYSIS_TOPOLOGY_TOPOLOGY_H

#include <vector>

#include "analysis/model/tables.h"
#include "analysis/text/report_stream.h"

namespace zolmet {

// Lists every loop of zero-impedance elements through a voltage source under
// "*** SHORT CIRCUITS". Returns 1 when it found one (the run must end; the
// driver closes fp), 0 when there is none (nothing written).
int short_create(report_stream* fp);
// The loops short_create lists, found on the tables as they stand and
// written nowhere: each is its terminals in the listing's order, the first
// again at its end.
std::vector<std::vector<int>> short_loops();
// Whether element e has no impedance in this run (G, W, E; L in DC), so
// that a loop of such elements through a source is a short circuit.
bool is_shorting(int e);

// Groups the terminals into nodes (node 0 the ground node), writes the
// no-path-to-ground warning to fp_out when it applies, then "*** NODES".
void node_create();
void node_fprint(report_stream* fp);

// The element that continues e in series through its terminal t, or -1.
int elem_neigh(int e, int t);
// Chains the elements into directed branches and writes "*** BRANCHES".
void bran_create();
void bran_fprint(report_stream* fp);
// The branch as a chain: its start terminal, then each element with the
// terminal it leads to, towards the end terminal.
void bran_chain_fprint(report_stream* fp, int b);

// Builds the spanning tree and one mesh row per link in mesh_B and writes
// "*** SPANNING TREE" and "*** MESHES". Returns 0 to go on, 1 when a row
// could not be allocated (message shown; the run must end).
int mesh_create();
void tree_fprint(report_stream* fp, const int* term_pred, const int* term_bran);
void mesh_fprint(report_stream* fp, const int* bran_mark);

// Branch terms. A branch's element list runs from its start terminal to its
// end terminal; an element lies along the branch (elem_dir +1) when its
// first terminal is on the start side.
inline int bran_first(int b) { return eleml_elem[eleml_next[bran_eleml[b]]]; }
inline int bran_last(int b) { return eleml_elem[bran_eleml[b]]; }
inline int start_side(int e) { return elem_dir[e] == -1 ? elem_terms[1][e] : elem_terms[0][e]; }
inline int end_side(int e) { return elem_dir[e] == -1 ? elem_terms[0][e] : elem_terms[1][e]; }
inline int bran_start(int b) { return start_side(bran_first(b)); }
inline int bran_end(int b) { return end_side(bran_last(b)); }

// Visits the elements of branch b from its first to its last.
template <typename Visit>
void for_each_bran_elem(int b, Visit visit) {
    for_each_cell(bran_eleml[b], eleml_next, [&](int s) { visit(eleml_elem[s]); });
}

// Visits the elements attached to terminal t, in the description's order.
template <typename Visit>
void for_each_term_elem(int t, Visit visit) {
    for_each_cell(term_elems[t], elems_next, [&](int s) { visit(elems_elem[s]); });
}

}  // namespace zolmet

#endif
