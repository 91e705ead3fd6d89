// The circuit tables: every stage of an analysis run reads and writes these
// global, fixed-size tables; no stage hands tables to another as arguments.
//
// Lists. Three families of circular singly linked lists are threaded through
// index tables: the head of a list designates its last cell, the next cell of
// the last cell is the first, a one-cell list links to itself, and a head of
// -1 marks an empty list. Cells are handed out from 0 and never released
// within a run; each family's count is the index of its next free cell.
#ifndef ZOLMET_ANALYSIS_MODEL_TABLES_H
#define ZOLMET_ANALYSIS_MODEL_TABLES_H

#include <cstdint>
#include <cstdio>
#include <vector>

#include "analysis/model/kinds.h"

namespace zolmet {

class report_stream;

using index = std::int16_t;  // table index or count; -1 for none
using direc = std::int16_t;  // +1 along a direction, -1 against it
using real = double;

struct phasor {  // complex number in rectangular form
    double Re;
    double Im;
};

// Capacities.
constexpr int TERM_MAX = 100;   // terminals
constexpr int ELEMS_MAX = 400;  // cells of the terminal element lists
constexpr int ELEM_MAX = 200;   // elements
constexpr int NODE_MAX = 100;   // nodes
constexpr int TERMS_MAX = 100;  // cells of the node terminal lists
constexpr int BRAN_MAX = 200;   // branches
constexpr int ELEML_MAX = 200;  // cells of the branch element lists
constexpr int MESH_MAX = 200;   // meshes
constexpr int TERM_NAME = 4;    // terminal name: 3 characters and the terminator
constexpr int ELEM_NAME = 10;   // element name: 9 characters and the terminator
constexpr int ELEM_VALUE = 23;  // value text: 22 characters and the terminator

// The two kinds of run, as stored in anal.
constexpr int ANAL_DC = 0;
constexpr int ANAL_AC = 1;

// Run globals, set by the run driver before any stage.
extern FILE* fp_in;     // the circuit description, open for reading
extern report_stream* fp_out;    // the report, open for writing
extern report_stream* fp_debug;  // the same stream as fp_out: stage titles and listings;
                                 // null while a sweep solves again (no listings then)
extern int anal;                 // the kind of run: ANAL_DC or ANAL_AC
extern double omega;    // AC: 2 pi times the frequency; a DC run leaves it

// The angular frequency of freq hertz, as every AC run sets omega (the
// factor is the double nearest to 2 pi).
inline double omega_of(double freq) { return 6.283185307179586 * freq; }

// Terminals, 0 .. term_n-1. Filled by the reader.
extern index term_n;
extern char term_xy[TERM_MAX][TERM_NAME];  // name "x,y"; "_,_" is ground
extern index term_order[TERM_MAX];         // position -> terminal (reader's order)
extern index term_node[TERM_MAX];          // node of the terminal, -1 none (node stage)
extern index term_elems[TERM_MAX];         // head of the terminal's element list

// Cells of the terminals' element lists, 0 .. elems_n-1: two per element,
// in the order of the description's lines. Filled by the reader.
extern index elems_n;
extern index elems_next[ELEMS_MAX];
extern index elems_elem[ELEMS_MAX];

// Elements, 0 .. elem_n-1. Filled by the reader, except elem_bran and
// elem_dir, which the branch stage fills.
extern index elem_n;
extern char elem_name[ELEM_MAX][ELEM_NAME];    // first character: kind G W R C L E
extern char elem_value[ELEM_MAX][ELEM_VALUE];  // value text (R, E; AC also C, L)
extern index elem_order[ELEM_MAX];             // position -> element (G last)
extern index elem_bran[ELEM_MAX];              // branch of the element
extern direc elem_dir[ELEM_MAX];               // +1: first terminal towards branch start
extern index elem_terms[2][ELEM_MAX];          // first and second terminal
extern char elem_meter[ELEM_MAX];              // a meter's own letter V or A, else 0

// Nodes, 0 .. node_n-1; node 0 is ground when the ground terminal exists.
// node_v / node_V: the node voltages from entry 1 on (entry 0 is ground),
// followed by the currents of the counted voltage sources (node analysis).
extern index node_n;
extern real node_v[NODE_MAX];
extern phasor node_V[NODE_MAX];
extern index node_terms[NODE_MAX];  // head of the node's terminal list

// Cells of the nodes' terminal lists, one per terminal that has a node.
// Filled by the node stage.
extern index terms_n;
extern index terms_next[TERMS_MAX];
extern index terms_term[TERMS_MAX];
extern index terms_elem[TERMS_MAX];  // joining element, -1 in a node's first cell

// Branches, 0 .. bran_n-1. bran_eleml is filled by the branch stage; the
// currents by the mesh analysis (DC: magnitude in bran_i, sign in
// bran_i_dir; AC: bran_I along the branch, bran_i_dir always +1).
extern index bran_n;
extern real bran_i[BRAN_MAX];
extern direc bran_i_dir[BRAN_MAX];
extern phasor bran_I[BRAN_MAX];
extern index bran_eleml[BRAN_MAX];  // head: the cell of the branch's last element

// Cells of the branches' element lists, one per element, start to end.
extern index eleml_n;
extern index eleml_next[ELEML_MAX];
extern index eleml_elem[ELEML_MAX];

// Meshes, 0 .. mesh_n-1: one heap row of bran_n entries each (+1 the mesh
// runs along the branch, -1 against it, 0 not through it). The mesh stage
// releases the previous run's rows before it allocates new ones, so mesh_n
// and the rows survive from one run to the next.
extern index mesh_n;
extern direc* mesh_B[MESH_MAX];

// The loops the short circuit stage listed, each its terminals with the
// first again at its end; emptied by the reader, filled by that stage.
extern std::vector<std::vector<int>> short_listed;

// Releases the rows of mesh_B counted by mesh_n and sets mesh_n to 0.
void mesh_rows_release();

// An element's kind: the first character of its stored name.
inline char elem_kind(int e) { return elem_name[e][0]; }

// The name the description gives element e: the reader stores a meter NAME
// as the resistor R_NAME (with a value) or the wire W_NAME (an ammeter
// without one), and marks it in elem_meter; a resistor the user calls R_V1
// is no meter.
inline const char* elem_written_name(int e) { return elem_meter[e] ? elem_name[e] + METER_PREFIX : elem_name[e]; }

// The terminal of element e that is not t: its first terminal unless that
// is t, and then its second.
inline int other_terminal(int e, int t) {
    return elem_terms[0][e] != t ? elem_terms[0][e] : elem_terms[1][e];
}

// Visits the cells of a circular list from its first cell to its last
// (the head); an empty list (head -1) visits nothing.
template <typename Visit>
void for_each_cell(int head, const index* next, Visit visit) {
    if (head < 0) return;
    int s = head;
    do {
        s = next[s];
        visit(s);
    } while (s != head);
}

// Appends cell s to the list whose head is *head.
inline void list_append(index* head, index* next, int s) {
    if (*head < 0) {
        next[s] = static_cast<index>(s);
    } else {
        next[s] = next[*head];
        next[*head] = static_cast<index>(s);
    }
    *head = static_cast<index>(s);
}

}  // namespace zolmet

#endif
