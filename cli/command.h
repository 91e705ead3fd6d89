// The tool's commands: each one declared in its own file of cli/ with its
// arguments, its options and its help, which the parser, the usage lines,
// `zolmet --help` and `zolmet COMMAND --help` all take from there.
#ifndef ZOLMET_CLI_COMMAND_H
#define ZOLMET_CLI_COMMAND_H

#include <string>
#include <vector>

#include "cli/options.h"

namespace zolmet {

// Exit statuses, the same for every command.
constexpr int EXIT_DONE = 0;     // the command did what it was asked
constexpr int EXIT_PROBLEM = 1;  // the run or check found a problem (or a file failed)
constexpr int EXIT_USAGE = 2;    // the arguments were wrong; nothing was run

struct command {
    const char* name;       // the word after `zolmet`
    const char* arguments;  // "CIRCUIT REPORT FREQ", as the usage line shows them
    const char* summary;    // one line for `zolmet --help`
    const char* details;    // what `zolmet NAME --help` says between the usage and the options
    const std::vector<option_spec>* options;  // in the order the usage lists them
    const char* example;    // one command line, the last line of its --help
    int (*run)(int argc, char** argv);  // argv[0] is the command's name
};

// The commands, in the order `zolmet --help` lists them (cli/main.cpp).
extern const command dc_command, ac_command, draw_command, check_command, spice_command, sweep_command,
    explain_command, thevenin_command, superpose_command, exercise_command, open_command, save_command;
extern const command* const commands[];
extern const std::size_t command_count;

// The command of that name, or null.
const command* command_find(const char* name);

// "zolmet NAME ARGUMENTS [--option VALUE]...": every option, the required
// ones first and without brackets.
std::string command_synopsis(const command& c);

// The usage line of every command: "usage: zolmet dc CIRCUIT REPORT | ...",
// options left to each command's --help.
std::string usage_all();

// `zolmet --help` and `zolmet COMMAND --help`, as printed on stdout.
std::string help_text();
std::string command_help(const command& c);

}  // namespace zolmet

#endif
