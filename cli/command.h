// The tool's commands: each one a function over its own arguments, listed
// once in the command table of main.cpp with its line for --help.
#ifndef ZOLMET_CLI_COMMAND_H
#define ZOLMET_CLI_COMMAND_H

namespace zolmet {

// Exit statuses, the same for every command.
constexpr int EXIT_DONE = 0;     // the command did what it was asked
constexpr int EXIT_PROBLEM = 1;  // the run or check found a problem (or a file failed)
constexpr int EXIT_USAGE = 2;    // the arguments were wrong; nothing was run

struct command {
    const char* name;      // the word after `zolmet`
    const char* synopsis;  // its arguments, as in the usage line and --help
    const char* summary;   // one line for `zolmet --help`
    const char* details;   // what `zolmet NAME --help` adds below the synopsis
    int (*run)(int argc, char** argv);  // argv[0] is the command's name
};

// The commands, one per file of cli/.
int dc_command(int argc, char** argv);
int ac_command(int argc, char** argv);
int draw_command(int argc, char** argv);
int check_command(int argc, char** argv);
int spice_command(int argc, char** argv);
int open_command(int argc, char** argv);
int save_command(int argc, char** argv);
int sweep_command(int argc, char** argv);
int explain_command(int argc, char** argv);
int thevenin_command(int argc, char** argv);
int superpose_command(int argc, char** argv);
int exercise_command(int argc, char** argv);

}  // namespace zolmet

#endif
