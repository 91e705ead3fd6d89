// The short circuit stage: loops of zero-impedance elements through a voltage
// source, listed under "*** SHORT CIRCUITS"; any such loop ends the run.

#include "analysis/topology/topology.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "analysis/model/kinds.h"

namespace zolmet {

namespace {

// The search of one call: the breadth-first queue of the current component
// with the tree links of each position.
struct short_search {
    int term_mark[TERM_MAX];  // 0 unvisited, 1 visited, 2 on the chain to a loop's ancestor
    int elem_mark[ELEM_MAX];  // 1 once the element closed a loop
    int short_term[TERM_MAX];
    int short_prev[TERM_MAX];
    int short_elem[TERM_MAX];
    int short_n;
    std::vector<std::vector<int>> loops;
};

int position_of(const short_search& q, int t) {
    for (int s = 0; s < q.short_n; s++)
        if (q.short_term[s] == t) return s;
    return -1;
}

// Element e closes a loop between position s and the position of t1; keeps
// the loop when it runs through a voltage source.
void loop_close(short_search& q, int s, int t1, int e) {
    int s1 = position_of(q, t1);
    for (int p = s1; p >= 0; p = q.short_prev[p]) q.term_mark[q.short_term[p]] = 2;
    int ancestor = s;
    while (q.term_mark[q.short_term[ancestor]] != 2) ancestor = q.short_prev[ancestor];
    for (int p = s1; p >= 0; p = q.short_prev[p]) q.term_mark[q.short_term[p]] = 1;

    auto source = [](int element) { return rules_of(elem_kind(element)).source; };
    bool through_source = source(e);
    for (int p = s; p != ancestor; p = q.short_prev[p]) through_source |= source(q.short_elem[p]);
    for (int p = s1; p != ancestor; p = q.short_prev[p]) through_source |= source(q.short_elem[p]);
    if (!through_source) return;

    // The first half runs from t back to the ancestor and is kept reversed.
    int t2 = q.short_term[ancestor];
    std::vector<int> loop;
    for (int p = s; p != ancestor; p = q.short_prev[p]) loop.push_back(q.short_term[p]);
    loop.push_back(t2);
    std::reverse(loop.begin(), loop.end());
    for (int p = s1; p != ancestor; p = q.short_prev[p]) loop.push_back(q.short_term[p]);
    loop.push_back(t2);
    q.loops.push_back(std::move(loop));
}

void component_search(short_search& q, int o) {
    q.term_mark[o] = 1;
    q.short_term[0] = o;
    q.short_prev[0] = -1;
    q.short_elem[0] = -1;
    q.short_n = 1;
    for (int s = 0; s < q.short_n; s++) {
        int t = q.short_term[s];
        for_each_term_elem(t, [&](int e) {
            if (!is_shorting(e)) return;
            int t1 = other_terminal(e, t);
            // The tree element to the predecessor, and elements parallel to
            // it, are handled from the predecessor's side.
            if (s != 0 && t1 == q.short_term[q.short_prev[s]]) return;
            if (q.term_mark[t1] == 0) {
                q.term_mark[t1] = 1;
                q.short_term[q.short_n] = t1;
                q.short_prev[q.short_n] = s;
                q.short_elem[q.short_n] = e;
                q.short_n++;
                return;
            }
            if (q.elem_mark[e] == 1) return;
            q.elem_mark[e] = 1;
            loop_close(q, s, t1, e);
        });
    }
}

}  // namespace

bool is_shorting(int e) {
    const kind_rules& k = rules_of(elem_kind(e));
    return k.zero_impedance[anal] || k.source;
}

std::vector<std::vector<int>> short_loops() {
    short_search q;
    for (int t = 0; t < term_n; t++) q.term_mark[t] = 0;
    for (int e = 0; e < elem_n; e++) q.elem_mark[e] = 0;
    for (int o = 0; o < term_n; o++)
        if (q.term_mark[o] != 1) component_search(q, o);
    return std::move(q.loops);
}

int short_create(report_stream* fp) {
    short_listed = short_loops();
    if (short_listed.empty()) return 0;
    print(fp, "*** SHORT CIRCUITS\n");
    for (const std::vector<int>& loop : short_listed) {
        print(fp, "short");
        for (int t : loop) print(fp, ' ', term_xy[t]);
        print(fp, '\n');
    }
    print(fp, '\n');
    return 1;
}

}  // namespace zolmet
