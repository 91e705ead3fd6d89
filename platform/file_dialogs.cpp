// The file dialog service: a replaceable provider, by default a question
// on the terminal.

#include "platform/file_dialogs.h"

#include <cstdio>

#include "platform/message_box.h"

namespace zolmet {

namespace {

bool ask_on_terminal(file_dialog_kind, const char* title, const char* initial_name,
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

file_dialog_provider provider = ask_on_terminal;

}  // namespace

bool run_file_dialog(file_dialog_kind kind, const char* title, const char* initial_name,
                     std::string* confirmed) {
    return provider(kind, title, initial_name, confirmed);
}

void set_file_dialog_provider(file_dialog_provider p) { provider = p ? p : ask_on_terminal; }

}  // namespace zolmet
