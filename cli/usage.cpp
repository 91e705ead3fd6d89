// The usage lines and help texts of the tool, made from the commands'
// declarations: nothing here names a command or an option.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/command.h"

namespace zolmet {

namespace {

// Builds the short usage lines, the full help of one command and the help of the whole tool from
// the command records. synopsis_pieces and arguments_brief cut a command into printable parts; the
// first serves the usage line of one command, the second the lists of all commands. The wrapping
// and column code works on character counts, so a new command or option needs no layout work here.
// Everything returns a string except usage_error, which prints to standard error.
constexpr std::size_t help_width = 80;

// "--json FILE", "--force", "--probe WHAT...".
std::string option_text(const option_spec& option) {
    // A null value marks an option that takes no argument, so its name stands alone.
    return option.value == nullptr ? option.name : std::string(option.name) + " " + option.value;
}

// The arguments and the required options: what the usage line of every
// command shows of one.
std::string arguments_brief(const command& c) {
    std::string text = c.arguments;
    // Optional options are left out. The space is added only after earlier text, so a command
    // without arguments does not start with a blank.
    for (const option_spec& option : *c.options)
        if (option.required) text += (text.empty() ? "" : " ") + option_text(option);
    return text;
}

// The pieces of a synopsis after "zolmet NAME": the arguments, then each
// option, the required ones first.
std::vector<std::string> synopsis_pieces(const command& c) {
    std::vector<std::string> pieces;
    // An empty piece would show up as a double space.
    if (c.arguments[0] != '\0') pieces.push_back(c.arguments);
    // Two passes put the required options first while each group keeps its declared order.
    for (bool required : {true, false})
        for (const option_spec& option : *c.options)
            if (option.required == required)
                pieces.push_back(required ? option_text(option) : "[" + option_text(option) + "]");
    return pieces;
}

// The synopsis as the usage line of --help, broken before a piece that
// would pass the width, each further line under the first argument.
std::string usage_wrapped(const command& c) {
    std::string line = std::string("usage: zolmet ") + c.name, text;
    // The column of the first argument: "usage: zolmet sweep" has 19 characters, so further lines
    // align at 20.
    const std::size_t indent = line.size() + 1;
    for (const std::string& piece : synopsis_pieces(c)) {
        // The 1 is the space before the piece: a line of 68 and a piece of 12 make 81 and break.
        // The second test spares a line that holds only its prefix, so a piece too long for any
        // line stands alone without an empty line above it.
        if (line.size() + 1 + piece.size() > help_width && line.size() > indent) {
            text += line + "\n";
            // One short of indent, because each piece brings its own leading space.
            line.assign(indent - 1, ' ');
        }
        line += " " + piece;
    }
    return text + line + "\n";
}

// The options beside their help lines, the lines of one option under one
// another.
std::string options_help(const std::vector<option_spec>& options) {
    std::size_t column = 0;
    for (const option_spec& option : options) column = std::max(column, option_text(option).size());
    // Two spaces before the option and at least two after it: with a widest text of 15, the help
    // starts after 19 characters.
    column += 4;
    std::string text;
    for (const option_spec& option : options) {
        std::string left = "  " + option_text(option);
        std::string help = option.help;
        // One round for each help line. An option with an empty help text gets no round and would
        // not be listed at all, so each needs some text.
        for (std::size_t at = 0; at < help.size();) {
            std::size_t end = help.find('\n', at);
            if (end == std::string::npos) end = help.size();
            left.resize(column, ' ');
            text += left + help.substr(at, end - at) + "\n";
            // Only the first line shows the option; resize then fills the later ones with blanks
            // alone.
            left.clear();
            // Steps over the line break; after a final one, at equals the size and no empty line
            // follows.
            at = end + 1;
        }
    }
    return text;
}

}  // namespace

// Compares the exact name, case included; null when no command has it.
const command* command_find(const char* name) {
    for (std::size_t k = 0; k < command_count; k++)
        if (std::strcmp(commands[k]->name, name) == 0) return commands[k];
    return nullptr;
}

std::string command_synopsis(const command& c) {
    std::string text = std::string("zolmet ") + c.name;
    for (const std::string& piece : synopsis_pieces(c)) text += " " + piece;
    return text;
}

std::string usage_all() {
    std::string text;
    for (std::size_t k = 0; k < command_count; k++) {
        std::string brief = arguments_brief(*commands[k]);
        text += (k == 0 ? "usage: zolmet " : " | zolmet ") + std::string(commands[k]->name) +
                (brief.empty() ? "" : " " + brief);
    }
    return text + " | zolmet --help | zolmet --version";
}

// A null or unknown name falls back to the usage of all commands. The result is always EXIT_USAGE,
// so callers can return the call itself.
int usage_error(const char* name) {
    const command* c = name == nullptr ? nullptr : command_find(name);
    std::string line = c == nullptr ? usage_all() : "usage: " + command_synopsis(*c);
    std::fprintf(stderr, "%s\n", line.c_str());
    return EXIT_USAGE;
}

std::string help_text() {
    constexpr std::size_t column = 36;
    std::vector<std::pair<std::string, const char*>> rows;
    for (std::size_t k = 0; k < command_count; k++) {
        std::string brief = arguments_brief(*commands[k]);
        rows.emplace_back(std::string("  zolmet ") + commands[k]->name + (brief.empty() ? "" : " " + brief),
                          commands[k]->summary);
    }
    rows.emplace_back("  zolmet COMMAND --help", "a command's options, with an example");
    rows.emplace_back("  zolmet --help", "this text");
    rows.emplace_back("  zolmet --version", "the version");
    std::string text = "zolmet: linear circuit analyser (ZOLMET30)\n\n";
    for (const auto& [left, summary] : rows) {
        // A left part over 34 characters leaves no gap of two before column 36, so its summary
        // moves to the next line. The sweep row has at least 37 and moves; "  zolmet --version"
        // has 18 and is padded with 18 blanks.
        if (left.size() + 2 > column) text += left + "\n" + std::string(column, ' ');
        else text += left + std::string(column - left.size(), ' ');
        text += std::string(summary) + "\n";
    }
    return text +
           "\n"
           "CIRCUIT is a circuit description (.cir; see \"Circuit descriptions\" in\n"
           "README.md for its format). REPORT is a file path, or - for standard output.\n"
           "FREQ is in hertz, a plain decimal number 0 or more (50, 1e3, 0.5; no unit or\n"
           "suffix). Errors and warnings are written to standard error.\n"
           "\n"
           "Exit status: 0 done (the report is complete; check found nothing); 1 the\n"
           "run ended early or check found a problem (a file that cannot be opened, read\n"
           "or written, the report path naming the description, short circuits, a\n"
           "circuit that cannot be analysed or an unsolvable system); 2 a usage error.\n";
}

std::string command_help(const command& c) {
    // details must end with a line break, since the options or the example follow after just one
    // more.
    std::string text = usage_wrapped(c) + "\n" + c.details;
    if (!c.options->empty()) text += "\n" + options_help(*c.options);
    return text + "\nExample: " + c.example + "\n";
}

}  // namespace zolmet
