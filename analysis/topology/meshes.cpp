// The spanning tree and the meshes: one mesh row per link, and the tree
// and mesh listings.

#include <cstdlib>

#include "analysis/topology/topology.h"
#include "platform/message_box.h"

namespace zolmet {

namespace {

// Grows one breadth-first tree from root r over the branches: the first
// branch that reaches a terminal not yet in the tree becomes its tree branch.
void tree_grow(int r, int* term_pred, int* term_bran, int* bran_mark, int* link_n) {
    int term_fifo[TERM_MAX];
    int head = 0, tail = 0;
    term_pred[r] = r;
    term_fifo[tail++] = r;
    while (head < tail) {
        int t = term_fifo[head++];
        for_each_term_elem(t, [&](int e) {
            int b1 = elem_bran[e];
            int t1 = bran_end(b1) != t ? bran_end(b1) : bran_start(b1);
            if (term_pred[t1] != -1) return;
            bran_mark[b1] = 1;
            (*link_n)--;
            term_pred[t1] = t;
            term_bran[t1] = b1;
            term_fifo[tail++] = t1;
        });
    }
}

// Fills the mesh row of link b: the link itself, then the tree paths from
// both of its ends up to the root, which cancel where they coincide.
void mesh_fill(direc* row, int b, const int* term_pred, const int* term_bran) {
    row[b] = +1;
    for (int t = bran_start(b); term_pred[t] != t; t = term_pred[t]) {
        int bb = term_bran[t];
        row[bb] += bran_end(bb) == t ? +1 : -1;
    }
    for (int t = bran_end(b); term_pred[t] != t; t = term_pred[t]) {
        int bb = term_bran[t];
        row[bb] += bran_start(bb) == t ? +1 : -1;
    }
}

}  // namespace

int mesh_create() {
    int term_pred[TERM_MAX];  // -1 not in the tree; itself for a root; else the parent
    int term_bran[TERM_MAX];  // tree branch to the parent
    int bran_mark[BRAN_MAX];  // 1 tree branch, 0 link
    int link_n = bran_n;
    for (int b = 0; b < bran_n; b++) bran_mark[b] = 0;
    for (int t = 0; t < term_n; t++) term_pred[t] = -1;
    for (int b = 0; b < bran_n; b++)
        if (term_pred[bran_start(b)] == -1) tree_grow(bran_start(b), term_pred, term_bran, bran_mark, &link_n);
    print(fp_debug, "*** SPANNING TREE\n");
    tree_fprint(fp_debug, term_pred, term_bran);

    mesh_rows_release();
    for (int l = 0; l < link_n; l++) {
        mesh_B[l] = static_cast<direc*>(std::calloc(bran_n, sizeof(direc)));
        if (mesh_B[l] == nullptr) {
            mesh_n = static_cast<index>(l);
            mesh_rows_release();
            show_problem(PROBLEM_NO_MEMORY, -1, "ERROR: insufficient memory for the meshes");
            return 1;
        }
    }
    mesh_n = 0;
    for (int b = 0; b < bran_n; b++) {
        if (bran_mark[b]) continue;
        mesh_fill(mesh_B[mesh_n], b, term_pred, term_bran);
        mesh_n++;
    }
    print(fp_debug, "*** MESHES\n");
    mesh_fprint(fp_debug, bran_mark);
    return 0;
}

namespace {

// Depth-first walk of the forest: path holds the terminals from the root
// down to the terminal being visited, line the path of the line written
// last; a new line leaves blank the part it shares with that one.
struct tree_walk {
    report_stream* fp;
    const int* term_pred;
    const int* term_bran;
    int path[TERM_MAX];
    int line[TERM_MAX];
    int line_n;
};

void path_fprint(tree_walk& w, int depth) {
    int indent = 0;
    while (indent < w.line_n && indent <= depth && w.line[indent] == w.path[indent]) indent++;
    if (indent >= 1) print(w.fp, blanks{(indent - 1) * 9 + 3});
    for (int d = indent; d <= depth; d++) {
        int t = w.path[d];
        if (d > 0) print(w.fp, "  ", int_2{w.term_bran[t] + 1}, "..");
        print(w.fp, term_xy[t]);
    }
    print(w.fp, '\n');
    for (int d = 0; d <= depth; d++) w.line[d] = w.path[d];
    w.line_n = depth + 1;
}

void subtree_fprint(tree_walk& w, int t, int depth) {
    w.path[depth] = t;
    bool leaf = true;
    for (int t1 = 0; t1 < term_n; t1++) {
        if (t1 == t || w.term_pred[t1] != t) continue;
        leaf = false;
        subtree_fprint(w, t1, depth + 1);
    }
    if (leaf) path_fprint(w, depth);
}

}  // namespace

void tree_fprint(report_stream* fp, const int* term_pred, const int* term_bran) {
    tree_walk w{fp, term_pred, term_bran, {}, {}, 0};
    for (int t = 0; t < term_n; t++)
        if (term_pred[t] == t) subtree_fprint(w, t, 0);
    print(fp, '\n');
}

void mesh_fprint(report_stream* fp, const int* bran_mark) {
    print(fp, "bran   :");
    for (int b = 0; b < bran_n; b++) print(fp, ' ', int_2{b + 1});
    print(fp, '\n');
    print(fp, "-------+");
    for (int b = 0; b < bran_n; b++) print(fp, "--", bran_mark[b] ? '-' : '*');
    print(fp, '\n');
    for (int l = 0; l < mesh_n; l++) {
        print(fp, "mesh ", int_2{l + 1}, ':');
        for (int b = 0; b < bran_n; b++) print(fp, "  ", mesh_mark(mesh_B[l][b]));
        print(fp, '\n');
    }
    print(fp, '\n');
}

}  // namespace zolmet
