// `zolmet dc` and `zolmet ac`: one analysis run of a description, its
// report to a file or to standard output, and with --json its results as
// a JSON document too.
#include <cstdio>

#include "analysis/run/analyze.h"
#include "cli/command.h"
#include "cli/options.h"
#include "results/json_results.h"
#include "results/run_capture.h"

namespace zolmet {

namespace {

const std::vector<option_spec> run_options = {{"--json", true}};

// The run itself (freq is read in AC runs only). REPORT "-" is the tool's
// standard output as it stands, so what the shell wrote there already stays.
int run_analysis(bool ac, const char* circuit, const char* report, double freq) {
    if (is_stdout(report))
        return ac ? AC_analyze_circuit_to(circuit, stdout, freq) : DC_analyze_circuit_to(circuit, stdout);
    return ac ? AC_analyze_circuit(circuit, report, freq) : DC_analyze_circuit(circuit, report);
}

// The run, and with --json FILE its results; the boxes still go to the
// presenter as well. Both REPORT and FILE cannot be standard output.
int run_command(bool ac, const parsed_args& args, double freq) {
    const char* circuit = args.positional[0];
    const char* report = args.positional[1];
    const char* json_path = args.value("--json");
    if (json_path == nullptr) return run_analysis(ac, circuit, report, freq);
    if (is_stdout(json_path) && is_stdout(report)) return usage_error(usage_all);
    run_facts facts{circuit, ac, freq, RUN_ENDED, {}};
    {
        box_collection boxes(true);
        facts.outcome = run_analysis(ac, circuit, report, freq);
        facts.boxes = boxes.texts();
    }
    if (!text_write(json_path, results_json(facts))) {
        std::fprintf(stderr, "zolmet %s: cannot write %s\n", ac ? "ac" : "dc", json_path);
        return EXIT_PROBLEM;
    }
    return facts.outcome;
}

}  // namespace

int dc_command(int argc, char** argv) {
    parsed_args args;
    if (!args_parse(argc, argv, run_options, &args) || args.positional.size() != 2)
        return usage_error(usage_all);
    return run_command(false, args, 0);
}

int ac_command(int argc, char** argv) {
    parsed_args args;
    double freq;
    if (!args_parse(argc, argv, run_options, &args) || args.positional.size() != 3 ||
        !freq_parse(args.positional[2], &freq))
        return usage_error(usage_all);
    return run_command(true, args, freq);
}

}  // namespace zolmet
