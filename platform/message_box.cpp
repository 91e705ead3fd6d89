// The message box service: a replaceable presenter, by default the
// platform's own box (platform/system.h), and the terminal's presentation of
// a box, with Windows-1253 box texts shown as UTF-8.

#include "platform/message_box.h"

#include <cstdio>

#include "platform/system.h"

namespace zolmet {

namespace {

// Unicode code points of Windows-1253 bytes 0x80..0xFF; 0 where the code
// page leaves a byte undefined (shown as U+FFFD).
const unsigned short cp1253_high[128] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0,      0x2030, 0,      0x2039, 0,      0,      0,      0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0,      0x2122, 0,      0x203A, 0,      0,      0,      0,       // 98
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0,      0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,  // B8
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,  // C0
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,  // C8
    0x03A0, 0x03A1, 0,      0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,  // D0
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,  // D8
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,  // E0
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,  // E8
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,  // F0
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0,       // F8
};

// Appends one code point as one, two or three bytes. There is no four-byte form because the caller
// passes only 16-bit table entries or U+FFFD. For example 0x0391 takes the middle branch: 0xC0 |
// 0x0E gives CE, 0x80 | 0x11 gives 91.
void put_utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Never null: set_box_presenter puts system_box in place of a null pointer, so show_message_box
// can call through it unchecked.
box_presenter presenter = system_box;
// Describes the box now on screen. show_problem sets it before presenting and puts the earlier
// value back afterwards.
problem_tag showing = {PROBLEM_NONE, -1};

}  // namespace

const char* problem_name(problem_code code) {
    switch (code) {
    case PROBLEM_NONE: return "";
    case PROBLEM_UNKNOWN_KIND: return "unknown-kind";
    case PROBLEM_MISSING_TOKEN: return "missing-token";
    case PROBLEM_TOO_LONG: return "too-long";
    case PROBLEM_TABLE_FULL: return "table-full";
    case PROBLEM_VALUE_REFUSED: return "value-refused";
    case PROBLEM_TOO_MANY_UNKNOWNS: return "too-many-unknowns";
    case PROBLEM_CANNOT_SOLVE: return "cannot-solve";
    case PROBLEM_NO_MEMORY: return "no-memory";
    case PROBLEM_FREQUENCY: return "frequency";
    case PROBLEM_INPUT_OPEN: return "input-open";
    case PROBLEM_INPUT_READ: return "input-read";
    case PROBLEM_INPUT_TOO_LONG: return "input-too-long";
    case PROBLEM_OUTPUT_OPEN: return "output-open";
    case PROBLEM_OUTPUT_WRITE: return "output-write";
    case PROBLEM_OUTPUT_IS_INPUT: return "output-is-input";
    case PROBLEM_RUN_OVERLAP: return "run-overlap";
    }
    // Reached only by a value that is none of the enumerators; callers still get a valid empty
    // string.
    return "";
}

bool utf8_valid(std::string_view s) {
    // The least code point of each length, so that no character has two forms.
    static const unsigned least[] = {0, 0x80, 0x800, 0x10000};
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // Number of continuation bytes the lead byte announces. Bytes 80 to BF cannot start a
        // character, C0 and C1 could only start overlong forms, and F5 upwards would exceed
        // U+10FFFF, so these give -1.
        int follow = c < 0x80                ? 0
                     : c >= 0xC2 && c <= 0xDF ? 1
                     : c >= 0xE0 && c <= 0xEF ? 2
                     : c >= 0xF0 && c <= 0xF4 ? 3
                                              : -1;
        // The sign is tested first because -1 would become a huge size_t. A character needs follow
        // + 1 bytes, so a remainder of follow or fewer means it is cut off.
        if (follow < 0 || s.size() - i <= static_cast<std::size_t>(follow)) return false;
        // The shift leaves just the payload bits of the lead byte: mask 1F for one continuation
        // byte, 0F for two, 07 for three.
        unsigned code = follow == 0 ? c : c & (0x3F >> follow);
        for (int k = 1; k <= follow; k++) {
            unsigned char next = s[i + k];
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        // Checks that need the whole code point: E0 80 80 decodes to 0, below 0x800, and is
        // refused as overlong; F4 90 80 80 decodes to 0x110000 and is too large.
        if (code < least[follow] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE ||
            code == 0xFFFF)
            return false;
        i += follow + 1;
    }
    return true;
}

// The choice is made once for the whole text, so a single invalid byte has all of it read as
// Windows-1253. CC E7 fails because E7 is no continuation byte, and becomes U+039C U+03B7. text
// must not be null.
std::string box_text_for_display(const char* text) {
    if (utf8_valid(text)) return text;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    std::string out;
    for (; *s; s++) {
        if (*s < 0x80) {
            out += static_cast<char>(*s);
        } else {
            unsigned code = cp1253_high[*s - 0x80];
            put_utf8(out, code ? code : 0xFFFD);
        }
    }
    return out;
}

void present_on_terminal(const void*, const char* text, const char* title, unsigned) {
    // A null title is treated like an empty one, whereas text is used unchecked.
    if (title != nullptr && title[0] != '\0')
        std::fprintf(stderr, "%s: ", box_text_for_display(title).c_str());
    std::fprintf(stderr, "%s\n", box_text_for_display(text).c_str());
    std::fflush(stderr);
}

void show_message_box(const void* owner, const char* text, const char* title, unsigned style) {
    presenter(owner, text, title, style);
}

// The previous tag is saved rather than reset to PROBLEM_NONE, so that if a presenter causes a
// second problem box, the outer box's tag is back once the inner one closes.
void show_problem(problem_code code, int element, const std::string& text) {
    problem_tag outer = showing;
    showing = {code, element};
    show_message_box(nullptr, text.c_str(), "", BOX_ERROR_OK);
    showing = outer;
}

problem_tag shown_problem() { return showing; }

box_presenter set_box_presenter(box_presenter p) {
    box_presenter previous = presenter;
    presenter = p ? p : system_box;
    return previous;
}

}  // namespace zolmet
