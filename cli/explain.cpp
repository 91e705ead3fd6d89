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

const std::vector<option_spec> explain_options = {
    {"-o", "OUT", "the working's file (- or without -o: standard\noutput)"},
    {"--peak", nullptr, "AC phasors as amplitudes (S = V I*/2), not rms\nvalues (S = V I*)"},
    force_option,
};

int explain_run(int argc, char** argv) {
    parsed_args args;
    double freq = 0;
    if (!args_parse(argc, argv, explain_options, &args) || !circuit_and_freq(argv[0], args, &freq))
        return usage_error(argv[0]);
    const char* circuit = args.positional[0];
    bool ac = args.positional.size() == 2;
    const std::vector<output> outputs = {{"-o", args.has("-o") ? args.value("-o") : "-"}};
    if (!outputs_check(argv[0], circuit, outputs, args.has("--force"), "")) return EXIT_USAGE;
    scratch_run run = run_to_scratch(circuit, ac, freq, true);
    if (!scratch_ready(argv[0], run)) return EXIT_PROBLEM;
    if (last_run_stage() < STAGE_READ) return EXIT_PROBLEM;
    std::vector<FILE*> files;
    if (!outputs_open(argv[0], outputs, &files)) return EXIT_PROBLEM;
    if (!text_write(argv[0], files[0], outputs[0].path,
                    explain_text(circuit, working_of_last_run(args.has("--peak")), freq)))
        return EXIT_PROBLEM;
    return run.outcome == RUN_COMPLETE ? EXIT_DONE : EXIT_PROBLEM;
}

}  // namespace

const command explain_command = {
    "explain", "CIRCUIT [FREQ]", "the worked solution, as on paper",
    "Runs the analysis of CIRCUIT (DC, or AC at FREQ hertz) and writes its working\n"
    "in UTF-8: both equation systems with every coefficient built up from the\n"
    "elements (1/R1, j\u03c9C1, \u2212j/(\u03c9L1), +1; R2, j\u03c9L1, \u2212j/(\u03c9C1)), each\n"
    "equation with names, then numbers, then summed; the solution; the branch\n"
    "currents from the mesh currents; Kirchhoff's laws with their residuals;\n"
    "every element's power and the balance. AC phasors are taken as rms values\n"
    "(S = V I*), with --peak as amplitudes (S = V I*/2). Exit status 1 when the\n"
    "run ends early (the working then stops where the run did and says so).\n",
    &explain_options, "zolmet explain examples/divider.cir", explain_run};

}  // namespace zolmet
