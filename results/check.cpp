// The checker: the description's bytes (byte-order mark, lone carriage
// returns, NUL bytes, over-long lines), the reader's warnings placed at
// their tokens, the texts read otherwise than meant (values, names,
// terminals), and what the topology and the analyses of a run meet.

#include "results/check.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>

#include "analysis/model/reader.h"
#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "analysis/topology/topology.h"
#include "results/quantities.h"
#include "results/run_capture.h"
#include "results/source_text.h"
#include "results/system_hints.h"
#include "results/text.h"
#include "results/value_hints.h"

namespace zolmet {

namespace {

constexpr int STORED_NAME_MAX = ELEM_NAME - 1;  // characters of a stored name (NAME_MAX is a C macro)
constexpr int TERMINAL_MAX = TERM_NAME - 1;
constexpr int VALUE_MAX = ELEM_VALUE - 1;
constexpr int TOKEN_MAX = 30;

// One check of one description: what it reads and what it has found.
struct checker {
    const source_text& text;
    bool ac;
    std::vector<int> elem_piece;  // piece of each stored element, -1 none
    std::vector<diagnostic> found;

    void at(std::size_t offset, bool error, const char* code, const std::string& message) {
        found.push_back({text.line_of(offset), text.column_of(offset), error, code, message});
    }
    void whole(bool error, const char* code, const std::string& message) {
        found.push_back({0, 0, error, code, message});
    }
    // Token i of element e's piece; the name when the piece has no such token.
    std::size_t elem_token(int e, std::size_t i) const {
        const source_piece& p = text.pieces[elem_piece[e]];
        return p.tokens[std::min(i, p.tokens.size() - 1)].offset;
    }
    // The name as the description writes it (a meter without the R_ or
    // W_ of the report), and with its line.
    std::string written(int e) const {
        return shown(elem_piece[e] < 0 ? elem_name[e] : text.pieces[elem_piece[e]].tokens[0].text);
    }
    std::string elem_where(int e) const {
        if (elem_piece[e] < 0) return written(e);
        return written(e) + " (line " + std::to_string(text.line_of(elem_token(e, 0))) + ")";
    }
};

// Whether a line of kind k gives a value text (for lines the reader refused;
// a stored element answers elem_has_value).
bool stores_value(char k, bool ac) { return k == 'R' || k == 'E' || (ac && (k == 'C' || k == 'L')); }

// The kind an element line is stored as: meters become R (with a value)
// or W (an ammeter without one); 0 for a voltmeter without a value.
char stored_kind(const source_piece& p) {
    char first = p.tokens[0].text[0];
    if (first != 'V' && first != 'A') return first;
    if (p.tokens.size() >= 4) return 'R';
    return first == 'A' ? 'W' : 0;
}

void bytes_check(checker& c) {
    const std::string& b = c.text.bytes;
    if (b.compare(0, 3, "\xEF\xBB\xBF") == 0)
        c.at(0, false, "byte-order-mark",
             "byte-order mark: the reader takes it as the start of the first token (save the file without it)");
    for (std::size_t i = 0; i < b.size(); i++) {
        if (b[i] == '\r' && (i + 1 == b.size() || b[i + 1] != '\n'))
            c.at(i, false, "carriage-return",
                 "carriage return without a line feed: it does not end the line and becomes part of a token");
        if (b[i] == '\0') c.at(i, false, "nul-byte", "NUL byte: the reader ignores the rest of this piece of the line");
    }
    for (std::size_t p = 1; p < c.text.pieces.size(); p++) {
        const source_piece& piece = c.text.pieces[p];
        bool continues = b[piece.offset - 1] != '\n';
        if (continues && !piece.tokens.empty())
            c.at(piece.offset, false, "long-line",
                 "line longer than " + std::to_string(PIECE_MAX) +
                     " characters: the reader reads the rest, from here, as a line of its own");
    }
}

void unknown_kind(checker& c, const source_piece& p) {
    const std::string& name = p.tokens[0].text;
    if (p.offset == 0 && name.compare(0, 3, "\xEF\xBB\xBF") == 0) return;  // the byte-order mark's own
    std::string message = "unknown element " + shown(name) + ": its kind letter " + shown(name.substr(0, 1)) +
                          " is none of G W R C L E V A (the line is ignored)";
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (upper != name[0] && std::strchr("GWRCLEVA", upper)) message += "; kind letters are upper case";
    c.at(p.tokens[0].offset, false, "unknown-kind", message);
}

void missing_token(checker& c, const source_piece& p) {
    char k = stored_kind(p);
    std::size_t n = p.tokens.size();
    const char* what = n < 2 ? "its terminals" : n < 3 && k != 'G' ? "its second terminal" : "its value";
    c.at(p.tokens[0].offset, false, "missing-token",
         shown(p.tokens[0].text) + " lacks " + what + " (the line is ignored)");
}

void too_long(checker& c, const source_piece& p) {
    const auto& av = p.tokens;
    char k = stored_kind(p);
    bool meter = k != av[0].text[0];
    auto report = [&](const source_token& token, const std::string& what, int most) {
        c.at(token.offset, false, "too-long",
             what + " " + shown(token.text) + " is too long: at most " + std::to_string(most) +
                 " characters (the line is ignored)");
    };
    int name_most = meter ? STORED_NAME_MAX - 2 : STORED_NAME_MAX;
    if (static_cast<int>(av[0].text.size()) > name_most) return report(av[0], meter ? "meter name" : "name", name_most);
    for (std::size_t i = 1; i < av.size() && i <= (k == 'G' ? 1u : 2u); i++)
        if (static_cast<int>(av[i].text.size()) > TERMINAL_MAX) return report(av[i], "terminal name", TERMINAL_MAX);
    if (stores_value(k, c.ac) && av.size() > 3 && static_cast<int>(av[3].text.size()) > VALUE_MAX)
        return report(av[3], "value", VALUE_MAX);
    for (const source_token& token : av)
        if (static_cast<int>(token.text.size()) > TOKEN_MAX) return report(token, "token", TOKEN_MAX);
    c.at(av[0].offset, false, "too-long", "a name or value of " + shown(av[0].text) + " is too long (the line is ignored)");
}

// The reader's warnings name the first token of the line they skip; they
// come in the order of the lines, so each is the next such line.
void reader_warning(checker& c, const std::string& box, std::size_t* cursor) {
    std::size_t mark = box.find(" (ignored): ");
    std::string what = box.substr(9, mark - 9);  // after "WARNING: "
    std::string token = box.substr(mark + 12);
    std::vector<bool> stored(c.text.pieces.size(), false);
    for (int p : c.elem_piece)
        if (p >= 0) stored[p] = true;
    std::size_t p = *cursor;
    while (p < c.text.pieces.size() &&
           (stored[p] || c.text.pieces[p].tokens.empty() || c.text.pieces[p].tokens[0].text != token))
        p++;
    if (p == c.text.pieces.size()) return c.whole(false, "reader", box.substr(9));
    *cursor = p + 1;
    const source_piece& piece = c.text.pieces[p];
    if (what == "unknown element") unknown_kind(c, piece);
    else if (what == "missing terminal or value") missing_token(c, piece);
    else if (what == "name or value too long") too_long(c, piece);
    else c.at(piece.tokens[0].offset, false, "reader", box.substr(9));
}

int elem_named(const std::string& name) {
    for (int e = 0; e < elem_n; e++)
        if (name == elem_name[e]) return e;
    return -1;
}

// The system's own message, at the nodes or meshes that most likely make
// it unsolvable; for the file as a whole when none stands out.
void unsolvable(checker& c, bool node_analysis) {
    std::string system = node_analysis ? "the node analysis" : "the mesh analysis";
    std::vector<system_hint> hints = system_hints(node_analysis);
    for (const system_hint& hint : hints) {
        std::string message = system + " cannot solve its system: " + hint.what + " (elements";
        for (int e : hint.elements) message += " " + c.elem_where(e);
        message += ")";
        int first = -1;
        for (int e : hint.elements)
            if (first < 0 && c.elem_piece[e] >= 0) first = e;
        if (first >= 0) c.at(c.elem_token(first, 0), true, "unsolvable", message);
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

void analysis_box(checker& c, const std::string& box, run_stage stage) {
    bool error = box.rfind("ERROR: ", 0) == 0;
    std::string text = box.substr(box.find(": ") + 2);
    if (box == "ERROR: cannot solve the linear system") return unsolvable(c, stage == STAGE_TOPOLOGY);
    std::size_t divides = text.find(" divides by zero or overflows");
    if (divides != std::string::npos) {
        int e = elem_named(text.substr(0, divides));
        std::string message = text;
        if (e >= 0 && elem_has_value(e)) message += "; its value is " + shown(elem_value[e]);
        if (e >= 0 && c.elem_piece[e] >= 0) return c.at(c.elem_token(e, 3), true, "divides-by-zero", message);
        return c.whole(true, "divides-by-zero", message);
    }
    if (text.find("unknowns") != std::string::npos) return c.whole(true, "too-many-unknowns", text);
    c.whole(error, error ? "capacity" : "warning", text);
}

void boxes_check(checker& c, const std::vector<std::string>& boxes) {
    std::size_t cursor = 0;
    for (const std::string& box : boxes) {
        if (box.rfind("WARNING: ", 0) == 0 && box.find(" (ignored): ") != std::string::npos)
            reader_warning(c, box, &cursor);
        else if (box != "ERROR: cannot open input file")
            analysis_box(c, box, last_run_stage());
    }
}

bool on_grid(std::string_view name) {
    auto coordinate = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; };
    return name == "_,_" || (name.size() == 3 && coordinate(name[0]) && name[1] == ',' && coordinate(name[2]));
}

int elems_at(int t) {
    int count = 0;
    for_each_cell(term_elems[t], elems_next, [&](int) { count++; });
    return count;
}

void elements_check(checker& c) {
    std::map<std::string, int> first_named;
    std::vector<bool> term_seen(term_n, false);
    for (int e = 0; e < elem_n; e++) {
        if (c.elem_piece[e] < 0) continue;
        char k = elem_kind(e);
        if (elem_has_value(e)) {
            std::string hint = value_hint(k, c.ac, elem_value[e]);
            if (!hint.empty()) c.at(c.elem_token(e, 3), false, "value-read-in-part", c.written(e) + ": " + hint);
            std::string sign = value_sign_hint(k, elem_value[e]);
            if (!sign.empty()) c.at(c.elem_token(e, 3), false, "value-not-positive", c.written(e) + ": " + sign);
        }
        auto named = first_named.emplace(elem_name[e], e);
        if (!named.second)
            c.at(c.elem_token(e, 0), false, "duplicate-name",
                 "duplicate element name " + shown(elem_name[e]) + ": " + c.elem_where(named.first->second) +
                     " has it too, and the report cannot tell them apart");
        int t0 = elem_terms[0][e], t1 = elem_terms[1][e];
        if (t0 == t1)
            c.at(c.elem_token(e, k == 'G' ? 1 : 2), false, "same-terminals",
                 c.written(e) + " joins terminal " + shown(term_xy[t0]) + " to itself: no current flows through it");
        for (int p = 0; p < (k == 'G' ? 1 : 2); p++) {
            int t = elem_terms[p][e];
            std::size_t token = c.elem_token(e, 1 + p);
            if (!term_seen[t] && !on_grid(term_xy[t]))
                c.at(token, false, "off-grid-terminal",
                     "terminal " + shown(term_xy[t]) +
                         " is not a grid point x,y (x and y a letter or a digit each): the orderings, the voltage "
                         "law listing and the drawing read its first and third characters as column and row");
            term_seen[t] = true;
            if (t0 != t1 && elems_at(t) == 1 && std::strcmp(term_xy[t], "_,_") != 0)
                c.at(token, false, "dangling-terminal",
                     c.written(e) + " ends at " + shown(term_xy[t]) +
                         ", which no other element touches: no current flows through it");
        }
    }
}

// The elements of a loop of the short circuit listing, one per step between
// two of its terminals: a source where one joins them, and each element once.
std::vector<int> loop_elements(const std::vector<int>& loop) {
    std::vector<int> chosen;
    for (std::size_t i = 0; i + 1 < loop.size(); i++) {
        int best = -1;
        for (int e = 0; e < elem_n; e++) {
            bool joins = (elem_terms[0][e] == loop[i] && elem_terms[1][e] == loop[i + 1]) ||
                         (elem_terms[1][e] == loop[i] && elem_terms[0][e] == loop[i + 1]);
            if (!joins || !is_shorting(e) || std::count(chosen.begin(), chosen.end(), e)) continue;
            if (best < 0 || (elem_kind(e) == 'E' && elem_kind(best) != 'E')) best = e;
        }
        if (best >= 0) chosen.push_back(best);
    }
    return chosen;
}

// The loops are found again on the tables, which the short circuits left
// as they were, when the report lists them.
void shorts_check(checker& c, const std::string& report) {
    if (report.find("*** SHORT CIRCUITS\n") == std::string::npos) return;
    for (const std::vector<int>& loop : short_loops()) {
        std::string line;
        for (int t : loop) line += (line.empty() ? "" : " ") + std::string(term_xy[t]);
        std::vector<int> elements = loop_elements(loop);
        std::string message = "short circuit: the loop " + shown(line) + " through";
        int source = -1;
        for (int e : elements) {
            message += " " + c.elem_where(e);
            if (source < 0 && elem_kind(e) == 'E' && c.elem_piece[e] >= 0) source = e;
        }
        message += " has no impedance; the run stops here";
        if (source >= 0) c.at(c.elem_token(source, 0), true, "short-circuit", message);
        else c.whole(true, "short-circuit", message);
    }
}

bool has_ground() {
    for (int t = 0; t < term_n; t++)
        if (std::strcmp(term_xy[t], "_,_") == 0) return true;
    return false;
}

void ground_check(checker& c) {
    if (last_run_stage() < STAGE_TOPOLOGY) return;
    if (elem_n > 0 && !has_ground())
        return c.whole(false, "no-ground", "no ground connection (no G element): no node voltage is computed");
    for (const std::vector<int>& part : floating_parts()) {
        std::string message = "no path to ground:";
        for (int t : part) message += " " + shown(term_xy[t]);
        message += " get no node voltage (elements";
        int first = -1;
        for (int e = 0; e < elem_n; e++) {
            if (std::find(part.begin(), part.end(), elem_terms[0][e]) == part.end()) continue;
            message += " " + c.elem_where(e);
            if (first < 0 && c.elem_piece[e] >= 0) first = e;
        }
        message += ")";
        if (first >= 0) c.at(c.elem_token(first, 0), false, "no-path-to-ground", message);
        else c.whole(false, "no-path-to-ground", message);
    }
}

}  // namespace

std::vector<diagnostic> circuit_check(const char* path, bool ac, double freq) {
    source_text text;
    if (!source_read(path, &text)) return {{0, 0, true, "unreadable", "cannot read the file"}};
    // The reader's bound holds before the bytes are looked at one by one.
    if (text.bytes.size() > static_cast<std::size_t>(DESCRIPTION_BYTES_MAX))
        return {{0, 0, true, "too-long",
                 "the description is longer than " + std::to_string(DESCRIPTION_BYTES_MAX) +
                     " bytes; it is not analysed"}};
    scratch_run run = run_to_scratch(path, ac, freq, false);
    checker c{text, ac, elem_pieces(text), {}};
    bytes_check(c);
    boxes_check(c, run.boxes);
    if (last_run_stage() >= STAGE_READ) {
        elements_check(c);
        if (elem_n == 0) c.whole(false, "no-elements", "the description holds no element");
    }
    shorts_check(c, run.report);
    ground_check(c);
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
        errors += d.error;
        out += file;
        if (d.line > 0) out += ":" + std::to_string(d.line) + ":" + std::to_string(d.column);
        out += std::string(d.error ? ": error: " : ": warning: ") + d.message + "\n";
    }
    int warnings = static_cast<int>(found.size()) - errors;
    if (found.empty()) return file + ": no problems found\n";
    auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    return out + file + ": " + count(errors, "error") + ", " + count(warnings, "warning") + "\n";
}

std::string diagnostics_json(const char* path, const std::vector<diagnostic>& found) {
    using json = nlohmann::ordered_json;
    json list = json::array();
    for (const diagnostic& d : found)
        list.push_back({{"file", shown(path)},
                        {"line", d.line > 0 ? json(d.line) : json(nullptr)},
                        {"column", d.line > 0 ? json(d.column) : json(nullptr)},
                        {"severity", d.error ? "error" : "warning"},
                        {"code", d.code},
                        {"message", d.message}});
    return list.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace zolmet
