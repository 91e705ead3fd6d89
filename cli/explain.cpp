// `zolmet explain`: the worked solution of a circuit as a student writes it
// on paper, from the tables of its run.
#include <cstdio>

#include "analysis/run/analyze.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "results/run_capture.h"
#include "results/working_text.h"

namespace zolmet {

namespace {

const std::vector<option_spec> explain_options = {{"-o", true}, {"--peak", false}, {"--force", false}};
const char* const explain_usage = "usage: zolmet explain CIRCUIT [FREQ] [-o OUT] [--peak]";

}  // namespace

int explain_command(int argc, char** argv) {
    parsed_args args;
    double freq = 0;
    if (!args_parse(argc, argv, explain_options, &args) || !circuit_and_freq(args, &freq))
        return usage_error(explain_usage);
    const char* circuit = args.positional[0];
    bool ac = args.positional.size() == 2;
    const std::vector<output> outputs = {{"-o", args.has("-o") ? args.value("-o") : "-"}};
    if (!outputs_check(argv[0], circuit, outputs, args.has("--force"), "", explain_usage)) return EXIT_USAGE;
    scratch_run run = run_to_scratch(circuit, ac, freq, true);
    if (last_run_stage() < STAGE_READ) return EXIT_PROBLEM;
    std::vector<FILE*> files;
    if (!outputs_open(argv[0], outputs, &files)) return EXIT_PROBLEM;
    if (!text_write(files[0], explain_text(circuit, working_of_last_run(args.has("--peak")), freq))) {
        std::fprintf(stderr, "zolmet explain: cannot write %s\n", outputs[0].path);
        return EXIT_PROBLEM;
    }
    return run.outcome == RUN_COMPLETE ? EXIT_DONE : EXIT_PROBLEM;
}

}  // namespace zolmet
