// A circuit description as its bytes, cut into the pieces and tokens the
// reader sees, each token with its line and column in the file, and the
// stored elements of the last run tied back to the pieces they came from.
#ifndef ZOLMET_RESULTS_SOURCE_TEXT_H
#define ZOLMET_RESULTS_SOURCE_TEXT_H

#include <cstddef>
#include <string>
#include <vector>

namespace zolmet {

constexpr int PIECE_MAX = 79;  // characters the reader takes in one read

struct source_token {
    std::string text;
    std::size_t offset;  // of its first byte in the file
};

// One read of the reader: at most PIECE_MAX characters up to and including
// a line end, so a longer line comes in several pieces.
struct source_piece {
    std::size_t offset;  // first byte
    std::size_t end;     // one past its last byte (its line end included)
    std::vector<source_token> tokens;  // at most ten, as the reader cuts them
};

struct source_text {
    std::string bytes;
    std::vector<std::size_t> line_starts;  // byte offset of each line ('\n' ends a line)
    std::vector<bool> line_utf8;           // the line is valid UTF-8 (else one byte, one character)
    std::vector<source_piece> pieces;

    int line_of(std::size_t offset) const;    // from 1
    int column_of(std::size_t offset) const;  // in characters, from 1

    // The last column found, from which the next one on its line is counted
    // on (the checks go through a line in order: a long line stays linear).
    mutable std::size_t counted_offset = 0;
    mutable int counted_column = 1;
    std::string line_text(int line) const;    // without its line end
};

// Reads the file at path into bytes, up to one byte past
// DESCRIPTION_BYTES_MAX; false when it cannot be read.
bool file_read(const char* path, std::string* bytes);

// Reads the file at path and cuts it as the reader does; false when it
// cannot be read.
bool source_read(const char* path, source_text* text);

// For each stored element of the tables, the index of the piece it was read
// from, or -1 where the pieces cannot account for it. An element's piece is
// the next one whose name and terminals are the element's.
std::vector<int> elem_pieces(const source_text& text);

}  // namespace zolmet

#endif
