// The modal message box service: the one channel through which both the
// analysis module and the interface module show errors and warnings.
// A box has an owner window (always none here), a text, a title and a style;
// the call returns once the box has been closed. How a box is presented is
// up to the installed presenter.
#ifndef ZOLMET_PLATFORM_MESSAGE_BOX_H
#define ZOLMET_PLATFORM_MESSAGE_BOX_H

#include <string>
#include <string_view>

namespace zolmet {

constexpr unsigned BOX_ERROR_OK = 0x0010;  // error (stop) icon, one OK button

// What a message of the analysis is about, so that a program can act on it
// without reading its text back.
enum problem_code {
    PROBLEM_NONE,               // no problem: a box shown by show_message_box itself
    PROBLEM_UNKNOWN_KIND,       // WARNING: a line whose first letter is no kind
    PROBLEM_MISSING_TOKEN,      // WARNING: a line without a terminal or its value
    PROBLEM_TOO_LONG,           // WARNING: a line with a name, value or token too long
    PROBLEM_TABLE_FULL,         // a table is full, or the circuit exceeds one
    PROBLEM_VALUE_REFUSED,      // an element's value divides by zero or overflows
    PROBLEM_TOO_MANY_UNKNOWNS,  // the node analysis needs more unknowns than it holds
    PROBLEM_CANNOT_SOLVE,       // a linear system has no usable pivot
    PROBLEM_NO_MEMORY,
    PROBLEM_FREQUENCY,          // the frequency is not a finite number
    PROBLEM_INPUT_OPEN,         // the description cannot be opened
    PROBLEM_INPUT_READ,         // or not read to its end
    PROBLEM_INPUT_TOO_LONG,     // the description is longer than the reader takes
    PROBLEM_OUTPUT_OPEN,
    PROBLEM_OUTPUT_WRITE,
    PROBLEM_OUTPUT_IS_INPUT,    // the report would overwrite the description
    PROBLEM_RUN_OVERLAP,        // another analysis is running
};

// The code's name for programs and pages ("unknown-kind", "cannot-solve",
// ...); "" for PROBLEM_NONE.
const char* problem_name(problem_code code);

// The problem whose box is being shown: its code and the element it
// concerns (-1 for none).
struct problem_tag {
    problem_code code;
    int element;
};

// Presents one box and returns when it has been closed.
using box_presenter = void (*)(const void* owner, const char* text, const char* title,
                               unsigned style);

// Shows a modal message box; the result (the button pressed) is not used.
void show_message_box(const void* owner, const char* text, const char* title, unsigned style);

// The analysis module's box: no owner, empty title, error icon and OK.
// The text is the box's whole text; while it is shown, shown_problem()
// answers code and element.
void show_problem(problem_code code, int element, const std::string& text);

// The problem of the box being shown; {PROBLEM_NONE, -1} outside
// show_problem.
problem_tag shown_problem();

// Installs a presenter; nullptr brings back the default one: the window
// system's modal box on Windows, present_on_terminal elsewhere. Returns the
// presenter it replaces, so that a caller can hand boxes on to it and put
// it back.
box_presenter set_box_presenter(box_presenter presenter);

// A box as a terminal program shows it: "TITLE: TEXT" (the text alone when
// the title is empty; both as box_text_for_display gives them) and a line
// end on standard error; it closes at once.
void present_on_terminal(const void* owner, const char* text, const char* title, unsigned style);

// Whether bytes are valid UTF-8 (plain ASCII included), as every reader of
// the tool's outputs takes it: each character in its shortest form, no
// surrogate (U+D800 to U+DFFF), nothing above U+10FFFF, and neither of the
// noncharacters U+FFFE and U+FFFF (which XML refuses). The one check of
// every writer: text that fails it is shown by box_text_for_display.
bool utf8_valid(std::string_view bytes);

// Text of a box as a terminal shows it: valid UTF-8 (plain ASCII included)
// stays as it is; any other text is read as Windows-1253 (Greek).
std::string box_text_for_display(const char* text);

}  // namespace zolmet

#endif
