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

// Turns one run of a circuit into its written working. explain_run only parses the arguments and
// supplies the function that builds the text; run_then_write takes that function together with the
// run's settings. The text comes from the tables of the last run, so it has to be built after the
// analysis and before another one starts.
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
    // The lambda holds references to args, circuit and freq, which live in this frame, so it must
    // not be kept beyond this call. Its int* parameter is unnamed because the working changes
    // nothing through it.
    return run_then_write(argv, args, args.positional.size() == 2, freq, [&](int*) {
        return explain_text(circuit, working_of_last_run(args.has("--peak")), freq);
    });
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
