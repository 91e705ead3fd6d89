// Where the reader found what it read: every piece of the description that
// holds tokens, with its line, its columns and what became of it, and the
// bytes it read otherwise than as text. The reader fills these beside the
// circuit tables; they stay until the next reading.
#ifndef ZOLMET_ANALYSIS_MODEL_PLACES_H
#define ZOLMET_ANALYSIS_MODEL_PLACES_H

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/model/tables.h"
#include "platform/message_box.h"

namespace zolmet {

constexpr int PIECE_MAX = 79;  // characters the reader takes in one read
constexpr int TOKEN_MAX = 30;  // characters of one token
constexpr int TOKENS_MAX = 10;  // tokens of one piece

// Lines count from 1; columns count characters from 1 where the line is
// valid UTF-8, and bytes from 1 where it is not. A byte-order mark at the
// start of the file is no part of the first line.
struct token_place {
    std::size_t offset;  // first byte within the piece's text
    std::size_t size;    // in bytes
    int column;
};

// One read of the reader: at most PIECE_MAX characters up to and including
// a line end, so that a longer line comes in several pieces.
struct piece_place {
    int line;
    int column;        // of its first character: above 1 where it continues a line
    std::string text;  // the piece as read, without its line feed
    std::vector<token_place> tokens;  // at most TOKENS_MAX, as the reader cuts them
    problem_code refusal;  // PROBLEM_NONE unless the reader refused the line
    int elem;              // the element stored from it, -1 for none

    std::string token(std::size_t i) const { return text.substr(tokens[i].offset, tokens[i].size); }
};

enum byte_kind {
    BYTE_ORDER_MARK,  // at the start of the file; skipped
    LONE_CARRIAGE_RETURN,  // no line feed after it, so part of the line
    NUL_BYTE,              // ends the tokens of its piece
};

struct byte_place {
    byte_kind kind;
    int line;
    int column;
};

extern std::vector<piece_place> piece_places;  // the pieces with tokens, in the file's order
extern std::vector<byte_place> byte_places;    // in the file's order
extern index elem_piece[ELEM_MAX];             // the piece_places entry of each element

}  // namespace zolmet

#endif
