// The circuit description reader: lines cut into tokens, elements and
// terminals stored in the tables, and the terminal and element listings.

#include "analysis/model/reader.h"

#include <cstring>
#include <string>

#include "analysis/model/tables.h"
#include "platform/message_box.h"

namespace zolmet {

namespace {

constexpr int LINE_MAX = 79;   // characters taken by one read
constexpr int TOKEN_MAX = 30;  // characters of one token
constexpr int TOKENS_MAX = 10;

// Reads the next piece of at most LINE_MAX characters, up to and including the
// line end, into line; false at the end of the stream. A carriage return
// directly before a line end belongs to the line end (descriptions saved
// with CR LF line ends read like text files on their own platform).
bool read_piece(FILE* fp, std::string& line) {
    line.clear();
    int c = 0;
    while (static_cast<int>(line.size()) < LINE_MAX && (c = std::getc(fp)) != EOF) {
        if (c == '\r') {
            int next = std::getc(fp);
            if (next == '\n') c = '\n';
            else if (next != EOF) std::ungetc(next, fp);
        }
        line += static_cast<char>(c);
        if (c == '\n') break;
    }
    return !line.empty();
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_line_end(char c) { return c == '\n' || c == '\0'; }

// Cuts a line into at most ten tokens; a hash where a token would start
// begins a comment.
int tokenize(const std::string& line, std::string av[TOKENS_MAX]) {
    const char* p = line.c_str();
    int ac = 0;
    while (ac < TOKENS_MAX) {
        while (is_blank(*p)) p++;
        if (is_line_end(*p) || *p == '#') break;
        const char* start = p;
        while (!is_blank(*p) && !is_line_end(*p)) p++;
        av[ac++].assign(start, p);
    }
    return ac;
}

void warn(const char* what, const std::string& token) {
    std::string text = std::string("WARNING: ") + what + ": " + token;
    show_error(text.c_str());
}

bool kind_kept(char k) {
    if (k == 'G' || k == 'W' || k == 'R' || k == 'E') return true;
    if (anal == ANAL_DC) return k == 'L';
    return k == 'C' || k == 'L';
}

bool kind_has_value(char k) {
    return k == 'R' || k == 'E' || (anal == ANAL_AC && (k == 'C' || k == 'L'));
}

// Tokens the kind needs: name and terminals, and the value where it is stored.
int tokens_needed(char k) {
    if (k == 'G') return 2;
    return kind_has_value(k) ? 4 : 3;
}

int term_find(const std::string& name) {
    for (int t = 0; t < term_n; t++)
        if (std::strcmp(name.c_str(), term_xy[t]) == 0) return t;
    return -1;
}

// Registers the terminal when it is new; returns its index.
int term_register(const std::string& name) {
    int t = term_find(name);
    if (t >= 0) return t;
    t = term_n;
    std::strncpy(term_xy[t], name.c_str(), TERM_NAME);
    term_elems[t] = -1;
    term_n++;
    if (term_n == TERM_MAX) show_error("ERROR: too many terminals");
    return t;
}

// Attaches element e at terminal t through the next free cell.
void term_attach(int t, int e) {
    int s = elems_n;
    elems_elem[s] = static_cast<index>(e);
    list_append(&term_elems[t], elems_next, s);
    elems_n++;
    if (elems_n == ELEMS_MAX) show_error("ERROR: insufficient space in list elems");
}

// Why a line is refused before it is stored; nullptr when it can be stored.
const char* line_refusal(const std::string av[], int ac, const std::string& name,
                         const std::string terminal[2], char k) {
    if (ac < tokens_needed(k)) return "missing terminal or value (ignored)";
    bool too_long = name.size() >= ELEM_NAME || terminal[0].size() >= TERM_NAME ||
                    terminal[1].size() >= TERM_NAME ||
                    (kind_has_value(k) && av[3].size() >= ELEM_VALUE);
    for (int i = 0; i < ac; i++)
        if (av[i].size() > TOKEN_MAX) too_long = true;
    if (too_long) return "name or value too long (ignored)";
    return nullptr;
}

void too_large(int capacity, const char* what) {
    std::string text = "ERROR: the circuit has more than " + std::to_string(capacity) + " " + what +
                       "; it is not analysed";
    show_error(text.c_str());
}

// Whether the tables can take one more element with these terminals.
bool tables_take(const std::string terminal[2]) {
    if (elem_n == ELEM_MAX) {
        too_large(ELEM_MAX, "elements");
        return false;
    }
    int new_terms = term_find(terminal[0]) < 0;
    if (terminal[1] != terminal[0] && term_find(terminal[1]) < 0) new_terms++;
    if (term_n + new_terms > TERM_MAX) {
        too_large(TERM_MAX, "terminals");
        return false;
    }
    return true;
}

}  // namespace

int circuit_create(FILE* fp) {
    term_n = 0;
    elems_n = 0;
    elem_n = 0;
    std::string line;
    std::string av[TOKENS_MAX];
    while (read_piece(fp, line)) {
        int ac = tokenize(line, av);
        if (ac == 0) continue;
        char first = av[0][0];
        if (std::strchr("GWRCLEVA", first) == nullptr) {
            warn("unknown element (ignored)", av[0]);
            continue;
        }
        // Meters become resistors (with a value) or wires (ammeters without
        // one); a voltmeter without a value leaves no trace.
        std::string name = av[0];
        if ((first == 'V' || first == 'A') && ac >= 4) name = "R_" + av[0];
        else if (first == 'V') continue;
        else if (first == 'A') name = "W_" + av[0];
        char k = name[0];
        if (!kind_kept(k)) continue;

        std::string terminal[2] = {ac > 1 ? av[1] : "", k == 'G' ? "_,_" : ac > 2 ? av[2] : ""};
        if (const char* refusal = line_refusal(av, ac, name, terminal, k)) {
            warn(refusal, av[0]);
            continue;
        }
        if (!tables_take(terminal)) return 1;

        int e = elem_n;
        std::strncpy(elem_name[e], name.c_str(), ELEM_NAME);
        for (int p = 0; p < 2; p++) {
            int t = term_register(terminal[p]);
            term_attach(t, e);
            elem_terms[p][e] = static_cast<index>(t);
        }
        if (kind_has_value(k)) std::strncpy(elem_value[e], av[3].c_str(), ELEM_VALUE);
        elem_n++;
        if (elem_n == ELEM_MAX) show_error("ERROR: too many elements");
    }
    orders_create();
    std::fprintf(fp_debug, "*** TERMINALS\n");
    term_fprint(fp_debug);
    std::fprintf(fp_debug, "*** ELEMENTS\n");
    elem_fprint(fp_debug);
    return 0;
}

void term_fprint(FILE* fp) {
    for (int o = 0; o < term_n; o++) {
        int t = term_order[o];
        std::fprintf(fp, "term %s: ", term_xy[t]);
        for_each_cell(term_elems[t], elems_next, [&](int s) {
            int e = elems_elem[s];
            std::fprintf(fp, " [%-3s", elem_name[e]);
            std::fprintf(fp, " %s]", term_xy[other_terminal(e, t)]);
        });
        std::fprintf(fp, "\n");
    }
    std::fprintf(fp, "\n");
}

bool elem_has_value(int e) { return kind_has_value(elem_kind(e)); }

std::string elem_line(int e) {
    std::string line = elem_name[e];
    if (line.size() < 3) line.resize(3, ' ');
    line = line + "  " + term_xy[elem_terms[0][e]] + " " + term_xy[elem_terms[1][e]];
    if (elem_has_value(e)) line = line + "  " + elem_value[e];
    return line;
}

void elem_fprint(FILE* fp) {
    for (int o = 0; o < elem_n; o++) std::fprintf(fp, "%s\n", elem_line(elem_order[o]).c_str());
    std::fprintf(fp, "\n");
}

}  // namespace zolmet
