// The JSON results document: the circuit as read, the topology, the
// voltages and currents, every element's voltage and current, the boxes and
// the outcome. Numbers are written in their shortest exact form.

#include "results/json_results.h"

#include <nlohmann/json.hpp>

#include "analysis/model/places.h"
#include "analysis/model/reader.h"
#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "analysis/topology/topology.h"
#include "results/quantities.h"
#include "results/text.h"
#include "results/working_parts.h"

namespace zolmet {

namespace {

using json = nlohmann::ordered_json;

// Turns the tables left by the last run into one JSON document. results_json asks how far the run
// got and calls one builder for each section, or writes null where the stage was not reached. The
// builders read the global tables directly, so no other run may start before the document is done.
// The ordered json type keeps the keys in the order they are written here. These names are indexed
// by the run_stage value and must follow its order.
const char* const stage_names[] = {"none", "read", "topology", "node_analysis", "mesh_analysis", "laws"};

// A DC value as a number, an AC value with its polar form too.
json value_json(const quantity& q) {
    // An unknown quantity also carries zeros, so it has to leave as null here or it would read as
    // a real 0.
    if (!q.known) return nullptr;
    if (anal == ANAL_DC) return q.re;
    // An AC value of 3 + j4 comes out as re 3, im 4, magnitude 5 and phase about 53.13 degrees.
    polar p = polar_of(q.re, q.im);
    return {{"re", q.re}, {"im", q.im}, {"magnitude", p.magnitude}, {"phase", p.phase}};
}

json elements_json() {
    bool topology = last_run_stage() >= STAGE_TOPOLOGY;
    json elements = json::array();
    for (int e = 0; e < elem_n; e++) {
        // elem_bran counts from 0 and the document from 1, so branch 0 is written as 1. Both arms
        // of each conditional are wrapped in json because ?: needs one common type, and nullptr
        // has none with a number.
        json element = {{"name", shown(elem_name[e])},
                        {"kind", std::string(1, elem_kind(e))},
                        {"terminals", json::array({shown(term_xy[elem_terms[0][e]]), shown(term_xy[elem_terms[1][e]])})},
                        {"value", elem_has_value(e) ? json(shown(elem_value[e])) : json(nullptr)},
                        {"line", piece_places[elem_piece[e]].line},
                        {"branch", topology ? json(elem_bran[e] + 1) : json(nullptr)},
                        {"direction", topology ? json(elem_dir[e]) : json(nullptr)},
                        {"voltage", value_json(elem_voltage(e))},
                        {"current", value_json(elem_current(e))}};
        elements.push_back(element);
    }
    return elements;
}

json circuit_json() {
    bool topology = last_run_stage() >= STAGE_TOPOLOGY;
    json terminals = json::array();
    // Even after the topology stage a terminal without a path to ground keeps a negative
    // term_node. Its node is then null, and terminal_voltage makes its voltage null by the same
    // test.
    for (int t = 0; t < term_n; t++)
        terminals.push_back({{"name", shown(term_xy[t])},
                             {"node", topology && term_node[t] >= 0 ? json(term_node[t]) : json(nullptr)},
                             {"voltage", value_json(terminal_voltage(t))}});
    return {{"terminals", terminals}, {"elements", elements_json()}};
}

json nodes_json() {
    json nodes = json::array();
    for (int n = 0; n < node_n; n++) {
        json terminals = json::array();
        // The node's terminals form a list chained through terms_next from node_terms[n]. A cell
        // with a negative terms_elem has no element to point to, so joined_by is null.
        for_each_cell(node_terms[n], terms_next, [&](int c) {
            terminals.push_back({{"terminal", shown(term_xy[terms_term[c]])},
                                 {"joined_by", terms_elem[c] >= 0 ? json(terms_elem[c]) : json(nullptr)}});
        });
        nodes.push_back({{"node", n}, {"terminals", terminals}, {"voltage", value_json(node_voltage(n))}});
    }
    return nodes;
}

json branches_json() {
    json branches = json::array();
    for (int b = 0; b < bran_n; b++) {
        json elements = json::array();
        // The element is an index from 0 into the circuit section's elements array, which
        // elements_json fills in the same table order; branch numbers, by contrast, start at 1.
        for_each_bran_elem(b, [&](int e) { elements.push_back({{"element", e}, {"direction", elem_dir[e]}}); });
        branches.push_back({{"branch", b + 1},
                            {"start", shown(term_xy[bran_start(b)])},
                            {"end", shown(term_xy[bran_end(b)])},
                            {"elements", elements},
                            {"current", value_json(branch_current(b))}});
    }
    return branches;
}

json meshes_json() {
    json meshes = json::array();
    for (int l = 0; l < mesh_n; l++) {
        json branches = json::array();
        // A zero entry means the branch is not part of the mesh and is left out: a row of 1, 0, −1
        // lists branch 1 with sign 1 and branch 3 with sign −1.
        for (int b = 0; b < bran_n; b++)
            if (mesh_B[l][b] != 0) branches.push_back({{"branch", b + 1}, {"sign", mesh_B[l][b]}});
        meshes.push_back({{"mesh", l + 1}, {"branches", branches}});
    }
    return meshes;
}

}  // namespace

std::string results_json(const run_facts& run) {
    run_stage stage = last_run_stage();
    // The stages are compared by order, so reaching a later one implies the earlier ones and their
    // tables.
    bool read = stage >= STAGE_READ, topology = stage >= STAGE_TOPOLOGY;
    json boxes = json::array();
    for (const captured_box& box : run.boxes) boxes.push_back(shown(box.text));
    json document = {{"format", "zolmet-results"},
                     {"version", 1},
                     {"file", shown(run.file != nullptr ? run.file : run.circuit)},
                     {"analysis", run.ac ? "ac" : "dc"},
                     {"frequency", run.ac ? json(run.freq) : json(nullptr)},
                     {"outcome", run.outcome == RUN_COMPLETE ? "complete" : "ended"},
                     {"stage", stage_names[stage]},
                     {"boxes", boxes},
                     {"circuit", read ? circuit_json() : json(nullptr)},
                     {"nodes", topology ? nodes_json() : json(nullptr)},
                     {"branches", topology ? branches_json() : json(nullptr)},
                     {"meshes", topology ? meshes_json() : json(nullptr)}};
    working w = working_of_last_run(false);
    // Added after the list, these two keys come last in the document. No stage test guards them
    // here: both functions get the working however early the run ended.
    document["systems"] = systems_json(w);
    document["power"] = power_json(w);
    // The replace handler puts U+FFFD where a string is not valid UTF-8; the default handler would
    // throw and lose the whole document.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace zolmet
