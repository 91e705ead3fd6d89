// `zolmet dc` and `zolmet ac`: one analysis run of a description, its
// report to a file or to standard output.
#include <cstdio>

#include "analysis/run/analyze.h"
#include "cli/command.h"
#include "cli/options.h"

namespace zolmet {

namespace {

const std::vector<option_spec> run_options = {};

// The run itself (freq is read in AC runs only). REPORT "-" is the tool's
// standard output as it stands, so what the shell wrote there already stays.
int run_analysis(bool ac, const char* circuit, const char* report, double freq) {
    if (is_stdout(report))
        return ac ? AC_analyze_circuit_to(circuit, stdout, freq) : DC_analyze_circuit_to(circuit, stdout);
    return ac ? AC_analyze_circuit(circuit, report, freq) : DC_analyze_circuit(circuit, report);
}

}  // namespace

int dc_command(int argc, char** argv) {
    parsed_args args;
    if (!args_parse(argc, argv, run_options, &args) || args.positional.size() != 2)
        return usage_error(usage_all);
    return run_analysis(false, args.positional[0], args.positional[1], 0);
}

int ac_command(int argc, char** argv) {
    parsed_args args;
    if (!args_parse(argc, argv, run_options, &args) || args.positional.size() != 3)
        return usage_error(usage_all);
    double freq;
    if (!freq_arg(args.positional[2], &freq)) return usage_error(usage_all);
    return run_analysis(true, args.positional[0], args.positional[1], freq);
}

}  // namespace zolmet
