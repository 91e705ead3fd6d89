// The description re-read byte by byte the way the reader reads it, with
// the position of every piece and token kept.

#include "results/source_text.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "analysis/model/reader.h"
#include "analysis/model/tables.h"
#include "platform/message_box.h"

namespace zolmet {

namespace {

constexpr int TOKENS_MAX = 10;

// The next piece from offset i: at most PIECE_MAX characters, a carriage
// return directly before a line feed counting with it as one line end.
std::size_t piece_end(const std::string& b, std::size_t i) {
    // Counts characters, not bytes: a CR LF pair adds one, so a piece can hold 80 bytes. A line of
    // 100 characters and its line feed come as two pieces, of 79 and 22.
    int taken = 0;
    while (taken < PIECE_MAX && i < b.size()) {
        char c = b[i++];
        if (c == '\r' && i < b.size() && b[i] == '\n') c = b[i++];
        taken++;
        if (c == '\n') break;
    }
    return i;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }
// A NUL ends the tokens although piece_end reads on past it. A carriage return ends them only when
// its line feed is in the same piece; otherwise it is an ordinary character of a token.
bool ends_tokens(const std::string& b, std::size_t i, std::size_t end) {
    return i >= end || b[i] == '\n' || b[i] == '\0' || (b[i] == '\r' && i + 1 < end && b[i + 1] == '\n');
}

void piece_tokenize(const std::string& b, source_piece& p) {
    std::size_t i = p.offset;
    while (static_cast<int>(p.tokens.size()) < TOKENS_MAX) {
        while (i < p.end && is_blank(b[i])) i++;
        // A '#' opens a comment only where a token would start, so "R1#x" stays one token.
        if (ends_tokens(b, i, p.end) || b[i] == '#') break;
        std::size_t start = i;
        while (!ends_tokens(b, i, p.end) && !is_blank(b[i])) i++;
        p.tokens.push_back({b.substr(start, i - start), start});
    }
}

}  // namespace

int source_text::line_of(std::size_t offset) const {
    return static_cast<int>(std::upper_bound(line_starts.begin(), line_starts.end(), offset) - line_starts.begin());
}

int source_text::column_of(std::size_t offset) const {
    int line = line_of(offset);
    std::size_t start = line_starts[line - 1];
    if (!line_utf8[line - 1]) return static_cast<int>(offset - start) + 1;
    // The kept count serves only an offset on the same line at or after it; any other is counted
    // anew from the line's start.
    bool on = counted_offset >= start && counted_offset <= offset;
    int column = on ? counted_column : 1;
    // UTF-8 continuation bytes (10xxxxxx) add no column: after a two-byte character that opens a
    // line, the next one is in column 2.
    for (std::size_t i = on ? counted_offset : start; i < offset; i++)
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) column++;
    counted_offset = offset;
    counted_column = column;
    return column;
}

std::string source_text::line_text(int line) const {
    std::size_t start = line_starts[line - 1];
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    if (end > start && bytes[end - 1] == '\r') end--;
    return bytes.substr(start, end - start);
}

bool file_read(const char* path, std::string* bytes) {
    FILE* in = std::fopen(path, "rb");
    if (in == nullptr) return false;
    bytes->clear();
    // One byte past the reader's bound is enough to see the file is too long.
    char buffer[4096];
    std::size_t n;
    while (bytes->size() <= static_cast<std::size_t>(DESCRIPTION_BYTES_MAX) &&
           (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes->append(buffer, n);
    bool read = !std::ferror(in);  // a directory opens, but cannot be read
    std::fclose(in);
    return read;
}

bool source_read(const char* path, source_text* text) {
    if (!file_read(path, &text->bytes)) return false;
    const std::string& b = text->bytes;
    text->line_starts = {0};
    for (std::size_t i = 0; i < b.size(); i++)
        if (b[i] == '\n' && i + 1 < b.size()) text->line_starts.push_back(i + 1);
    text->line_utf8.clear();
    for (std::size_t l = 0; l < text->line_starts.size(); l++) {
        std::size_t start = text->line_starts[l];
        std::size_t end = l + 1 < text->line_starts.size() ? text->line_starts[l + 1] : b.size();
        // Judged line by line, so that one invalid line leaves the columns of the others counted
        // in characters.
        text->line_utf8.push_back(utf8_valid(std::string_view(b).substr(start, end - start)));
    }
    text->pieces.clear();
    // The pieces follow each other without a gap, each starting where the last ended; piece_end
    // takes at least one byte here, so the loop ends.
    for (std::size_t i = 0; i < b.size();) {
        source_piece p{i, piece_end(b, i), {}};
        piece_tokenize(b, p);
        text->pieces.push_back(p);
        i = p.end;
    }
    return true;
}

namespace {

bool piece_is_elem(const source_piece& p, int e) {
    const auto& av = p.tokens;
    if (av.size() < 2) return false;
    bool named = av[0].text == elem_name[e] || av[0].text == elem_written_name(e);
    if (!named || av[1].text != term_xy[elem_terms[0][e]]) return false;
    // A G element is matched by its name and first terminal alone; the other kinds need both
    // terminals.
    if (elem_kind(e) == 'G') return true;
    return av.size() >= 3 && av[2].text == term_xy[elem_terms[1][e]];
}

}  // namespace

std::vector<int> elem_pieces(const source_text& text) {
    std::vector<int> piece_of(elem_n, -1);
    std::size_t p = 0;
    for (int e = 0; e < elem_n; e++) {
        std::size_t q = p;
        while (q < text.pieces.size() && !piece_is_elem(text.pieces[q], e)) q++;
        // An element without a piece leaves p where it was, so the next element searches the same
        // pieces again. Only a match moves p on, which keeps the matches in file order and gives
        // no piece to two elements.
        if (q == text.pieces.size()) continue;
        piece_of[e] = static_cast<int>(q);
        p = q + 1;
    }
    return piece_of;
}

}  // namespace zolmet
