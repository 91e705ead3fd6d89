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

// Runs the analysis of a description for its problems alone and prints them on standard output.
// Arguments and the format word are verified before anything runs, so a wrong call ends with
// EXIT_USAGE and no analysis. The list from circuit_check then feeds both the printed text and the
// exit status.
const std::vector<option_spec> check_options = {
    {"--format", "text|json", "json: the problems as a JSON array"},
};

int check_run(int argc, char** argv) {
    parsed_args args;
    double freq = 0;
    // With one positional argument freq stays 0 and the run is DC; circuit_and_freq fills it only
    // when there are two.
    if (!args_parse(argc, argv, check_options, &args) || !circuit_and_freq(argv[0], args, &freq)) return usage_error(argv[0]);
    const char* format = args.has("--format") ? args.value("--format") : "text";
    if (std::strcmp(format, "text") != 0 && std::strcmp(format, "json") != 0) {
        std::fprintf(stderr, "zolmet %s: --format %s: give text or json\n", argv[0], format);
        return usage_error(argv[0]);
    }
    if (!outputs_check(argv[0], args.positional[0], {{"standard output", "-"}}, false, "")) return EXIT_USAGE;
    const char* circuit = args.positional[0];
    std::string scratch_problem;
    // The count of arguments, not the value of freq, selects AC: `check a.cir 0` is AC at 0 hertz.
    std::vector<diagnostic> found = circuit_check(circuit, args.positional.size() == 2, freq, &scratch_problem);
    // Tested before any output, so a scratch file failure leaves no list on standard output that
    // could pass for a result.
    if (!scratch_problem.empty()) {
        std::fprintf(stderr, "zolmet %s: %s\n", argv[0], scratch_problem.c_str());
        return EXIT_PROBLEM;
    }
    std::string out = std::strcmp(format, "json") == 0 ? diagnostics_json(circuit, found) : diagnostics_text(circuit, found);
    std::fputs(out.c_str(), stdout);
    // One warning is enough for EXIT_PROBLEM, in either format.
    return stdout_close(found.empty() ? EXIT_DONE : EXIT_PROBLEM);
}

}  // namespace

const command check_command = {
    "check", "CIRCUIT [FREQ]", "the description's problems, with their lines",
    "Reads CIRCUIT and runs its analysis (DC, or AC at FREQ hertz) without\n"
    "writing a report, and prints one line per problem, FILE:LINE:COLUMN:\n"
    "warning: TEXT (or error:, FILE: alone for the file as a whole), then a\n"
    "summary line. Exit status 0 nothing found, 1 warnings or errors.\n",
    &check_options, "zolmet check examples/divider.cir", check_run};

}  // namespace zolmet
