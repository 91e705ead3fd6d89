// The node stage: terminals joined through joining elements into nodes, and
// the node listing.

#include <string_view>

#include "analysis/model/kinds.h"
#include "analysis/topology/topology.h"
#include "platform/message_box.h"

namespace zolmet {

namespace {

bool is_joining(int e) { return rules_of(elem_kind(e)).zero_impedance[anal]; }

// Appends a cell for terminal t, joined through element e, to node n.
void node_append(int n, int t, int e) {
    int c = terms_n;
    terms_term[c] = static_cast<index>(t);
    terms_elem[c] = static_cast<index>(e);
    list_append(&node_terms[n], terms_next, c);
    terms_n++;
    if (terms_n == TERMS_MAX) show_problem(PROBLEM_TABLE_FULL, -1, "ERROR: insufficient space in list terms");
}

// Builds node n from start terminal t: breadth first over the node's own
// list, joining through joining elements and marking every neighbour as
// reached, so that later nodes start from terminals with a path to ground.
void node_build(int n, int t, int* term_mark) {
    node_terms[n] = -1;
    term_mark[t] = 2;
    term_node[t] = static_cast<index>(n);
    int first = terms_n;
    node_append(n, t, -1);
    for (int c = first; c < terms_n; c++) {
        int tt = terms_term[c];
        for_each_term_elem(tt, [&](int e) {
            int t1 = other_terminal(e, tt);
            if (term_mark[t1] == 0) term_mark[t1] = 1;
            if (is_joining(e) && term_mark[t1] != 2) {
                term_mark[t1] = 2;
                term_node[t1] = static_cast<index>(n);
                node_append(n, t1, e);
            }
        });
    }
}

}  // namespace

void node_create() {
    int term_mark[TERM_MAX];  // 0 unreached, 1 reached but in no node, 2 in a node
    node_n = 0;
    terms_n = 0;
    for (int t = 0; t < term_n; t++) {
        term_mark[t] = 0;
        term_node[t] = -1;
    }
    if (term_n > 0 && std::string_view(term_xy[term_order[term_n - 1]]) == "_,_")
        term_mark[term_order[term_n - 1]] = 1;

    int unreached_from = -1;  // position where node building ended, if it did
    for (int o = 0; o < term_n && unreached_from < 0; o++) {
        while (term_mark[term_order[o]] != 2) {
            int o1 = 0;
            while (o1 < term_n && term_mark[term_order[o1]] != 1) o1++;
            if (o1 == term_n) {
                unreached_from = o;
                break;
            }
            node_build(node_n, term_order[o1], term_mark);
            node_n++;
            if (node_n == NODE_MAX) show_problem(PROBLEM_TABLE_FULL, -1, "ERROR: too many nodes");
        }
    }
    if (unreached_from >= 0) {
        print(fp_out, "*** WARNING: NO PATH TO GROUND\n");
        for (int o = unreached_from; o < term_n; o++)
            if (term_mark[term_order[o]] == 0) print(fp_out, ' ', term_xy[term_order[o]]);
        print(fp_out, '\n');
    }
    print(fp_debug, "*** NODES\n");
    node_fprint(fp_debug);
}

void node_fprint(report_stream* fp) {
    for (int n = 0; n < node_n; n++) {
        print(fp, "node ", int_2{n}, ": ");
        for_each_cell(node_terms[n], terms_next, [&](int c) {
            if (terms_elem[c] != -1) print(fp, ' ', left_3{elem_name[terms_elem[c]]});
            print(fp, ' ', term_xy[terms_term[c]]);
        });
        print(fp, '\n');
    }
    print(fp, '\n');
}

}  // namespace zolmet
