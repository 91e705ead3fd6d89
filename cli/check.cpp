// `zolmet check`: the problems of a description with their lines and
// columns, as text or as JSON, without writing a report.
#include <cstdio>
#include <cstring>

#include "cli/command.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "cli/streams.h"
#include "results/check.h"

namespace zolmet {

namespace {

const std::vector<option_spec> check_options = {{"--format", true}};

}  // namespace

int check_command(int argc, char** argv) {
    parsed_args args;
    double freq = 0;
    const char* format = nullptr;
    bool ok = args_parse(argc, argv, check_options, &args) && circuit_and_freq(args, &freq);
    if (ok) {
        format = args.has("--format") ? args.value("--format") : "text";
        ok = std::strcmp(format, "text") == 0 || std::strcmp(format, "json") == 0;
    }
    if (!ok) return usage_error(usage_all);
    if (!outputs_check(argv[0], args.positional[0], {{"standard output", "-"}}, false, "", usage_all))
        return EXIT_USAGE;
    const char* circuit = args.positional[0];
    std::vector<diagnostic> found = circuit_check(circuit, args.positional.size() == 2, freq);
    std::string out = std::strcmp(format, "json") == 0 ? diagnostics_json(circuit, found) : diagnostics_text(circuit, found);
    std::fputs(out.c_str(), stdout);
    return stdout_close(found.empty() ? EXIT_DONE : EXIT_PROBLEM);
}

}  // namespace zolmet
