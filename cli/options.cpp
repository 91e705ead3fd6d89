// The options parser shared by the commands, and the common argument checks.
#include "cli/options.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "analysis/model/values.h"
#include "cli/command.h"

namespace zolmet {

namespace {

// Sorts a command's words into options and positional arguments, then answers lookups on them.
// args_parse checks each option against the command's own table, and parsed_args keeps them in the
// order given, repeats included. The frequency checks build on one another: circuit_and_freq
// counts the arguments, freq_arg adds the messages and the sign rule, and freq_parse reads the
// number.
const option_spec* option_find(const std::vector<option_spec>& known, const char* name) {
    for (const option_spec& option : known)
        if (std::strcmp(option.name, name) == 0) return &option;
    return nullptr;
}

// "-" alone and negative numbers ("-50" as a frequency) are arguments.
bool option_like(const char* word) {
    return word[0] == '-' && word[1] != '\0' && !std::isdigit(static_cast<unsigned char>(word[1])) &&
           word[1] != '.';
}

}  // namespace

// Goes through values, not value: an option without a value is stored with null text, which value
// cannot tell from an absent one.
bool parsed_args::has(const char* name) const { return !values(name).empty(); }

const char* parsed_args::value(const char* name) const {
    const char* last = nullptr;
    // No early exit, so the last of several wins: `--format text --format json` gives json.
    for (const auto& [option, text] : options)
        if (option == name && text != nullptr) last = text;
    return last;
}

std::vector<const char*> parsed_args::values(const char* name) const {
    std::vector<const char*> all;
    for (const auto& [option, text] : options)
        if (option == name) all.push_back(text);
    return all;
}

bool args_parse(int argc, char** argv, const std::vector<option_spec>& known, parsed_args* args) {
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (options_end || !option_like(word)) {
            args->positional.push_back(word);
            continue;
        }
        // "--" passes option_like, its second character being a dash, so it must be caught here
        // before the table lookup would call it unknown.
        if (std::strcmp(word, "--") == 0) {
            options_end = true;
            continue;
        }
        const option_spec* found = option_find(known, word);
        if (found == nullptr) {
            std::fprintf(stderr, "zolmet %s: unknown option %s\n", argv[0], word);
            return false;
        }
        if (found->value == nullptr) {
            args->options.emplace_back(word, nullptr);
            continue;
        }
        if (i + 1 == argc) {
            std::fprintf(stderr, "zolmet %s: %s needs a value\n", argv[0], word);
            return false;
        }
        // The next word is taken whatever it looks like, so `-o --force` names an output "--force"
        // and sets no option.
        args->options.emplace_back(word, argv[++i]);
    }
    return true;
}

bool freq_parse(const char* text, double* freq) {
    const char* end = text;
    // Leading white space is refused here because the test after the reading looks only at where
    // the number ends.
    if (std::isspace(static_cast<unsigned char>(text[0]))) return false;
    *freq = value_of(text, &end) + 0.0;  // -0 + 0 is +0
    // Refuses text with no number, text with anything left after it, and infinities or NaN. *freq
    // has been overwritten even then.
    return end != text && *end == '\0' && std::isfinite(*freq);
}

bool freq_arg(const char* command, const char* text, double* freq) {
    if (!freq_parse(text, freq)) {
        std::fprintf(stderr, "zolmet %s: FREQ must be a plain decimal number of hertz: %s\n", command, text);
        return false;
    }
    // A negative frequency would only flip the sign of every imaginary part.
    if (*freq < 0) {
        std::fprintf(stderr, "zolmet %s: FREQ must not be negative: %s\n", command, text);
        return false;
    }
    return true;
}

// Any count but one or two gives false without a message, leaving the usage error to the caller.
bool circuit_and_freq(const char* command, const parsed_args& args, double* freq) {
    return args.positional.size() == 1 ||
           (args.positional.size() == 2 && freq_arg(command, args.positional[1], freq));
}

}  // namespace zolmet
