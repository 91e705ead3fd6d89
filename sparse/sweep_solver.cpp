// The sweep's solve per frequency: the reduced node system on a static
// factorization and the currents from the element laws, or the report's
// own eliminations where those could conclude otherwise.
#include "sparse/sweep_solver.h"

#include <algorithm>
#include <numeric>
#ifndef __EMSCRIPTEN__
#include <system_error>
#include <thread>
#endif

#include "analysis/solve/node_system.h"
#include "analysis/solve/phasor_elimination.h"
#include "analysis/solve/solve.h"
#include "analysis/topology/topology.h"

namespace zolmet {

namespace {

// A pivot of the reduced system ten times the report's smallest (in
// modulus) leaves the report's elimination, in its own order, clear of its
// limit; below it the report's elimination decides the point.
constexpr double pivot_min2 = 1e2 * PIVOT_MIN_AC_SQUARED;
// A multiplier beyond a thousand would let the rounding grow with it, and
// a pivot a millionth of its coefficient has lost as many digits to the
// elimination: the report's elimination, in its own order, could find a
// pivot of no digits there.
constexpr double multiplier_max2 = 1e6;
constexpr double kept_min2 = 1e-12;
// Below this squared modulus (a thousandth of an ohm) a loop's impedance
// comes close enough to the mesh analysis's pivot limit that only the mesh
// analysis can say whether it solves.
constexpr double small_impedance2 = 1e-6;
// Above them a sum of impedances could overflow in the mesh system, or
// one of admittances in the report's node system.
constexpr double large_impedance2 = 1e300;
constexpr double large_admittance2 = 1e300;

phasor sum(phasor a, phasor b) { return {a.Re + b.Re, a.Im + b.Im}; }

bool finite(phasor z) { return std::isfinite(z.Re) && std::isfinite(z.Im); }

// admittance_of and impedance_of at an omega of the caller's (the same
// arithmetic), so that threads need not share the run's omega.
bool admittance_at(char k, double value, double w, phasor* y) {
    switch (k) {
    case 'R': *y = {1 / value, 0}; return true;
    case 'C': *y = {0, value * w}; return true;
    case 'L': *y = {0, -1.0 / (value * w)}; return true;
    default: return false;
    }
}

bool impedance_at(char k, double value, double w, phasor* z) {
    switch (k) {
    case 'R': *z = {value, 0}; return true;
    case 'C': *z = {0, -1.0 / (value * w)}; return true;
    case 'L': *z = {0, value * w}; return true;
    default: return false;
    }
}

// Planned points solved ahead at a time: enough to keep a few threads
// busy, few enough that their values take little memory.
constexpr std::size_t batch_points = 512;
#ifndef __EMSCRIPTEN__
constexpr unsigned threads_max = 4;
#endif
// A thread is started for some 5000 elements' worth of points (a few
// milliseconds of work), so that a small circuit's sweep starts none.
constexpr std::size_t element_points_per_thread = 5000;

// The element values read once, giving what values_as_written gives.
struct values_read_once {
    const std::vector<double>& value;
    const std::vector<phasor>& source_value;
    bool admittance(int e, phasor* y) const { return admittance_of(elem_kind(e), value[e], y); }
    void source(int e, phasor* s) const { *s = source_value[e]; }
};

// Sets joined one by one: whether a join closes a loop.
struct loop_finder {
    std::vector<int> parent;
    explicit loop_finder(int n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int root(int t) {
        while (parent[t] != t) t = parent[t] = parent[parent[t]];
        return t;
    }
    bool closes_loop(int a, int b) {
        int ra = root(a), rb = root(b);
        if (ra == rb) return true;
        parent[ra] = rb;
        return false;
    }
};

// A counted source: an E element whose first terminal has a node.
bool counted_source(int e) { return elem_kind(e) == 'E' && term_node[elem_terms[0][e]] != -1; }

}  // namespace

sweep_solver::sweep_solver() {
    run_alone([&] {
        value.resize(elem_n);
        source.resize(elem_n);
        for (int e = 0; e < elem_n; e++) {
            value[e] = value_of(elem_value[e]);
            if (elem_kind(e) == 'E') source[e] = phasor_of(elem_value[e]);
        }
    });
    main.y.assign(elem_n, phasor{0, 0});
    main.z.assign(elem_n, phasor{0, 0});  // 0 for the elements without an impedance
    // A resistor's admittance and impedance are the same at every frequency.
    for (int e = 0; e < elem_n; e++) {
        if (elem_kind(e) != 'R') continue;
        admittance_at('R', value[e], 0, &main.y[e]);
        impedance_at('R', value[e], 0, &main.z[e]);
    }
    main.bran_z.resize(bran_n);
    main.current.resize(bran_n);
    fast = plan_nodes() && plan_balances();
    mesh_brans.resize(mesh_n);
    for (int l = 0; l < mesh_n; l++)
        for (int b = 0; b < bran_n; b++)
            if (mesh_B[l][b] != 0) mesh_brans[l].push_back(b);
}

// The nodes a source joins share an unknown, each at its offset from it
// (node 0's at its own voltage, 0): a terminal without a node, a loop of
// sources, or more unknowns than the report's node system takes leave the
// circuit to the report's way.
bool sweep_solver::plan_nodes() {
    for (int t = 0; t < term_n; t++)
        if (term_node[t] == -1) return false;
    int unknowns = node_n - 1;
    for (int e = 0; e < elem_n; e++) unknowns += counted_source(e);
    if (node_n < 2 || unknowns > NODE_MAX - 1) return false;

    loop_finder joined(node_n);
    std::vector<std::vector<std::pair<int, int>>> sources_at(node_n);  // node -> (element, sign)
    for (int e = 0; e < elem_n; e++) {
        if (!counted_source(e)) continue;
        int p = term_node[elem_terms[0][e]], q = term_node[elem_terms[1][e]];
        if (!finite(source[e]) || joined.closes_loop(p, q)) return false;
        sources_at[p].push_back({e, +1});
        sources_at[q].push_back({e, -1});
    }
    // Each set of joined nodes from its first (node 0 for the ground's),
    // along its sources: V(p) - V(q) = the source's value.
    unknown_of.assign(node_n, -2);
    node_offset.assign(node_n, phasor_dd{});
    int unknown_n = 0;
    for (int start = 0; start < node_n; start++) {
        if (unknown_of[start] != -2) continue;
        int unknown = start == 0 ? -1 : unknown_n++;
        std::vector<int> reached = {start};
        unknown_of[start] = unknown;
        for (std::size_t r = 0; r < reached.size(); r++) {
            int v = reached[r];
            for (const auto& [e, sign] : sources_at[v]) {
                int w = term_node[elem_terms[sign == +1 ? 1 : 0][e]];
                if (unknown_of[w] != -2) continue;
                unknown_of[w] = unknown;
                node_offset[w] = node_offset[v];
                // V(w) = V(v) - s when v is the source's first terminal.
                node_offset[w].add(sign == +1 ? phasor{-source[e].Re, -source[e].Im} : source[e]);
                reached.push_back(w);
            }
        }
    }

    std::vector<std::pair<int, int>> pattern;
    for (int e = 0; e < elem_n; e++) {
        phasor unused;
        if (!admittance_of(elem_kind(e), 1, &unused)) continue;
        int a = term_node[elem_terms[0][e]], b = term_node[elem_terms[1][e]];
        admittance_place place{e, unknown_of[a], unknown_of[b], {-1, -1, -1, -1}, {0, 0}};
        // Within one set an element adds no term; its value is still checked.
        if (place.first == place.second) place.first = place.second = -1;
        phasor_dd offset = node_offset[a];
        offset.subtract(node_offset[b]);
        place.offset = offset.value();
        if (place.first >= 0 && place.second >= 0) pattern.push_back({place.first, place.second});
        places.push_back(place);
    }
    main.rhs.resize(unknown_n);
    main.x.resize(unknown_n);
    main.correction.resize(unknown_n);
    main.voltage.resize(node_n);
    if (unknown_n == 0) return true;
    static_lu& nodes = main.nodes;
    nodes.plan(unknown_n, pattern);
    for (admittance_place& place : places) {
        int i = place.first, j = place.second;
        if (i >= 0) place.slots[0] = nodes.slot(i, i);
        if (j >= 0) place.slots[1] = nodes.slot(j, j);
        if (i >= 0 && j >= 0) {
            place.slots[2] = nodes.slot(i, j);
            place.slots[3] = nodes.slot(j, i);
        }
    }
    return true;
}

// Each branch with elements of impedance takes its current from one of
// their laws; the others (wires, sources, ground connections) take theirs
// from the balance of currents at a terminal where every other current is
// known, found in the order in which they become known. Where some are
// never known (a loop of such branches) the mesh analysis gives them.
bool sweep_solver::plan_balances() {
    law_elems.assign(bran_n, {});
    for (int b = 0; b < bran_n; b++)
        for_each_bran_elem(b, [&](int e) {
            phasor unused;
            if (impedance_of(elem_kind(e), 1, &unused)) law_elems[b].push_back(e);
        });
    // terminal -> branch -> the sign of its current leaving the terminal
    std::vector<std::vector<int>> leaving(term_n, std::vector<int>(bran_n, 0));
    for (int e = 0; e < elem_n; e++) {
        leaving[start_side(e)][elem_bran[e]] += 1;
        leaving[end_side(e)][elem_bran[e]] -= 1;
    }
    std::vector<bool> known(bran_n);
    int unknown_n = 0;
    for (int b = 0; b < bran_n; b++) {
        known[b] = !law_elems[b].empty();
        unknown_n += !known[b];
    }
    for (bool progress = true; progress && unknown_n > 0;) {
        progress = false;
        for (int t = 0; t < term_n; t++) {
            int unknown = -1, count = 0;
            for (int b = 0; b < bran_n; b++)
                if (leaving[t][b] != 0 && !known[b]) unknown = b, count++;
            if (count != 1) continue;
            // sign * I(unknown) + sum of sign_o * I(o) = 0
            int sign = leaving[t][unknown];
            balance step{unknown, static_cast<int>(terms_of.size()), 0};
            for (int b = 0; b < bran_n; b++)
                if (leaving[t][b] != 0 && b != unknown) terms_of.push_back({b, -sign * leaving[t][b]});
            step.last = static_cast<int>(terms_of.size());
            balances.push_back(step);
            known[unknown] = true;
            unknown_n--;
            progress = true;
        }
    }
    return unknown_n == 0;
}

// The reduced system at omega, solved and refined once: false where a
// value gives no finite coefficient or a pivot is too small, so that the
// report's elimination takes the point.
bool sweep_solver::node_solve_fast(fast_work& w, double omega, phasor* node_v) const {
    static_lu& nodes = w.nodes;
    std::vector<phasor>& rhs = w.rhs;
    std::vector<phasor>& x = w.x;
    std::vector<phasor>& correction = w.correction;
    int n = static_cast<int>(rhs.size());
    if (n > 0) nodes.clear();
    for (int i = 0; i < n; i++) rhs[i] = {0, 0};
    for (const admittance_place& place : places) {
        phasor& ye = w.y[place.e];
        char kind = elem_kind(place.e);
        if (kind != 'R') admittance_at(kind, value[place.e], omega, &ye);
        if (!(modulus2(ye) <= large_admittance2)) return false;
        const int signs[4] = {+1, +1, -1, -1};
        for (int s = 0; s < 4; s++)
            if (place.slots[s] >= 0) add_to(nodes.coefficient(place.slots[s]), ye, signs[s]);
        // The source offsets carry their currents to the right-hand side.
        if (place.offset.Re == 0 && place.offset.Im == 0) continue;
        phasor driven = product(ye, place.offset);
        if (place.first >= 0) add_to(rhs[place.first], driven, -1);
        if (place.second >= 0) add_to(rhs[place.second], driven, +1);
    }
    if (n > 0) {
        if (!nodes.factor(pivot_min2, multiplier_max2, kept_min2)) return false;
        x = rhs;
        nodes.solve(x.data());
        nodes.residual(rhs.data(), x.data(), correction.data());
        nodes.solve(correction.data());
        for (int i = 0; i < n; i++)
            if (!finite(x[i]) || !finite(correction[i])) return false;
    }
    for (int v = 0; v < node_n; v++) {
        phasor_dd& V = w.voltage[v];
        V = node_offset[v];
        if (unknown_of[v] >= 0) {
            V.add(x[unknown_of[v]]);
            V.add(correction[unknown_of[v]]);
        }
        node_v[v] = V.value();
    }
    return true;
}

int sweep_solver::node_solve_exact() {
    exact_nodes_n++;
    node_V[0] = {0, 0};
    int n = node_unknowns();
    if (n <= 0) return n < 0 ? 1 : 0;
    exact_nodes.reset(n);
    values_read_once values{value, source};
    if (node_system_fill([&](int i, int j) -> phasor& { return exact_nodes.entry(i, j); }, exact_nodes.values(),
                         values) == 1)
        return 1;
    switch (exact_nodes.solve()) {
    case SPARSE_SOLVED:
        for (int i = 0; i < n; i++) node_V[1 + i] = exact_nodes.values()[i];
        return 0;
    case SPARSE_SINGULAR: return 1;
    case SPARSE_OVERFLOW: break;
    }
    return AC_modified_node_analysis();
}

// Whether the mesh analysis would solve where the laws give the currents:
// every impedance finite and of a size the mesh system can sum, no mesh
// and no loop of branches whose impedance is small.
bool sweep_solver::laws_trusted(fast_work& w, double omega) const {
    std::vector<phasor>& z = w.z;
    std::vector<phasor>& bran_z = w.bran_z;
    for (int e = 0; e < elem_n; e++) {
        char kind = elem_kind(e);
        bool has_z = kind == 'R' || impedance_at(kind, value[e], omega, &z[e]);
        if (has_z && !(modulus2(z[e]) <= large_impedance2)) return false;
    }
    for (int b = 0; b < bran_n; b++) {
        bran_z[b] = {0, 0};
        for_each_bran_elem(b, [&](int e) { bran_z[b] = sum(bran_z[b], z[e]); });
    }
    for (const std::vector<int>& brans : mesh_brans) {
        phasor loop{0, 0};
        for (int b : brans) loop = sum(loop, bran_z[b]);
        if (modulus2(loop) < small_impedance2) return false;
    }
    loop_finder small(term_n);
    for (int b = 0; b < bran_n; b++)
        if (modulus2(bran_z[b]) < small_impedance2 && small.closes_loop(bran_start(b), bran_end(b)))
            return false;
    return true;
}

// The element of the largest impedance has the largest voltage of its
// branch, the one least lost to rounding.
void sweep_solver::currents_by_laws(fast_work& w) const {
    const std::vector<phasor>& z = w.z;
    const std::vector<phasor_dd>& voltage = w.voltage;
    std::vector<phasor>& current = w.current;
    for (int b = 0; b < bran_n; b++) {
        if (law_elems[b].empty()) continue;
        int e = law_elems[b][0];
        for (int f : law_elems[b])
            if (modulus2(z[f]) > modulus2(z[e])) e = f;
        phasor_dd across = voltage[term_node[elem_terms[0][e]]];
        across.subtract(voltage[term_node[elem_terms[1][e]]]);
        phasor i = quotient(across.value(), z[e]);
        current[b] = elem_dir[e] == -1 ? phasor{-i.Re, -i.Im} : i;
    }
    for (const balance& step : balances) {
        phasor i{0, 0};
        for (int s = step.first; s < step.last; s++) {
            phasor o = current[terms_of[s].bran];
            i = sum(i, {terms_of[s].sign * o.Re, terms_of[s].sign * o.Im});
        }
        current[step.bran] = i;
    }
}

// One point the sweep's own way, into node_v (node_n) and current
// (bran_n); p says how far it got.
void sweep_solver::fast_solve(fast_work& w, double freq, fast_point* p, phasor* node_v, phasor* current) const {
    double at = omega_of(freq);
    p->solved = fast && node_solve_fast(w, at, node_v);
    p->trusted = p->solved && laws_trusted(w, at);
    if (p->trusted) {
        currents_by_laws(w);
        std::copy(w.current.begin(), w.current.end(), current);
    }
}

void sweep_solver::plan(const std::vector<double>& freq, unsigned threads) {
    planned.clear();
    next = batch_first = batch_end = 0;
    if (!fast) return;
    planned = freq;
#ifdef __EMSCRIPTEN__
    threads = 1;  // the studio's module runs on the page's one thread
#else
    if (threads == 0) threads = std::min(std::max(std::thread::hardware_concurrency(), 1u), threads_max);
#endif
    workers.assign(threads, main);
    std::size_t points = std::min(batch_points, planned.size());
    batch.resize(points);
    batch_voltages.resize(points * node_n);
    batch_currents.resize(points * bran_n);
}

// The planned points from first on, a batch of them, each thread taking
// its share in a row; only the circuit's tables are shared, and only read.
void sweep_solver::batch_solve(std::size_t first) {
    batch_first = first;
    batch_end = std::min(first + batch.size(), planned.size());
    std::size_t count = batch_end - first;
    std::size_t threads = std::min(workers.size(), 1 + count * elem_n / element_points_per_thread);
    auto run = [&](std::size_t t) {
        for (std::size_t k = count * t / threads; k < count * (t + 1) / threads; k++)
            fast_solve(workers[t], planned[first + k], &batch[k], &batch_voltages[k * node_n],
                       &batch_currents[k * bran_n]);
    };
#ifndef __EMSCRIPTEN__
    if (threads > 1) {
        // A thread the system will not start leaves its share to this one.
        std::vector<std::thread> others;
        std::vector<std::size_t> here = {0};
        for (std::size_t t = 1; t < threads; t++) {
            try {
                others.emplace_back(run, t);
            } catch (const std::system_error&) {
                here.push_back(t);
            }
        }
        for (std::size_t t : here) run(t);
        for (std::thread& t : others) t.join();
        return;
    }
#endif
    run(0);
}

// The planned point solve() is at, once solved ahead, or null when freq is
// not the one the plan expects next.
const sweep_solver::fast_point* sweep_solver::ahead(double freq, const phasor** node_v, const phasor** current) {
    if (next >= planned.size() || !(planned[next] == freq)) return nullptr;
    if (next >= batch_end) batch_solve(next);
    std::size_t k = next++ - batch_first;
    *node_v = &batch_voltages[k * node_n];
    *current = &batch_currents[k * bran_n];
    return &batch[k];
}

run_stage sweep_solver::solve(double freq) {
    run_stage reached = STAGE_NONE;
    run_alone([&] {
        anal = ANAL_AC;
        omega = omega_of(freq);
        fp_debug = nullptr;
        const phasor *node_v = nullptr, *current = nullptr;
        fast_point now;
        if (const fast_point* p = ahead(freq, &node_v, &current)) {
            now = *p;
        } else {
            fast_solve(main, freq, &now, node_V, main.current.data());
            node_v = node_V;
            current = main.current.data();
        }
        if (now.solved && node_v != node_V) std::copy(node_v, node_v + node_n, node_V);
        if (!now.solved && node_solve_exact() == 1) {
            reached = STAGE_TOPOLOGY;
        } else if (now.trusted) {
            AC_currents_store(current);
            reached = STAGE_MESH_ANALYSIS;
        } else {
            exact_meshes_n++;
            reached = AC_mesh_analysis() == 1 ? STAGE_NODE_ANALYSIS : STAGE_MESH_ANALYSIS;
        }
    });
    return reached;
}

}  // namespace zolmet
