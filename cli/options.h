// The options parser shared by the commands, and the argument checks every
// command spells the same way.
#ifndef ZOLMET_CLI_OPTIONS_H
#define ZOLMET_CLI_OPTIONS_H

#include <string>
#include <utility>
#include <vector>

namespace zolmet {

// An option as its command declares it, for the parser and for the usage
// and help texts alike.
struct option_spec {
    const char* name;        // with its dashes: "--svg"
    const char* value;       // its value as the usage names it ("PICTURE", "iec|ansi"); null: it takes none
    const char* help;        // its lines in COMMAND --help, broken to fit beside the option's name
    bool required = false;   // one of the command's arguments (the sweep's --probe WHAT...)
};

// A command's arguments: the positional ones in order and the options as
// given. Options may stand anywhere after the command's name; "--" ends
// them; "-" alone (standard output or input) and a negative number are
// positional arguments.
struct parsed_args {
    std::vector<const char*> positional;
    std::vector<std::pair<std::string, const char*>> options;  // value null when it takes none

    bool has(const char* name) const;
    const char* value(const char* name) const;                // the last one given, or null
    std::vector<const char*> values(const char* name) const;  // every one, in order
};

// Parses argv[1..argc-1] (argv[0] is the command's name). An unknown
// option or one without its value writes "zolmet: ..." to stderr and
// returns false.
bool args_parse(int argc, char** argv, const std::vector<option_spec>& known, parsed_args* args);

// Writes the usage line of the command named command to stderr, or of
// every command for null; returns EXIT_USAGE.
int usage_error(const char* command);

// A number argument: a whole, finite decimal number, without blanks before
// or after it (as every number argument of the tool); -0 is 0.
bool freq_parse(const char* text, double* freq);

// FREQ of a command: a frequency in hertz, 0 or more. A text that is not
// one is named on stderr ("zolmet COMMAND: FREQ ...") and the result is false.
bool freq_arg(const char* command, const char* text, double* freq);

// The arguments CIRCUIT [FREQ] (check and spice); freq keeps its value
// without FREQ.
bool circuit_and_freq(const char* command, const parsed_args& args, double* freq);

}  // namespace zolmet

#endif
