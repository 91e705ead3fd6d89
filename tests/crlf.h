// CR LF line ends, as in the text files of Windows.
#ifndef ZOLMET_TESTS_CRLF_H
#define ZOLMET_TESTS_CRLF_H

#include <string>

namespace zolmet_test {

// The text with CR LF in place of each LF.
inline std::string with_crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace zolmet_test

#endif
