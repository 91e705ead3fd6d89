// Text helpers of the result writers: numbers in their shortest exact form
// and description text made fit for a message, a JSON string or a comment.
#ifndef ZOLMET_RESULTS_TEXT_H
#define ZOLMET_RESULTS_TEXT_H

#include <string>
#include <string_view>

namespace zolmet {

// The shortest decimal text that reads back as the same double.
std::string number_text(double value);

// The same text, found through printf's correctly rounded digits: what
// number_text is where the C++ library has no to_chars for doubles (as in
// the WebAssembly build).
std::string number_text_printed(double value);

// Bytes of the description as a person should see them: control characters
// as escapes (\r, \t, \0, \xNN), the rest as UTF-8 (text that is not UTF-8
// read as Windows-1253, as the message boxes show it).
std::string shown(std::string_view bytes);

// A CSV field (RFC 4180): quoted when it holds a comma, a quote or a line
// end (quotes doubled), its bytes that are not ASCII as box_text_for_display
// reads them, so that the table is UTF-8.
std::string csv_field(const std::string& bytes);

}  // namespace zolmet

#endif
