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

// Presents one box and returns when it has been closed.
using box_presenter = void (*)(const void* owner, const char* text, const char* title,
                               unsigned style);

// Shows a modal message box; the result (the button pressed) is not used.
void show_message_box(const void* owner, const char* text, const char* title, unsigned style);

// The analysis module's box: no owner, empty title, error icon and OK.
void show_error(const char* text);

// Installs a presenter; nullptr brings back the default one: the window
// system's modal box on Windows, present_on_terminal elsewhere. Returns the
// presenter it replaces, so that a caller can hand boxes on to it and put
// it back.
box_presenter set_box_presenter(box_presenter presenter);

// A box as a terminal program shows it: "TITLE: TEXT" (the text alone when
// the title is empty; both as box_text_for_display gives them) and a line
// end on standard error; it closes at once.
void present_on_terminal(const void* owner, const char* text, const char* title, unsigned style);

// Whether bytes are valid UTF-8 (plain ASCII included).
bool utf8_valid(std::string_view bytes);

// Text of a box as a terminal shows it: valid UTF-8 (plain ASCII included)
// stays as it is; any other text is read as Windows-1253 (Greek).
std::string box_text_for_display(const char* text);

}  // namespace zolmet

#endif
