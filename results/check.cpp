// The checker: the bytes the reader read otherwise than as text (byte-order
// mark, lone carriage returns, NUL bytes, over-long lines), the lines it
// refused, the texts read otherwise than meant (values, names, terminals),
// and what the topology and the analyses of a run meet, each at the place
// the reader recorded for it.

#include "results/check.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>

#include "analysis/model/kinds.h"
#include "analysis/model/places.h"
#include "analysis/model/reader.h"
#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "analysis/topology/topology.h"
#include "results/quantities.h"
#include "results/run_capture.h"
#include "results/system_hints.h"
#include "results/text.h"
#include "results/value_hints.h"

namespace zolmet {

namespace {

// Analyses a description once and turns what that run leaves behind into a list of findings sorted
// by position. circuit_check drives it: it runs the circuit, returns at once when the input could
// not be read whole, and otherwise lets the check functions append to one checker. They read
// global tables (pieces, elements, terminals, listed loops, the last stage), so they must follow
// the run and come before another replaces its tables. diagnostics_text and diagnostics_json
// format the finished list without touching those tables.
constexpr int STORED_NAME_MAX = ELEM_NAME - 1;  // characters of a stored name (NAME_MAX is a C macro)
constexpr int TERMINAL_MAX = TERM_NAME - 1;
constexpr int VALUE_MAX = ELEM_VALUE - 1;

// One check of one description: what it has found.
struct checker {
    // Also serves as an index into a kind's valued rule: 0 for a DC run, 1 for an AC run.
    bool ac;
    std::vector<diagnostic> found;

    void at(int line, int column, bool error, const char* code, const std::string& message) {
        found.push_back({line, column, error, code, message});
    }
    void at(const piece_place& p, std::size_t token, bool error, const char* code, const std::string& message) {
        at(p.line, p.tokens[token].column, error, code, message);
    }
    void whole(bool error, const char* code, const std::string& message) {
        found.push_back({0, 0, error, code, message});
    }
    // Token i of element e's piece; the name when the piece has no such token.
    void at_elem(int e, std::size_t i, bool error, const char* code, const std::string& message) {
        // The clamp lands on the last token: asked for token 3 of a piece with three tokens, it
        // takes index 2. The piece needs at least one token, since size() - 1 would wrap around on
        // an empty list.
        const piece_place& p = piece_places[elem_piece[e]];
        at(p, std::min(i, p.tokens.size() - 1), error, code, message);
    }
    // The name as the description writes it (a meter without the R_ or
    // W_ of the report), and with its line.
    static std::string written(int e) { return shown(piece_places[elem_piece[e]].token(0)); }
    static std::string elem_where(int e) {
        return written(e) + " (line " + std::to_string(piece_places[elem_piece[e]].line) + ")";
    }
};

// The kind a refused element line would be stored as: meters become R
// (with a value) or their bare_as kind.
char stored_kind(const piece_place& p) {
    // The first letter must be a known kind, so this is called for pieces refused for a missing or
    // too long token, not for an unknown kind.
    const kind_rules& k = rules_of(p.token(0)[0]);
    if (!k.meter) return k.letter;
    // Four tokens are a name, two terminals and a value.
    return p.tokens.size() >= 4 ? 'R' : k.bare_as;
}

void bytes_check(checker& c) {
    for (const byte_place& b : byte_places) {
        if (b.kind == BYTE_ORDER_MARK)
            c.at(b.line, b.column, false, "byte-order-mark",
                 "byte-order mark: the reader skips it, but other programs may read it as text (save the file "
                 "without it)");
        if (b.kind == LONE_CARRIAGE_RETURN)
            c.at(b.line, b.column, false, "carriage-return",
                 "carriage return without a line feed: it does not end the line and becomes part of a token");
        if (b.kind == NUL_BYTE)
            c.at(b.line, b.column, false, "nul-byte", "NUL byte: the reader ignores the rest of this piece of the line");
    }
    // A piece that starts past column 1 is the continuation of a line the reader cut, so a line
    // cut twice gives two warnings.
    for (const piece_place& p : piece_places)
        if (p.column > 1)
            c.at(p.line, p.column, false, "long-line",
                 "line longer than " + std::to_string(PIECE_MAX) +
                     " characters: the reader reads the rest, from here, as a line of its own");
}

void unknown_kind(checker& c, const piece_place& p) {
    std::string name = p.token(0);
    std::string message = "unknown element " + shown(name) + ": its kind letter " + shown(name.substr(0, 1)) +
                          " is none of " + kind_letters() + " (the line is ignored)";
    // The cast matters: toupper is undefined for a negative char, which a byte above 127 can be.
    // The hint is added only if the capital is itself a kind, as for r1, where R is one.
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (upper != name[0] && kind_of(upper) != nullptr) message += "; kind letters are upper case";
    c.at(p, 0, false, "unknown-kind", message);
}

void missing_token(checker& c, const piece_place& p) {
    char k = stored_kind(p);
    std::size_t n = p.tokens.size();
    int terminals = rules_of(k).terminals;
    // The name counts as a token, hence the 1 + terminals. For a kind with two terminals, one
    // token lacks the terminals, two lack the second terminal and three lack the value; for a kind
    // with one terminal, two tokens already mean that the value is missing.
    const char* what = n < 2 ? "its terminals" : n < 1u + terminals ? "its second terminal" : "its value";
    c.at(p, 0, false, "missing-token", shown(p.token(0)) + " lacks " + what + " (the line is ignored)");
}

void too_long(checker& c, const piece_place& p) {
    char k = stored_kind(p);
    // Taken from the letter as written, because k may already be the R that a meter is stored as.
    bool meter = rules_of(p.token(0)[0]).meter;
    auto size = [&](std::size_t i) { return static_cast<int>(p.tokens[i].size); };
    auto report = [&](std::size_t i, const std::string& what, int most) {
        c.at(p, i, false, "too-long",
             what + " " + shown(p.token(i)) + " is too long: at most " + std::to_string(most) +
                 " characters (the line is ignored)");
    };
    // A meter is stored with a prefix before its name, so the written name has that many
    // characters fewer to use.
    int name_most = meter ? STORED_NAME_MAX - METER_PREFIX : STORED_NAME_MAX;
    if (size(0) > name_most) return report(0, meter ? "meter name" : "name", name_most);
    for (int i = 1; i < static_cast<int>(p.tokens.size()) && i <= rules_of(k).terminals; i++)
        if (size(i) > TERMINAL_MAX) return report(i, "terminal name", TERMINAL_MAX);
    // The value's bound applies only where this kind takes a value in this type of run. Elsewhere
    // a fourth token is held just to the general token bound below.
    if (rules_of(k).valued[c.ac] && p.tokens.size() > 3 && size(3) > VALUE_MAX) return report(3, "value", VALUE_MAX);
    for (std::size_t i = 0; i < p.tokens.size(); i++)
        if (size(i) > TOKEN_MAX) return report(i, "token", TOKEN_MAX);
    // Reached when no single token exceeds the bounds tested above; the refusal is still reported,
    // at the name.
    c.at(p, 0, false, "too-long", "a name or value of " + shown(p.token(0)) + " is too long (the line is ignored)");
}

// The lines the reader refused, at the places it recorded.
void refusals_check(checker& c) {
    for (const piece_place& p : piece_places) {
        if (p.refusal == PROBLEM_UNKNOWN_KIND) unknown_kind(c, p);
        if (p.refusal == PROBLEM_MISSING_TOKEN) missing_token(c, p);
        if (p.refusal == PROBLEM_TOO_LONG) too_long(c, p);
    }
}

// The system's own message, at the nodes or meshes that most likely make
// it unsolvable; for the file as a whole when none stands out.
void unsolvable(checker& c, bool node_analysis) {
    std::string system = node_analysis ? "the node analysis" : "the mesh analysis";
    // Each hint becomes a finding of its own, placed at its first element and naming the others
    // with their lines. The general advice below is given only when there are no hints.
    std::vector<system_hint> hints = system_hints(node_analysis);
    for (const system_hint& hint : hints) {
        std::string message = system + " cannot solve its system: " + hint.what + " (elements";
        for (int e : hint.elements) message += " " + c.elem_where(e);
        message += ")";
        if (!hint.elements.empty()) c.at_elem(hint.elements[0], 0, true, "unsolvable", message);
        else c.whole(true, "unsolvable", message);
    }
    if (!hints.empty()) return;
    if (node_analysis)
        return c.whole(true, "unsolvable",
                       "the node analysis cannot solve its system: its coefficients leave no usable pivot (look "
                       "for admittances that cancel out, as negative resistances can, or very small ones)");
    c.whole(true, "unsolvable",
            "the mesh analysis cannot solve its system: its coefficients leave no usable pivot (look for "
            "impedances that cancel out, as a capacitor and an inductor in resonance do, or very small ones)");
}

// The boxes of the run past the reader's refusals, which refusals_check
// places at their lines.
void boxes_check(checker& c, const std::vector<captured_box>& boxes) {
    // Refusals are skipped here because they would otherwise be reported twice, the second time
    // without a place.
    for (const captured_box& box : boxes) {
        switch (box.code) {
        case PROBLEM_UNKNOWN_KIND:
        case PROBLEM_MISSING_TOKEN:
        case PROBLEM_TOO_LONG: break;
        // The stage is the last one completed: if it is still the topology, the node system
        // failed; otherwise the mesh system did.
        case PROBLEM_CANNOT_SOLVE: unsolvable(c, last_run_stage() == STAGE_TOPOLOGY); break;
        // The box names the element, and token 3 is where its value stands. The value is quoted
        // only if the element has one.
        case PROBLEM_VALUE_REFUSED: {
            std::string message = box.body();
            int e = box.element;
            if (elem_has_value(e)) message += "; its value is " + shown(elem_value[e]);
            c.at_elem(e, 3, true, "divides-by-zero", message);
            break;
        }
        case PROBLEM_TOO_MANY_UNKNOWNS: c.whole(true, "too-many-unknowns", box.body()); break;
        // A problem code not named above ends up here as an error for the whole file, so a new
        // code that belongs to a line needs its own case.
        default: c.whole(true, "capacity", box.body());
        }
    }
}

// "a,3" passes and "10,2" does not, having four characters. The ground terminal "_,_" is accepted
// although its characters are not letters or digits.
bool on_grid(std::string_view name) {
    auto coordinate = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; };
    return name == "_,_" || (name.size() == 3 && coordinate(name[0]) && name[1] == ',' && coordinate(name[2]));
}

int elems_at(int t) {
    int count = 0;
    for_each_cell(term_elems[t], elems_next, [&](int) { count++; });
    return count;
}

// Why the elements a run leaves out (a capacitor in DC, a voltmeter
// without a value) that end at terminal xy carry no current, as "C1 is
// open in a DC run; ..."; "" when none ends there. Such a piece is neither
// stored nor refused.
std::string left_out_at(const char* xy) {
    std::string why;
    for (const piece_place& p : piece_places) {
        // A piece with an element index is in the run, and a refused one has its own finding, so
        // both are passed over. The rest have no terminal indexes, which is why their terminals
        // are compared as text.
        if (p.elem >= 0 || p.refusal != PROBLEM_NONE || p.tokens.size() < 3) continue;
        const kind_rules* k = kind_of(p.token(0)[0]);
        if (k == nullptr || k->terminals != 2 || (p.token(1) != xy && p.token(2) != xy)) continue;
        why += (why.empty() ? "" : "; ") + shown(p.token(0)) +
               (k->letter == 'C' ? " is open in a DC run"
                : k->meter       ? " is an ideal voltmeter, left out of the run"
                                 : " is left out of the run");
    }
    return why;
}

// Makes one pass over the stored elements for values, names and terminals. An element may get
// several findings, since none of these tests stops the others.
void elements_check(checker& c) {
    // Holds the first element of each stored name. emplace does not replace an entry, so a third
    // element of the same name also points back to the first.
    std::map<std::string, int> first_named;
    // Marks terminals already met, so an off-grid name is reported once, at the first element that
    // uses it, and not again at each neighbour.
    std::vector<bool> term_seen(term_n, false);
    for (int e = 0; e < elem_n; e++) {
        char k = elem_kind(e);
        if (elem_has_value(e)) {
            std::string hint = value_hint(k, c.ac, elem_value[e]);
            if (!hint.empty()) c.at_elem(e, 3, false, "value-read-in-part", c.written(e) + ": " + hint);
            std::string sign = value_sign_hint(k, elem_value[e]);
            if (!sign.empty()) c.at_elem(e, 3, false, "value-not-positive", c.written(e) + ": " + sign);
        }
        auto named = first_named.emplace(elem_name[e], e);
        if (!named.second)
            c.at_elem(e, 0, false, "duplicate-name",
                 "duplicate element name " + shown(elem_name[e]) + ": " + c.elem_where(named.first->second) +
                     " has it too, and the report cannot tell them apart");
        int t0 = elem_terms[0][e], t1 = elem_terms[1][e];
        // The name is token 0, so the number of terminals is also the index of the last terminal's
        // token.
        if (t0 == t1)
            c.at_elem(e, rules_of(k).terminals, false, "same-terminals",
                 c.written(e) + " joins terminal " + shown(term_xy[t0]) + " to itself: no current flows through it");
        for (int p = 0; p < rules_of(k).terminals; p++) {
            int t = elem_terms[p][e];
            if (!term_seen[t] && !on_grid(term_xy[t]))
                c.at_elem(e, 1 + p, false, "off-grid-terminal",
                     "terminal " + shown(term_xy[t]) +
                         " is not a grid point x,y (x and y a letter or a digit each): the orderings, the voltage "
                         "law listing and the drawing read its first and third characters as column and row");
            term_seen[t] = true;
            // An element joined to itself has had its warning above and is not called dangling
            // too. The ground terminal may have a single element without a warning.
            if (t0 != t1 && elems_at(t) == 1 && std::strcmp(term_xy[t], "_,_") != 0) {
                // The terminal may look connected in the description: elements left out of the run
                // are named, so that the warning does not seem to contradict the text.
                std::string left_out = left_out_at(term_xy[t]);
                c.at_elem(e, 1 + p, false, "dangling-terminal",
                     c.written(e) + " ends at " + shown(term_xy[t]) +
                         (left_out.empty() ? ", which no other element touches"
                                           : ", which no other element of the run touches (" + left_out + ")") +
                         ": no current flows through it");
            }
        }
    }
}

bool is_source(int e) { return rules_of(elem_kind(e)).source; }

// The elements of a loop of the short circuit listing, one per step between
// two of its terminals: a source where one joins them, and each element once.
std::vector<int> loop_elements(const std::vector<int>& loop) {
    // Steps are taken between neighbours in the list only, so a closed loop must repeat its first
    // terminal. Take [4, 7, 4] with a plain element 2 and a source 5 both between 4 and 7: the
    // first step picks 5, the second may not use it again and picks 2.
    std::vector<int> chosen;
    for (std::size_t i = 0; i + 1 < loop.size(); i++) {
        int best = -1;
        for (int e = 0; e < elem_n; e++) {
            bool joins = (elem_terms[0][e] == loop[i] && elem_terms[1][e] == loop[i + 1]) ||
                         (elem_terms[1][e] == loop[i] && elem_terms[0][e] == loop[i + 1]);
            // Only elements that count as shorting qualify, so a resistor with an impedance beside
            // the loop is not blamed for it.
            if (!joins || !is_shorting(e) || std::count(chosen.begin(), chosen.end(), e)) continue;
            // The lowest index wins among equals; a source displaces an element that is not one,
            // but never another source.
            if (best < 0 || (is_source(e) && !is_source(best))) best = e;
        }
        if (best >= 0) chosen.push_back(best);
    }
    return chosen;
}

// The loops the short circuit stage listed.
void shorts_check(checker& c) {
    for (const std::vector<int>& loop : short_listed) {
        // The finding goes to the first source on the loop, and to the whole file if the loop has
        // none.
        int source = -1;
        for (int e : loop_elements(loop))
            if (source < 0 && is_source(e)) source = e;
        std::string message = short_circuit_text(loop);
        if (source >= 0) c.at_elem(source, 0, true, "short-circuit", message);
        else c.whole(true, "short-circuit", message);
    }
}

bool has_ground() {
    for (int t = 0; t < term_n; t++)
        if (std::strcmp(term_xy[t], "_,_") == 0) return true;
    return false;
}

void ground_check(checker& c) {
    // Grounding is judged only once the topology stage was reached. A run that a short circuit
    // stopped earlier gets no grounding warning on top.
    if (last_run_stage() < STAGE_TOPOLOGY) return;
    // Without a ground, one warning stands for the whole circuit and the separate parts are not
    // listed. An empty circuit is left to the no-elements warning.
    if (elem_n > 0 && !has_ground())
        return c.whole(false, "no-ground", "no ground connection (no G element): no node voltage is computed");
    for (const std::vector<int>& part : floating_parts()) {
        std::string message = "no path to ground:";
        for (int t : part) message += " " + shown(term_xy[t]);
        message += " get no node voltage (elements";
        int first = -1;
        for (int e = 0; e < elem_n; e++) {
            // Only the first terminal is looked up, which relies on a part holding both ends of
            // its elements.
            if (std::find(part.begin(), part.end(), elem_terms[0][e]) == part.end()) continue;
            message += " " + c.elem_where(e);
            if (first < 0) first = e;
        }
        message += ")";
        if (first >= 0) c.at_elem(first, 0, false, "no-path-to-ground", message);
        else c.whole(false, "no-path-to-ground", message);
    }
}

}  // namespace

// Reads the terminal and element tables, so it must be called while they still hold the run that
// listed the loop.
std::string short_circuit_text(const std::vector<int>& loop) {
    std::string line;
    for (int t : loop) line += (line.empty() ? "" : " ") + std::string(term_xy[t]);
    std::string message = "short circuit: the loop " + shown(line) + " through";
    for (int e : loop_elements(loop)) message += " " + checker::elem_where(e);
    return message + " has no impedance; the run stops here";
}

std::vector<diagnostic> circuit_check(const char* path, bool ac, double freq, std::string* scratch_problem) {
    scratch_run run = run_to_scratch(path, ac, freq, false);
    // An empty result with a scratch problem means that the check did not take place, not that
    // nothing was found; a caller needs this pointer to tell the two apart.
    if (scratch_problem != nullptr) *scratch_problem = run.scratch_problem;
    if (!run.scratch_problem.empty()) return {};
    // An unreadable input is the sole finding, since there is no description to check line by
    // line.
    for (const captured_box& box : run.boxes)
        if (box.code == PROBLEM_INPUT_OPEN || box.code == PROBLEM_INPUT_READ)
            return {{0, 0, true, "unreadable", "cannot read the file"}};
    // A description past the reader's bound is not looked at line by line.
    for (const captured_box& box : run.boxes)
        if (box.code == PROBLEM_INPUT_TOO_LONG)
            return {{0, 0, true, "too-long",
                     "the description is longer than " + std::to_string(DESCRIPTION_BYTES_MAX) +
                         " bytes; it is not analysed"}};
    checker c{ac, {}};
    bytes_check(c);
    refusals_check(c);
    boxes_check(c, run.boxes);
    // The element tables are looked at only when the reader completed its stage. The byte and
    // refusal checks above do not wait for that, so they report even when reading stopped early.
    if (last_run_stage() >= STAGE_READ) {
        elements_check(c);
        if (elem_n == 0) c.whole(false, "no-elements", "the description holds no element");
    }
    shorts_check(c);
    ground_check(c);
    // The sort is stable, so findings at the same line and column keep the order of the checks
    // above: a refusal, for instance, stays ahead of a later check's finding there.
    std::stable_sort(c.found.begin(), c.found.end(), [](const diagnostic& a, const diagnostic& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return c.found;
}

std::string diagnostics_text(const char* path, const std::vector<diagnostic>& found) {
    std::string file = shown(path);
    std::string out;
    int errors = 0;
    for (const diagnostic& d : found) {
        // d.error counts as 0 or 1, and the warnings are what remains of the total.
        errors += d.error;
        out += file;
        // A placed finding reads "file:3:5: error: ...", one for the whole file "file: error:
        // ...".
        if (d.line > 0) out += ":" + std::to_string(d.line) + ":" + std::to_string(d.column);
        out += std::string(d.error ? ": error: " : ": warning: ") + d.message + "\n";
    }
    int warnings = static_cast<int>(found.size()) - errors;
    if (found.empty()) return file + ": no problems found\n";
    // Adds an s unless n is exactly 1, so the summary reads "0 errors, 1 warning".
    auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    return out + file + ": " + count(errors, "error") + ", " + count(warnings, "warning") + "\n";
}

std::string diagnostics_json(const char* path, const std::vector<diagnostic>& found) {
    using json = nlohmann::ordered_json;
    // The ordered type keeps the keys as inserted. No findings give an empty array, not null.
    json list = json::array();
    for (const diagnostic& d : found)
        list.push_back({{"file", shown(path)},
                        {"line", d.line > 0 ? json(d.line) : json(nullptr)},
                        {"column", d.line > 0 ? json(d.column) : json(nullptr)},
                        {"severity", d.error ? "error" : "warning"},
                        {"code", d.code},
                        {"message", d.message}});
    // The replace handler puts a substitute character for bytes that are not UTF-8; with the
    // default handler dump would throw on a message quoting such bytes.
    return list.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace zolmet
