// The platform's box and file dialog where there is no window system: a
// box is written to standard error, and a dialog asks on the terminal.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/message_box.h"
#include "platform/system.h"

namespace zolmet {

void system_box(const void* owner, const char* text, const char* title, unsigned style) {
    present_on_terminal(owner, text, title, style);
}

namespace {

// Reads one line from standard input, without its line end (LF or CR LF),
// but no more than FILE_NAME_SIZE characters of it: a longer name does not
// fit the field anyway, and an input without line ends must not be read
// without end.
std::string line_read() {
    std::string line;
    int c;
    while (line.size() < FILE_NAME_SIZE && (c = std::getc(stdin)) != EOF && c != '\n')
        line += static_cast<char>(c);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// What a real file dialog would never confirm: a pattern of names, which
// only changes the list it shows, or a directory, which it opens.
bool is_no_file(const std::string& name) {
    std::error_code no_such_file;
    return name.find_first_of("*?") != std::string::npos || name.back() == '/' ||
           std::filesystem::is_directory(name, no_such_file);
}

}  // namespace

bool system_file_dialog(file_dialog_kind, const char* title, const char* initial_name,
                        std::string* confirmed) {
    std::fprintf(stderr, "%s\n%s\n", box_text_for_display(title).c_str(), initial_name);
    std::fflush(stderr);
    std::string line = line_read();
    if (line.empty()) return false;
    if (is_no_file(line)) {
        std::fprintf(stderr, "not a file name (cancelled): %s\n", line.c_str());
        return false;
    }
    *confirmed = line;
    return true;
}

}  // namespace zolmet
