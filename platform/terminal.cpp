// The platform's box and file dialog where there is no window system: a
// box is written to standard error, and a dialog asks on the terminal.
#include <cstdio>

#include "platform/message_box.h"
#include "platform/system.h"

namespace zolmet {

void system_box(const void* owner, const char* text, const char* title, unsigned style) {
    present_on_terminal(owner, text, title, style);
}

bool system_file_dialog(file_dialog_kind, const char* title, const char* initial_name,
                        std::string* confirmed) {
    std::fprintf(stderr, "%s\n%s\n", box_text_for_display(title).c_str(), initial_name);
    std::fflush(stderr);
    std::string line;
    int c;
    while ((c = std::getc(stdin)) != EOF && c != '\n') line += static_cast<char>(c);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return false;
    *confirmed = line;
    return true;
}

}  // namespace zolmet
