// The drawing's marks: what each terminal, element and mesh carries (its
// attributes, its state, its label texts, the current arrows) as far as the
// stage the run reached allows.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "analysis/model/kinds.h"
#include "analysis/model/reader.h"
#include "analysis/model/tables.h"
#include "analysis/topology/topology.h"
#include "drawing/numbers.h"
#include "drawing/parts.h"
#include "platform/message_box.h"

namespace zolmet {

namespace {

// The name as the user wrote it: a meter without the prefix the reader gave it.
std::string shown_name(const element_mark& m) { return table_text(elem_written_name(m.elem)); }

// Works from the terminal lists of short_loops, taking neighbouring entries in pairs: a list 3, 7,
// 3 gives the pairs 3-7 and 7-3, and a list of one entry marks nothing. It needs terminal_of as
// geometry_create left it.
void shorts_mark(layout_work& work) {
    drawing_layout& out = work.layout;
    for (const std::vector<int>& loop : short_loops()) {
        for (std::size_t k = 0; k + 1 < loop.size(); k++) {
            int a = loop[k], b = loop[k + 1];
            out.terminals[work.terminal_of[a]].state = mark_state::shorted;
            for (element_mark& m : out.elements) {
                int t0 = elem_terms[0][m.elem], t1 = elem_terms[1][m.elem];
                // Both orders are compared because an element may be stored from either end.
                // Parallel shorting elements between the same two terminals all turn red, while a
                // non-shorting one beside them keeps its state.
                if (is_shorting(m.elem) && ((t0 == a && t1 == b) || (t0 == b && t1 == a)))
                    m.state = mark_state::shorted;
            }
        }
    }
}

// The conductor of an element from its first terminal to its second.
polyline conductor(const element_mark& m) {
    polyline all;
    // Joining the leads closes the gap at the symbol with a straight step, so a window's outline
    // runs through the symbol instead of breaking there.
    for (const polyline& lead : m.leads) all.insert(all.end(), lead.begin(), lead.end());
    // grounded_place draws its leads from the ungrounded terminal towards the ground bars,
    // whichever terminal comes first in the table. When the first terminal is the ground one, the
    // points must be turned round to run first to second.
    if (m.grounded && std::strcmp(term_xy[elem_terms[0][m.elem]], "_,_") == 0)
        return polyline(all.rbegin(), all.rend());
    return all;
}

// The corners of mesh l: its branches chained end to start, each along the
// mesh's direction through it.
polyline mesh_window(const layout_work& work, int l) {
    struct piece {
        int from, to;
        polyline points;
    };
    std::vector<piece> pieces;
    for (int b = 0; b < bran_n; b++) {
        // The sign says how the mesh passes through the branch: positive from its start to its
        // end, negative against it, 0 not at all.
        int sign = mesh_B[l][b];
        if (sign == 0) continue;
        piece p{bran_start(b), bran_end(b), {}};
        for_each_bran_elem(b, [&](int e) {
            polyline c = conductor(work.layout.elements[work.element_of[e]]);
            // An elem_dir of -1 means the element lies against its branch, so its points are
            // reversed before they join the branch's run.
            if (elem_dir[e] == -1) c.assign(c.rbegin(), c.rend());
            p.points.insert(p.points.end(), c.begin(), c.end());
        });
        // Ends and points are turned together. If only one of them were, the chain would still
        // link up but the outline would jump back and forth.
        if (sign < 0) {
            std::swap(p.from, p.to);
            p.points.assign(p.points.rbegin(), p.points.rend());
        }
        pieces.push_back(p);
    }
    polyline window;
    std::vector<bool> used(pieces.size(), false);
    // The walk starts at the first piece and follows end nodes. Pieces 0 to 1, 2 to 0 and 1 to 2
    // are taken in the order first, third, second.
    int at = pieces.empty() ? -1 : pieces[0].from;
    for (std::size_t n = 0; n < pieces.size(); n++) {
        std::size_t k = 0;
        while (k < pieces.size() && (used[k] || pieces[k].from != at)) k++;
        // With no unused piece starting here the walk stops and returns the corners gathered so
        // far. The used flags also keep a piece from being taken twice when several start at one
        // node.
        if (k == pieces.size()) break;
        used[k] = true;
        window.insert(window.end(), pieces[k].points.begin(), pieces[k].points.end());
        at = pieces[k].to;
    }
    return window;
}

void windows_mark(layout_work& work) {
    for (int l = 0; l < mesh_n; l++) {
        window_mark m;
        m.mesh = l;
        std::string branches;
        // Lists the mesh's branches with their signs, numbered from 1: a row 1, 0, -1 becomes "+1
        // -3".
        for (int b = 0; b < bran_n; b++)
            if (mesh_B[l][b] != 0)
                branches += (branches.empty() ? "" : " ") + std::string(mesh_B[l][b] > 0 ? "+" : "-") +
                            std::to_string(b + 1);
        m.attributes = {{"data-mesh", std::to_string(l + 1)}, {"data-branches", branches}};
        label_anchor anchor;
        anchor.how = label_anchor::inside;
        anchor.window = mesh_window(work, l);
        m.label = label_add(work, {std::to_string(l + 1)}, anchor);
        work.layout.meshes.push_back(m);
    }
}

// The places for branch b's current arrow: beside the symbols of its
// elements, those with the most free conductor first, and there the side
// the current flows to first.
void arrow_anchor(layout_work& work, int b, int sign, const std::vector<std::string>& text) {
    label_anchor anchor;
    anchor.how = label_anchor::along;
    std::vector<std::pair<double, arrow_spot>> spots;
    for_each_bran_elem(b, [&](int e) {
        int k = work.element_of[e];
        const element_mark& m = work.layout.elements[k];
        // Unit vector in the direction of the drawn current: axis runs from first terminal to
        // second, elem_dir turns that to the branch's direction, and sign to the current's.
        point along = m.axis * (elem_dir[e] * sign);
        double free = m.straight_half - m.half_length;
        // The middle of the free conductor beside the symbol (of a wire,
        // the middle), then every few units from there.
        double first = m.half_length > 0 ? (m.half_length + m.straight_half) / 2 : 0;
        // Arrow middles stay 6 units short of the ends of the straight piece. For a resistor on a
        // full grid step straight_half is 75, so the offsets run from -69 to 69.
        double reach = std::max(0.0, m.straight_half - 6);
        std::size_t before = spots.size();
        for (double offset = -reach; offset <= reach; offset += 6) {
            // Skips places where the arrow would touch the symbol: with a half length of 20,
            // offsets under 26 either way are left out. A wire has no symbol and keeps its middle.
            if (m.half_length > 0 && std::fabs(offset) < m.half_length + 6) continue;
            double room = std::max(0.0, m.straight_half - std::fabs(offset) - 5);
            // Lower is better. For that resistor free is 55 and first is 47.5, so offset 45 scores
            // -52.5 and offset -45 scores -52: the side the current flows to wins by the half
            // unit.
            double liked = -free + std::fabs(std::fabs(offset) - first) + (offset < 0 ? 0.5 : 0);
            spots.push_back({liked, {k, m.center + along * offset, along, room, 0}});
        }
        // Every element offers at least one spot, however short its conductor. An anchor with no
        // arrows would be placed by labels_place as a plain label, without an arrow.
        if (spots.size() == before) spots.push_back({-free, {k, m.center, along, 0, 0}});
    });
    std::stable_sort(spots.begin(), spots.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& spot : spots) {
        anchor.arrows.push_back(spot.second);
        // Scores are negative, so they are shifted to make the best spot cost 0. place_find's
        // distances are added to this cost, which relies on the sort above having put the best
        // spot first.
        anchor.arrows.back().cost = spot.first - spots[0].first;
    }
    // Cut only after sorting, so the 24 most liked spots remain. current_place may run a full
    // label search for each one, so the cap bounds that work.
    if (anchor.arrows.size() > 24) anchor.arrows.resize(24);
    label_add(work, text, anchor);
}

void currents_mark(layout_work& work, int digits) {
    for (int b = 0; b < bran_n; b++) {
        std::vector<attribute> attributes;
        std::vector<std::string> text;
        int sign = +1;
        if (anal == ANAL_DC) {
            // The direction goes into its own attribute and into the arrow, while data-current
            // carries bran_i as stored. For AC the sign stays +1 and the arrow follows the
            // branch's own direction.
            sign = bran_i_dir[b] == -1 ? -1 : +1;
            attributes = {{"data-current", exact_number(bran_i[b])},
                          {"data-current-sign", sign < 0 ? "-" : "+"}};
            text = {reading_number(bran_i[b], digits, "A")};
        } else {
            phasor i = bran_I[b];
            attributes = {{"data-current-re", exact_number(i.Re)}, {"data-current-im", exact_number(i.Im)}};
            text = {reading_number(std::hypot(i.Re, i.Im), digits, "A")};
            // A zero phasor has no angle, so its label has the magnitude line alone.
            if (i.Re != 0 || i.Im != 0) text.push_back(reading_angle(i.Re, i.Im, digits));
        }
        // The elements of a branch carry the same current, so each gets the attributes, but the
        // branch gets a single arrow and label.
        for_each_bran_elem(b, [&](int e) {
            element_mark& m = work.layout.elements[work.element_of[e]];
            m.attributes.insert(m.attributes.end(), attributes.begin(), attributes.end());
        });
        arrow_anchor(work, b, sign, text);
    }
}

void voltages_mark(layout_work& work, int digits) {
    for (terminal_mark& m : work.layout.terminals) {
        int n = term_node[m.term];
        // A negative node number means the terminal has no node and so no voltage to report.
        if (n < 0) continue;
        std::vector<std::string> text;
        if (anal == ANAL_DC) {
            m.attributes.push_back({"data-voltage", exact_number(node_v[n])});
            text = {reading_number(node_v[n], digits, "V")};
        } else {
            phasor v = node_V[n];
            m.attributes.push_back({"data-voltage-re", exact_number(v.Re)});
            m.attributes.push_back({"data-voltage-im", exact_number(v.Im)});
            text = {reading_number(std::hypot(v.Re, v.Im), digits, "V")};
            if (v.Re != 0 || v.Im != 0) text.push_back(reading_angle(v.Re, v.Im, digits));
        }
        // A hidden ground terminal keeps its voltage attributes but gets no label, as it has no
        // dot to stand beside.
        if (!m.shown) continue;
        label_anchor anchor;
        anchor.at = m.at;
        m.voltage_label = label_add(work, text, anchor);
    }
}

// Nodes and branches; parts with no path to ground are greyed out.
void topology_mark(layout_work& work) {
    for (terminal_mark& m : work.layout.terminals) {
        int n = term_node[m.term];
        if (n >= 0) m.attributes.push_back({"data-node", std::to_string(n)});
        else m.state = mark_state::floating;
    }
    for (element_mark& m : work.layout.elements) {
        m.attributes.push_back({"data-branch", std::to_string(elem_bran[m.elem] + 1)});
        // Both terminals must lack a node before the element is greyed.
        if (term_node[elem_terms[0][m.elem]] < 0 && term_node[elem_terms[1][m.elem]] < 0)
            m.state = mark_state::floating;
    }
}

// What the circuit as read gives: names, kinds, terminals, values.
void circuit_mark(layout_work& work) {
    for (terminal_mark& m : work.layout.terminals) {
        std::string name = table_text(term_xy[m.term]);
        m.attributes.push_back({"data-terminal", name});
        // data-point is given only to names of the form "2,3", so a terminal in the row below the
        // grid has data-terminal alone.
        if (m.shown && name != "_,_" && name.size() == 3 && name[1] == ',')
            m.attributes.push_back({"data-point", name});
    }
    for (element_mark& m : work.layout.elements) {
        int e = m.elem;
        text_buffer line;
        elem_line_print(&line, e);
        m.title = table_text(line.text.c_str());
        // This assigns the list instead of adding to it, so circuit_mark must run before
        // topology_mark and currents_mark, whose attributes it would otherwise erase.
        m.attributes = {{"data-element", table_text(elem_name[e])},
                        {"data-kind", std::string(1, elem_kind(e))},
                        {"data-terminals", table_text(term_xy[elem_terms[0][e]]) + " " +
                                               table_text(term_xy[elem_terms[1][e]])}};
        std::vector<std::string> text = {shown_name(m)};
        if (elem_has_value(e)) text.push_back(table_text(elem_value[e]) + " " + rules_of(elem_kind(e)).unit);
        label_anchor anchor;
        anchor.how = label_anchor::along;
        anchor.axis = m.axis;
        if (m.symbol == symbol_kind::ground) {
            // The label is centred on the ground bars, 5 units past the stub's end and 11.5 to the
            // side, matching the box from ground_bars_box.
            anchor.at = m.ground_at + m.ground_dir * 5;
            anchor.axis = m.ground_dir;
            anchor.across = 11.5;
        } else {
            anchor.at = m.center;
            anchor.across = std::max(m.half_width, 5.0);  // room for a current arrow
            anchor.room = m.straight_half;
        }
        m.name_label = label_add(work, text, anchor);
    }
}

bool any_floating(const drawing_layout& out) {
    for (const terminal_mark& m : out.terminals)
        if (m.state == mark_state::floating) return true;
    return false;
}

bool any_shorted(const drawing_layout& out) {
    for (const element_mark& m : out.elements)
        if (m.state == mark_state::shorted) return true;
    return false;
}

std::vector<std::string> legend_lines(const drawing_layout& out, const drawing_options& options,
                                      run_stage reached) {
    std::string first = table_text(options.circuit_name);
    if (first.empty()) first = "circuit";
    if (options.results && anal == ANAL_DC) first += " \u00b7 DC";
    if (options.results && anal == ANAL_AC) {
        char freq[40];
        // %G shortens large values: 50 gives "50" and 1000000 gives "1E+06".
        std::snprintf(freq, sizeof freq, "%G", options.freq);
        first += std::string(" \u00b7 AC at ") + freq + " Hz";
    }
    std::vector<std::string> lines = {first};
    if (reached == STAGE_NONE) lines.push_back("the description could not be read");
    if (options.results && reached == STAGE_READ)
        lines.push_back(any_shorted(out) ? "short circuits: the loops in red" : "the run ended after reading");
    if (options.results && reached == STAGE_TOPOLOGY) lines.push_back("the run ended before the node voltages");
    if (options.results && reached == STAGE_NODE_ANALYSIS)
        lines.push_back("the run ended before the branch currents");
    if (any_floating(out)) lines.push_back("grey: no path to ground");
    return lines;
}

}  // namespace

std::string table_text(const char* text) {
    std::string readable = box_text_for_display(text), safe;
    for (char ch : readable) {
        // The unsigned value matters where char is signed: UTF-8 bytes from 0x80 up would be
        // negative, fail the test below and be taken for controls.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7F) {
            safe += ch;
            continue;
        }
        // A tab, 0x09, becomes code 0x2409, written as the bytes E2 90 89. A line break is
        // replaced the same way, so the result stays on one line.
        unsigned code = c == 0x7F ? 0x2421 : 0x2400 + c;  // the control's picture, three bytes
        safe += static_cast<char>(0xE0 | code >> 12);
        safe += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        safe += static_cast<char>(0x80 | (code & 0x3F));
    }
    return safe;
}

// Needs the elements and terminals from geometry_create, and must finish before labels_place.
// Later stages add to what earlier ones set, and a run that read nothing leaves only the legend.
void marks_create(layout_work& work, const drawing_options& options, run_stage reached) {
    if (reached != STAGE_NONE) {
        circuit_mark(work);
        // Runs only when the run stopped at reading, and topology_mark only beyond that, so red
        // and grey never compete for one mark's state.
        if (options.results && reached == STAGE_READ) shorts_mark(work);
        // Labels are placed in the order they are made: names, voltages,
        // currents, then mesh numbers, which can go anywhere in their window.
        if (options.results && reached >= STAGE_TOPOLOGY) topology_mark(work);
        if (options.results && reached >= STAGE_NODE_ANALYSIS) voltages_mark(work, options.digits);
        if (options.results && reached >= STAGE_MESH_ANALYSIS) currents_mark(work, options.digits);
        if (options.results && reached >= STAGE_TOPOLOGY) windows_mark(work);
    }
    label_anchor above;
    // Made last because its lines depend on the states set above, and made at every stage because
    // labels_place reads the legend label unconditionally. Its anchor is not used for placing but
    // keeps anchors and labels index for index.
    work.layout.legend = label_add(work, legend_lines(work.layout, options, reached), above);
}

}  // namespace zolmet
