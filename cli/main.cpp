// The command-line tool: finds the command named by the first argument in
// the command table and runs it; --help and --version.
#include <cstdio>
#include <cstring>

#include "cli/command.h"
#include "cli/streams.h"
#include "platform/message_box.h"

namespace zolmet {

// The order of `zolmet --help` and of the usage line.
const command* const commands[] = {&dc_command,    &ac_command,    &draw_command, &check_command,
                                   &spice_command, &sweep_command, &explain_command, &thevenin_command, &superpose_command, &exercise_command, &open_command, &save_command};
const std::size_t command_count = sizeof commands / sizeof commands[0];

namespace {

int text_print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return stdout_close(EXIT_DONE);
}

// --help among a command's own words (before a "--") asks for its help,
// whatever else they are.
bool help_asked(int argc, char** argv) {
    for (int k = 2; k < argc && std::strcmp(argv[k], "--") != 0; k++)
        if (std::strcmp(argv[k], "--help") == 0) return true;
    return false;
}

}  // namespace

}  // namespace zolmet

int main(int argc, char** argv) {
    using namespace zolmet;
    // A terminal program: the analysis's boxes go to standard error here on
    // every platform, where on Windows they would be the window system's.
    set_box_presenter(present_on_terminal);
    if (!standard_streams_open()) return EXIT_PROBLEM;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return text_print(help_text());
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return text_print("zolmet (ZOLMET30) 3.0\n");
    if (argc < 2) return usage_error(nullptr);
    const command* c = command_find(argv[1]);
    if (c == nullptr) {
        // --help and --version with more words are known, only misused.
        bool known = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0;
        bool option = argv[1][0] == '-' && argv[1][1] != '\0';
        if (!known) std::fprintf(stderr, "zolmet: unknown %s %s\n", option ? "option" : "command", argv[1]);
        return usage_error(nullptr);
    }
    if (help_asked(argc, argv)) return text_print(command_help(*c));
    return c->run(argc - 1, argv + 1);
}
