// The options parser shared by the commands, and the argument checks every
// command spells the same way.
#ifndef ZOLMET_CLI_OPTIONS_H
#define ZOLMET_CLI_OPTIONS_H

#include <string>
#include <utility>
#include <vector>

namespace zolmet {

struct option_spec {
    const char* name;  // with its dashes: "--svg"
    bool takes_value;  // "--svg PICTURE" takes one, "--force" none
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

// Writes the usage line(s) to stderr; returns EXIT_USAGE.
int usage_error(const char* usage);

// The one-line usage of every command together.
extern const char* const usage_all;

// A frequency argument: a whole, finite decimal number.
bool freq_parse(const char* text, double* freq);

// FREQ of a command: a frequency in hertz, 0 or more. A text that is not
// one is named on stderr ("zolmet: FREQ ...") and the result is false.
bool freq_arg(const char* text, double* freq);

// The arguments CIRCUIT [FREQ] (check and spice); freq keeps its value
// without FREQ.
bool circuit_and_freq(const parsed_args& args, double* freq);

}  // namespace zolmet

#endif
