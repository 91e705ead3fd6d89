// The circuit description reader: lines cut into tokens, elements and
// terminals stored in the tables, and the terminal and element listings.

#include "analysis/model/reader.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "analysis/model/tables.h"
#include "platform/message_box.h"

namespace zolmet {

namespace {

constexpr int PIECE_MAX = 79;   // characters taken by one read
constexpr int TOKEN_MAX = 30;  // characters of one token
constexpr int TOKENS_MAX = 10;

// The UTF-8 byte-order mark that many editors write at the start of a
// text file; it is no part of the first line.
const char* const byte_order_mark = "\xEF\xBB\xBF";

// Reads on into line up to PIECE_MAX characters, up to and including the
// line end. A carriage return directly before a line end belongs to the
// line end (descriptions saved with CR LF line ends read like text files on
// their own platform).
void piece_append(FILE* fp, std::string& line) {
    int c = 0;
    while (static_cast<int>(line.size()) < PIECE_MAX && (c = std::getc(fp)) != EOF) {
        if (c == '\r') {
            int next = std::getc(fp);
            if (next == '\n') c = '\n';
            else if (next != EOF) std::ungetc(next, fp);
        }
        line += static_cast<char>(c);
        if (c == '\n') break;
    }
}

// Reads the next piece of the description into line; false at the end of
// the stream (or at a read error, which the caller tells apart). The first
// piece of the file drops a byte-order mark at its very start and is then
// read on, so that the pieces fall where they would without the mark.
bool read_piece(FILE* fp, std::string& line, bool file_start) {
    line.clear();
    piece_append(fp, line);
    if (file_start && line.compare(0, 3, byte_order_mark) == 0) {
        line.erase(0, 3);
        if (line.empty() || line.back() != '\n') piece_append(fp, line);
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

// The terminals by name: an open-addressed hash table keyed by the name's
// characters (at most three, none of them zero) packed into a number,
// emptied at the start of every description.
constexpr int TERM_SLOTS = 256;  // over twice TERM_MAX, so probe runs stay short
std::uint32_t slot_key[TERM_SLOTS];
index slot_term[TERM_SLOTS];  // -1: empty

std::uint32_t name_key(const std::string& name) {
    std::uint32_t key = 0;
    for (unsigned char c : name) key = key << 8 | c;
    return key;
}

// The slot holding the name's key, or the empty slot where it would go.
int slot_of(std::uint32_t key) {
    int s = static_cast<int>((key * 2654435761u) >> 24);
    while (slot_term[s] >= 0 && slot_key[s] != key) s = (s + 1) % TERM_SLOTS;
    return s;
}

// A name of TERM_NAME characters or more is never stored, so never found.
int term_find(const std::string& name) {
    if (name.size() >= TERM_NAME) return -1;
    return slot_term[slot_of(name_key(name))];
}

// Registers the terminal when it is new; returns its index.
int term_register(const std::string& name) {
    int t = term_find(name);
    if (t >= 0) return t;
    t = term_n;
    std::strncpy(term_xy[t], name.c_str(), TERM_NAME);
    int s = slot_of(name_key(name));
    slot_key[s] = name_key(name);
    slot_term[s] = static_cast<index>(t);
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
    for (int s = 0; s < TERM_SLOTS; s++) slot_term[s] = -1;
    term_n = 0;
    elems_n = 0;
    elem_n = 0;
    std::string line;
    std::string av[TOKENS_MAX];
    long taken = 0;
    for (bool file_start = true; read_piece(fp, line, file_start); file_start = false) {
        taken += static_cast<long>(line.size());
        if (taken > DESCRIPTION_BYTES_MAX) {
            show_error(("ERROR: the description is longer than " + std::to_string(DESCRIPTION_BYTES_MAX) +
                        " bytes; it is not analysed")
                           .c_str());
            return 1;
        }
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
    // A read error is no end of the file: the rest of the circuit is unknown.
    if (std::ferror(fp)) {
        show_error("ERROR: cannot read input file");
        return 1;
    }
    orders_create();
    print(fp_debug, "*** TERMINALS\n");
    term_fprint(fp_debug);
    print(fp_debug, "*** ELEMENTS\n");
    elem_fprint(fp_debug);
    return 0;
}

void term_fprint(report_stream* fp) {
    for (int o = 0; o < term_n; o++) {
        int t = term_order[o];
        print(fp, "term ", term_xy[t], ": ");
        for_each_cell(term_elems[t], elems_next, [&](int s) {
            int e = elems_elem[s];
            print(fp, " [", left_3{elem_name[e]}, ' ', term_xy[other_terminal(e, t)], ']');
        });
        print(fp, '\n');
    }
    print(fp, '\n');
}

bool elem_has_value(int e) { return kind_has_value(elem_kind(e)); }

void elem_fprint(report_stream* fp) {
    for (int o = 0; o < elem_n; o++) {
        elem_line_print(fp, elem_order[o]);
        print(fp, '\n');
    }
    print(fp, '\n');
}

}  // namespace zolmet
