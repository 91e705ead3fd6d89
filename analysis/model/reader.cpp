// The circuit description reader: lines cut into tokens, elements and
// terminals stored in the tables, and the terminal and element listings.

#include "analysis/model/reader.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "analysis/model/kinds.h"
#include "analysis/model/places.h"
#include "analysis/model/tables.h"
#include "platform/message_box.h"

namespace zolmet {

namespace {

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
        byte_places.push_back({BYTE_ORDER_MARK, 1, 1});
        if (line.empty() || line.back() != '\n') piece_append(fp, line);
    }
    return !line.empty();
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_line_end(char c) { return c == '\n' || c == '\0'; }

// Cuts a line into at most ten tokens, each with its place in the line; a
// hash where a token would start begins a comment.
int tokenize(const std::string& line, std::string av[TOKENS_MAX], std::vector<token_place>* places) {
    const char* p = line.c_str();
    int ac = 0;
    places->clear();
    while (ac < TOKENS_MAX) {
        while (is_blank(*p)) p++;
        if (is_line_end(*p) || *p == '#') break;
        const char* start = p;
        while (!is_blank(*p) && !is_line_end(*p)) p++;
        av[ac++].assign(start, p);
        places->push_back({static_cast<std::size_t>(start - line.c_str()), static_cast<std::size_t>(p - start), 0});
    }
    return ac;
}

// The line being read: its bytes so far, and where its entries in the place
// tables begin, so that their columns are counted once the whole line is
// known (in characters only when all of it is UTF-8). Until then a column
// holds the byte offset in the line.
struct line_reading {
    int line = 1;
    std::string bytes;
    std::size_t first_piece = 0;
    std::size_t first_byte = 0;
};

// Turns increasing byte offsets of a line into columns.
class column_counter {
public:
    column_counter(const std::string& bytes, bool utf8) : bytes_(bytes), utf8_(utf8) {}
    int operator()(int offset) {
        if (!utf8_) return offset + 1;
        for (; at_ < offset; at_++)
            if ((static_cast<unsigned char>(bytes_[at_]) & 0xC0) != 0x80) column_++;
        return column_;
    }

private:
    const std::string& bytes_;
    bool utf8_;
    int at_ = 0;
    int column_ = 1;
};

void line_close(line_reading& r) {
    bool utf8 = utf8_valid(r.bytes);
    column_counter pieces(r.bytes, utf8);
    for (std::size_t p = r.first_piece; p < piece_places.size(); p++) {
        piece_place& piece = piece_places[p];
        int start = piece.column;
        piece.column = pieces(start);
        for (token_place& token : piece.tokens) token.column = pieces(start + static_cast<int>(token.offset));
    }
    column_counter bytes(r.bytes, utf8);
    for (std::size_t b = r.first_byte; b < byte_places.size(); b++)
        if (byte_places[b].kind != BYTE_ORDER_MARK) byte_places[b].column = bytes(byte_places[b].column);
    r.line++;
    r.bytes.clear();
    r.first_piece = piece_places.size();
    r.first_byte = byte_places.size();
}

// Notes a piece: the bytes read otherwise than as text, and, when it holds
// tokens, its entry. Returns the piece's entry, or -1.
int piece_note(line_reading& r, const std::string& piece, const std::vector<token_place>& tokens) {
    int start = static_cast<int>(r.bytes.size());
    for (std::size_t i = 0; i < piece.size(); i++) {
        if (piece[i] == '\r') byte_places.push_back({LONE_CARRIAGE_RETURN, r.line, start + static_cast<int>(i)});
        if (piece[i] == '\0') byte_places.push_back({NUL_BYTE, r.line, start + static_cast<int>(i)});
    }
    r.bytes += piece;
    int entry = -1;
    if (!tokens.empty()) {
        std::string text = piece.back() == '\n' ? piece.substr(0, piece.size() - 1) : piece;
        piece_places.push_back({r.line, start, text, tokens, PROBLEM_NONE, -1});
        entry = static_cast<int>(piece_places.size()) - 1;
    }
    return entry;
}

void warn(problem_code code, const char* what, const std::string& token) {
    show_problem(code, -1, std::string("WARNING: ") + what + ": " + token);
}

bool kind_has_value(char k) { return rules_of(k).valued[anal]; }

// Tokens the kind needs: name and terminals, and the value where it is stored.
int tokens_needed(char k) { return 1 + rules_of(k).terminals + kind_has_value(k); }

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
    if (term_n == TERM_MAX) show_problem(PROBLEM_TABLE_FULL, -1, "ERROR: too many terminals");
    return t;
}

// Attaches element e at terminal t through the next free cell.
void term_attach(int t, int e) {
    int s = elems_n;
    elems_elem[s] = static_cast<index>(e);
    list_append(&term_elems[t], elems_next, s);
    elems_n++;
    if (elems_n == ELEMS_MAX) show_problem(PROBLEM_TABLE_FULL, -1, "ERROR: insufficient space in list elems");
}

// Why a line is refused before it is stored, with its box's words;
// PROBLEM_NONE when it can be stored.
problem_code line_refusal(const std::string av[], int ac, const std::string& name, const std::string terminal[2],
                          char k, const char** what) {
    *what = "missing terminal or value (ignored)";
    if (ac < tokens_needed(k)) return PROBLEM_MISSING_TOKEN;
    bool too_long = name.size() >= ELEM_NAME || terminal[0].size() >= TERM_NAME ||
                    terminal[1].size() >= TERM_NAME ||
                    (kind_has_value(k) && av[3].size() >= ELEM_VALUE);
    for (int i = 0; i < ac; i++)
        if (av[i].size() > TOKEN_MAX) too_long = true;
    *what = "name or value too long (ignored)";
    return too_long ? PROBLEM_TOO_LONG : PROBLEM_NONE;
}

void too_large(int capacity, const char* what) {
    show_problem(PROBLEM_TABLE_FULL, -1,
                 "ERROR: the circuit has more than " + std::to_string(capacity) + " " + what + "; it is not analysed");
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

// What the reader makes of one piece with tokens: 1 when the tables are
// full and reading must end.
int piece_read(const std::string av[], int ac, piece_place& place) {
    const kind_rules* written = kind_of(av[0][0]);
    if (written == nullptr) {
        place.refusal = PROBLEM_UNKNOWN_KIND;
        warn(PROBLEM_UNKNOWN_KIND, "unknown element (ignored)", av[0]);
        return 0;
    }
    // Meters become resistors (with a value) or what their kind's bare_as
    // says (an ammeter a wire, a voltmeter nothing: it leaves no trace).
    std::string name = av[0];
    if (written->meter) {
        char stored = ac >= 4 ? 'R' : written->bare_as;
        if (stored == 0) return 0;
        name = stored + ("_" + av[0]);
    }
    char k = name[0];
    if (!rules_of(k).kept[anal]) return 0;

    bool grounded = rules_of(k).terminals == 1;  // the second terminal is the ground terminal
    std::string terminal[2] = {ac > 1 ? av[1] : "", grounded ? "_,_" : ac > 2 ? av[2] : ""};
    const char* what = nullptr;
    place.refusal = line_refusal(av, ac, name, terminal, k, &what);
    if (place.refusal != PROBLEM_NONE) {
        warn(place.refusal, what, av[0]);
        return 0;
    }
    if (!tables_take(terminal)) {
        place.refusal = PROBLEM_TABLE_FULL;
        return 1;
    }

    int e = elem_n;
    std::strncpy(elem_name[e], name.c_str(), ELEM_NAME);
    for (int p = 0; p < 2; p++) {
        int t = term_register(terminal[p]);
        term_attach(t, e);
        elem_terms[p][e] = static_cast<index>(t);
    }
    if (kind_has_value(k)) std::strncpy(elem_value[e], av[3].c_str(), ELEM_VALUE);
    elem_meter[e] = written->meter ? written->letter : 0;
    place.elem = e;
    elem_piece[e] = static_cast<index>(&place - piece_places.data());
    elem_n++;
    if (elem_n == ELEM_MAX) show_problem(PROBLEM_TABLE_FULL, -1, "ERROR: too many elements");
    return 0;
}

}  // namespace

int circuit_create(FILE* fp) {
    for (int s = 0; s < TERM_SLOTS; s++) slot_term[s] = -1;
    term_n = 0;
    elems_n = 0;
    elem_n = 0;
    short_listed.clear();
    piece_places.clear();
    byte_places.clear();
    line_reading reading;
    std::string line;
    std::string av[TOKENS_MAX];
    std::vector<token_place> tokens;
    int full = 0;
    long taken = 0;
    for (bool file_start = true; !full && read_piece(fp, line, file_start); file_start = false) {
        taken += static_cast<long>(line.size());
        if (taken > DESCRIPTION_BYTES_MAX) {
            show_problem(PROBLEM_INPUT_TOO_LONG, -1,
                         "ERROR: the description is longer than " + std::to_string(DESCRIPTION_BYTES_MAX) +
                             " bytes; it is not analysed");
            return 1;
        }
        int ac = tokenize(line, av, &tokens);
        int entry = piece_note(reading, line, tokens);
        if (ac > 0) full = piece_read(av, ac, piece_places[entry]);
        if (line.back() == '\n') line_close(reading);
    }
    line_close(reading);
    if (full) return 1;
    // A read error is no end of the file: the rest of the circuit is unknown.
    if (std::ferror(fp)) {
        show_problem(PROBLEM_INPUT_READ, -1, "ERROR: cannot read input file");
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
