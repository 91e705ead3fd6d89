// The built-up systems and the powers of a run in JSON, each value in full
// precision and each term named by its element.

#include "results/working_parts.h"

#include <algorithm>

#include "analysis/model/tables.h"
#include "results/equivalents_text.h"
#include "results/text.h"

namespace zolmet {

namespace {

using json = nlohmann::ordered_json;

// Serves coefficients and right-hand sides alike, as system_json calls it for both. The "column"
// key is left out when the index is negative, so a reader must treat it as optional.
json entry_json(const entry& x, bool ac) {
    // Starting from an empty array matters: a default json is null, and an entry without terms
    // would then be written as null instead of [].
    json terms = json::array();
    for (const term& t : x.terms)
        terms.push_back({{"element", shown(elem_name[t.element])}, {"as", t.as}, {"value", cvalue_json(t.value, ac)}});
    json out = json::object();
    if (x.column >= 0) out["column"] = x.column;
    out["value"] = cvalue_json(x.value, ac);
    out["terms"] = terms;
    return out;
}

// Follows the linked list that starts at node_terms[n]. The index n is not checked here, so
// unknown_json calls this only when the node is 0 or more.
json node_terminals_json(int n) {
    json terminals = json::array();
    for_each_cell(node_terms[n], terms_next, [&](int c) { terminals.push_back(shown(term_xy[terms_term[c]])); });
    return terminals;
}

// A zero in row l of mesh_B means that the branch is not in the mesh. Branches are written
// counting from 1: a row 1, 0, -1 gives branch 1 with sign 1 and branch 3 with sign -1.
json mesh_branches_json(int l) {
    json branches = json::array();
    for (int b = 0; b < bran_n; b++)
        if (mesh_B[l][b] != 0) branches.push_back({{"branch", b + 1}, {"sign", mesh_B[l][b]}});
    return branches;
}

// The set of keys is the same for any kind of unknown: a negative index marks what the unknown is
// not, and the keys that depend on it become null. Node numbers are written as they stand, but
// mesh 0 is written as 1.
json unknown_json(const unknown& u) {
    return {{"name", shown(u.name)},
            {"unit", u.unit},
            {"node", u.node >= 0 ? json(u.node) : json(nullptr)},
            {"terminals", u.node >= 0 ? node_terminals_json(u.node) : json(nullptr)},
            {"element", u.element >= 0 ? json(shown(elem_name[u.element])) : json(nullptr)},
            {"mesh", u.mesh >= 0 ? json(u.mesh + 1) : json(nullptr)},
            {"branches", u.mesh >= 0 ? mesh_branches_json(u.mesh) : json(nullptr)}};
}

json system_json(const equations& s, bool ac) {
    if (!s.built) return nullptr;
    json unknowns = json::array(), rows = json::array(), solution = json::array();
    for (const unknown& u : s.unknowns) unknowns.push_back(unknown_json(u));
    for (const system_row& r : s.rows) {
        json coefficients = json::array();
        for (const entry& c : r.coefficients) coefficients.push_back(entry_json(c, ac));
        rows.push_back({{"coefficients", coefficients}, {"rhs", entry_json(r.rhs, ac)}});
    }
    for (cvalue v : s.solution) solution.push_back(cvalue_json(v, ac));
    // A system that was built but not solved keeps its unknowns and rows; only the solution
    // becomes null, whatever s.solution holds.
    return {{"unknowns", unknowns}, {"rows", rows}, {"solution", s.solved ? solution : json(nullptr)}};
}

json optional_json(bool has, cvalue v, bool ac) { return has ? cvalue_json(v, ac) : json(nullptr); }

// The voltage of every terminal but the ground terminal (null without a
// node) and the current of every element but the ground connections.
json shares_json(const std::vector<cvalue>& node_voltages, const std::vector<branch_sum>& branches, bool ac) {
    json terminals = json::object(), currents = json::object();
    for (int t = 0; t < term_n; t++) {
        if (std::string(term_xy[t]) == "_,_") continue;
        int n = term_node[t];
        bool known = n >= 0 && std::size_t(n) < node_voltages.size();
        // The index is guarded inside the argument too, because arguments are evaluated before
        // optional_json looks at its flag.
        terminals[shown(term_xy[t])] = optional_json(known, known ? node_voltages[n] : 0, ac);
    }
    for (int e = 0; e < elem_n; e++)
        if (elem_kind(e) != 'G')
            currents[shown(elem_name[e])] =
                optional_json(!branches.empty(), branches.empty() ? 0 : elem_current_of(e, branches), ac);
    return {{"terminals", terminals}, {"currents", currents}};
}

std::string document_text(const json& document) {
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace

// A zero is written 0.0, never -0.0 (a wire's 0 V times its current).
json cvalue_json(cvalue v, bool ac) {
    // Adding 0.0 is what removes the sign: -0.0 + 0.0 is +0.0, while other values stay the same.
    if (!ac) return v.real() + 0.0;
    return {{"re", v.real() + 0.0}, {"im", v.imag() + 0.0}};
}

json systems_json(const working& w) { return {{"node", system_json(w.node, w.ac)}, {"mesh", system_json(w.mesh, w.ac)}}; }

json power_json(const working& w) {
    const power_balance& p = w.power;
    if (!p.built) return nullptr;
    json elements = json::array();
    for (const elem_power& x : p.elements)
        elements.push_back({{"element", shown(elem_name[x.element])},
                            {"voltage", cvalue_json(x.voltage, w.ac)},
                            {"current", cvalue_json(x.current, w.ac)},
                            {"power", cvalue_json(x.power, w.ac)}});
    return {{"elements", elements},
            {"delivered", cvalue_json(p.delivered, w.ac)},
            {"absorbed", cvalue_json(p.absorbed, w.ac)},
            {"residual", cvalue_json(p.residual, w.ac)},
            {"phasors", w.ac ? json(p.peak ? "peak" : "rms") : json(nullptr)}};
}

}  // namespace zolmet

namespace zolmet {

std::string thevenin_json(const working& w, const equivalent& q, int a, int b) {
    // Says why a field below is null. A missing load leaves both the load and its power null, so
    // the same reason is entered under both keys.
    json reasons = json::object();
    if (!q.has_current) reasons["short_circuit_current"] = q.no_current;
    if (!q.has_load) {
        reasons["max_power_load"] = q.no_load;
        reasons["max_power"] = q.no_load;
    }
    json document = {{"a", shown(term_xy[a])},
            {"b", shown(term_xy[b])},
            {"node_a", q.node_a},
            {"node_b", q.node_b},
            {"open_circuit_voltage", cvalue_json(q.voltage, w.ac)},
            {"impedance", cvalue_json(q.impedance, w.ac)},
            {"short_circuit_current", optional_json(q.has_current, q.current, w.ac)},
            {"max_power_load", optional_json(q.has_load, q.load, w.ac)},
            {"max_power", q.has_load ? json(q.power) : json(nullptr)},
            {"phasors", w.ac ? json(w.power.peak ? "peak" : "rms") : json(nullptr)},
            {"reasons", reasons}};
    return document_text(document);
}

std::string superpose_json(const working& w, const std::vector<contribution>& shares) {
    json contributions = json::array();
    // The last share is the sum, not a source, so the loop stops before it. shares must not be
    // empty, since back() is read below without a check.
    for (std::size_t s = 0; s + 1 < shares.size(); s++) {
        json c = shares_json(shares[s].node_voltages, shares[s].branches, w.ac);
        contributions.push_back({{"source", shown(elem_name[shares[s].source])},
                                 {"terminals", c["terminals"]},
                                 {"currents", c["currents"]}});
    }
    // Builds a vector indexed by node number: node 0 at 0 V, then the solution, which has no entry
    // for node 0. Resizing to node_n cuts off the source currents that follow the node voltages:
    // with 3 nodes and one such current, 0, v1, v2, i becomes 0, v1, v2. Without a built node
    // system the vector is empty and the terminals come out null.
    std::vector<cvalue> run_voltages(1, 0);
    run_voltages.insert(run_voltages.end(), w.node.solution.begin(), w.node.solution.end());
    run_voltages.resize(w.node.built ? std::max<int>(node_n, 1) : 0);
    return document_text({{"contributions", contributions},
                          {"sum", shares_json(shares.back().node_voltages, shares.back().branches, w.ac)},
                          {"solution", shares_json(run_voltages, w.branches, w.ac)}});
}

}  // namespace zolmet
