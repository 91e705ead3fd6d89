// The SPICE netlist writer. The analyser's own reading of the circuit is
// kept: every value is the number the analyser reads from its text, left
// out elements stay out (with a comment saying why), an inductor of a DC
// run is a wire, and a part without a path to ground is tied to ground at
// one point, which carries no current and lets the simulator solve it.

#include "results/spice_netlist.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <string_view>
#include <vector>

#include "analysis/model/kinds.h"
#include "analysis/model/places.h"
#include "analysis/model/reader.h"
#include "analysis/model/tables.h"
#include "analysis/model/values.h"
#include "analysis/run/analyze.h"
#include "results/quantities.h"
#include "results/text.h"

namespace zolmet {

namespace {

std::string hex_escape(unsigned char c) {
    char text[4];
    std::snprintf(text, sizeof text, "x%02x", c);
    return text;
}

// Element names keep letters, digits and underscores; SPICE reads names
// without regard to case, so a name met before gets a number appended.
class spice_names {
public:
    std::string take(const std::string& name) {
        std::string unique = name;
        for (int k = 2; used_.count(lowered(unique)); k++) unique = name + "_" + std::to_string(k);
        used_.insert(lowered(unique));
        return unique;
    }

private:
    static std::string lowered(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    std::set<std::string> used_;
};

std::string name_clean(std::string_view name) {
    std::string clean;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        clean += std::isalnum(u) || c == '_' ? std::string(1, c) : hex_escape(u);
    }
    return clean;
}

// A number of element e's card; one that is not finite (a value text past
// the largest double) has no SPICE text, and e is kept in *unwritable.
std::string card_number(double value, int e, int* unwritable) {
    if (!std::isfinite(value) && *unwritable < 0) *unwritable = e;
    return number_text(value);
}

// The card of element e, and what the comment above it adds.
std::string elem_card(int e, spice_names& names, std::string* note, int* unwritable) {
    char k = elem_kind(e);
    std::string name = elem_name[e];
    std::string nodes = " " + spice_node(elem_terms[0][e]) + " " + spice_node(elem_terms[1][e]);
    const char* text = elem_has_value(e) ? elem_value[e] : "";
    const char* end = text;
    double value = value_of(text, &end);
    if (elem_has_value(e) && *end != '\0' && !(k == 'E' && anal == ANAL_AC))
        *note = "the value text " + shown(text) + " is read as " + number_text(value);
    if (elem_meter[e] && k == 'W') *note = "an ammeter: a 0 V source, whose current the simulator prints";
    if (elem_meter[e] && k == 'R') *note = "a meter with its internal resistance";
    switch (k) {
    case 'R':
    case 'C': return names.take(name_clean(name)) + nodes + " " + card_number(value, e, unwritable);
    case 'L':
        if (anal == ANAL_AC) return names.take(name_clean(name)) + nodes + " " + card_number(value, e, unwritable);
        *note = "an inductor is a wire in a DC run: a 0 V source";
        return names.take("V" + name_clean(name)) + nodes + " DC 0";
    case 'E': {
        std::string card = names.take("V" + name_clean(name)) + nodes;
        if (anal == ANAL_DC) return card + " DC " + card_number(value, e, unwritable);
        phasor source = phasor_of(text);
        polar p = polar_of(source.Re, source.Im);
        return card + " DC 0 AC " + card_number(p.magnitude, e, unwritable) + " " +
               card_number(p.phase + 0.0, e, unwritable);
    }
    default: return names.take("V" + name_clean(name)) + nodes + " DC 0";  // W and G
    }
}

// Why the reader stored nothing for a piece with tokens.
std::string left_out_reason(const piece_place& p) {
    const kind_rules* k = kind_of(p.token(0)[0]);
    if (k != nullptr && !k->kept[anal]) return "left out: a DC run has no capacitors (open circuits)";
    if (k != nullptr && k->meter && p.tokens.size() < 4 && k->bare_as == 0)
        return "left out: a voltmeter without a value takes no current";
    return "not read as an element (zolmet check tells why)";
}

std::string piece_comment(const piece_place& p) {
    std::string where = "line " + std::to_string(p.line);
    if (p.column > 1) where += " from column " + std::to_string(p.column);
    std::string_view piece = p.text;
    while (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r')) piece.remove_suffix(1);
    return "* " + where + ": " + shown(piece);
}

// Ties every part without a path to ground to node 0 at its first terminal.
std::string floating_ties(spice_names& names) {
    std::string cards;
    for (const std::vector<int>& part : floating_parts()) {
        bool grounded = false;  // holds the ground terminal, node 0 of the netlist
        for (int t : part) grounded = grounded || spice_node(t) == "0";
        if (grounded) continue;
        cards += "* no path to ground:";
        for (int t : part) cards += " " + shown(term_xy[t]);
        cards += "\n* the analyser gives these terminals no voltage; tied to ground at " + shown(term_xy[part[0]]) +
                 " (no current flows through the tie)\n";
        cards += names.take("VFLOAT") + " " + spice_node(part[0]) + " 0 DC 0\n";
    }
    return cards;
}

}  // namespace

std::string spice_node(int t) {
    std::string_view name = term_xy[t];
    if (name == "_,_") return "0";
    std::string node = "n";
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == ',') node += '_';
        else if (std::isdigit(u) || (std::islower(u) && c != 'x')) node += c;
        else node += hex_escape(u);
    }
    return node;
}

std::string spice_netlist(const char* path, bool ac, double freq, int* unwritable) {
    int bad = -1;
    std::string mode = ac ? "AC analysis at " + number_text(freq) + " Hz" : "DC operating point";
    std::string out = "zolmet netlist of " + shown(path) + " (" + mode + ")\n";
    out += "* Terminal x,y is node nx_y, the ground terminal _,_ node 0. Values are the numbers\n"
           "* the analyser reads from the value texts; wires, ground connections and\n"
           "* ammeters are 0 V sources, so that their currents are printed.\n";
    spice_names names;
    for (const piece_place& piece : piece_places) {
        std::string comment = piece_comment(piece);
        int e = piece.elem;
        if (e < 0) {
            out += comment + "\n*   " + left_out_reason(piece) + "\n";
            continue;
        }
        std::string note;
        std::string card = elem_card(e, names, &note, &bad);
        out += comment + "\n" + (note.empty() ? "" : "*   " + note + "\n") + card + "\n";
    }
    if (last_run_stage() >= STAGE_TOPOLOGY) out += floating_ties(names);
    else if (last_run_stage() == STAGE_READ)
        out += "* The analyser finds short circuits here and gives no results.\n";
    if (!ac) {
        out += ".op\n";
    } else {
        // The analyser has no operating point: in DC a loop of inductors and
        // sources, harmless in AC, would leave the simulator none either.
        out += "* A linear circuit: no operating point before the AC analysis.\n.options noopac\n";
        out += ".ac lin 1 " + number_text(freq) + " " + number_text(freq) + "\n";
        std::string print;
        int in_line = 0;
        for (int t = 0; t < term_n; t++) {
            std::string node = spice_node(t);
            if (node == "0") continue;
            print += " v(" + node + ")";
            if (++in_line == 8) {
                out += ".print ac" + print + "\n";
                print.clear();
                in_line = 0;
            }
        }
        if (in_line > 0) out += ".print ac" + print + "\n";
    }
    if (unwritable != nullptr) *unwritable = bad;
    return out + ".end\n";
}

}  // namespace zolmet
