// `zolmet thevenin` and `zolmet superpose`: the Thevenin and Norton
// equivalents between two terminals, and each source's share of the
// solution, with their working, as text or JSON.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "analysis/run/analyze.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "results/equivalents_text.h"
#include "results/run_capture.h"
#include "results/text.h"

namespace zolmet {

namespace {

// Two commands that run one analysis and write what can be worked out from it. Each parses its own
// options and hands working_command a function that turns the working into text or JSON.
// working_command checks the argument count and FREQ, then gives run_then_write a callback that
// first makes sure the run reached its node voltages. Failures travel back through the status
// pointer, with an empty string in place of the text.
const option_spec out_option = {"-o", "OUT", "the file written (- or without -o: standard output)"};
const option_spec json_option = {"--json", nullptr, "JSON instead of text"};
// Holds copies of the two options above, which are defined first because objects in one file are
// initialised in order.
const std::vector<option_spec> thevenin_options = {
    out_option,
    json_option,
    {"--peak", nullptr, "AC phasors as amplitudes (P = |V|\u00b2/(8 Re Z)), not rms\nvalues (P = |V|\u00b2/(4 Re Z))"},
    force_option,
};
// Has no --peak, so args_parse does not offer it to superpose and its working is made without
// amplitudes.
const std::vector<option_spec> superpose_options = {out_option, json_option, force_option};

// The run of the command's CIRCUIT and its writing to OUT: the outputs
// checked first, then the run; write is handed the working of a run that
// reached its node voltages and returns the text, or "" after a message.
int working_command(char** argv, const parsed_args& args, int positional,
                    const std::function<std::string(const working&, double freq, int* status)>& write) {
    // Stays 0 when no FREQ is given.
    double freq = 0;
    std::size_t given = args.positional.size();
    // positional counts the required arguments, and one more may follow as FREQ: thevenin passes 3
    // and takes three or four, superpose passes 1 and takes one or two.
    if (given != std::size_t(positional) && given != std::size_t(positional) + 1) return usage_error(argv[0]);
    if (given == std::size_t(positional) + 1 && !freq_arg(argv[0], args.positional[positional], &freq)) return usage_error(argv[0]);
    // Whether FREQ was given is passed apart from its value, because 0 hertz is a valid FREQ and
    // cannot stand for a DC run.
    return run_then_write(argv, args, given > std::size_t(positional), freq, [&](int* status) -> std::string {
        // Relies on the stages being ordered: any stage before the node analysis has no voltages
        // to build a working from.
        if (last_run_stage() < STAGE_NODE_ANALYSIS) {
            std::fprintf(stderr, "zolmet %s: the run ended before the node voltages: nothing to work out\n", argv[0]);
            *status = EXIT_PROBLEM;
            return "";
        }
        return write(working_of_last_run(args.has("--peak")), freq, status);
    });
}

int thevenin_run(int argc, char** argv) {
    parsed_args args;
    if (!args_parse(argc, argv, thevenin_options, &args)) return usage_error(argv[0]);
    // Compares the spelling only and comes before the run, so this mistake costs no analysis;
    // "3,2" and "03,2" pass here and are left to equivalent_between. The size is tested first
    // because working_command has not yet checked the count.
    if (args.positional.size() >= 3 && std::strcmp(args.positional[1], args.positional[2]) == 0) {
        std::fprintf(stderr, "zolmet thevenin: A and B are the same terminal %s\n", args.positional[1]);
        return usage_error(argv[0]);
    }
    return working_command(argv, args, 3, [&](const working& w, double freq, int* status) -> std::string {
        const char* circuit = args.positional[0];
        // Filled by equivalent_between together with q; they are used only after EQUIVALENT_FOUND,
        // and why is read only in the other cases.
        int a = -1, b = -1;
        equivalent q;
        std::string why;
        equivalent_lookup found = equivalent_between(w, shown(circuit), args.positional[1], args.positional[2], &a, &b, &q, &why);
        if (found != EQUIVALENT_FOUND) {
            // A terminal the circuit does not have is a wrong argument, so usage_error adds the
            // usage line and gives 2. Any other failure lies in the circuit and gives 1.
            std::fprintf(stderr, "zolmet thevenin: %s\n", shown(why).c_str());
            *status = found == EQUIVALENT_NO_TERMINAL ? usage_error(argv[0]) : EXIT_PROBLEM;
            return "";
        }
        // Only the text form is handed the circuit's name and the frequency.
        return args.has("--json") ? thevenin_json(w, q, a, b)
                                  : thevenin_text(circuit, w, q, a, b, freq);
    });
}

// Once the run has its node voltages this writer reports no failure of its own, so it leaves the
// status parameter unnamed.
int superpose_run(int argc, char** argv) {
    parsed_args args;
    if (!args_parse(argc, argv, superpose_options, &args)) return usage_error(argv[0]);
    return working_command(argv, args, 1, [&](const working& w, double freq, int*) -> std::string {
        // Worked out once, so the text and the JSON are made from the same shares.
        std::vector<contribution> shares = contributions_of(w);
        return args.has("--json") ? superpose_json(w, shares)
                                  : superpose_text(args.positional[0], w, shares, freq);
    });
}

}  // namespace

// The exit statuses promised here are decided in thevenin_run and working_command; a change there
// has to be made in this text too.
const command thevenin_command = {
    "thevenin", "CIRCUIT A B [FREQ]", "Thevenin and Norton equivalents",
    "Runs the analysis of CIRCUIT (DC, or AC at FREQ hertz) and writes, for the\n"
    "terminals A and B (x,y), the open-circuit voltage V_AB, the equivalent\n"
    "impedance with every source set to 0, the short-circuit current, the load\n"
    "that takes the most power and that power, each with the circuit solved\n"
    "for it; with --json as JSON (null where a value does not exist, with the\n"
    "reason). A or B not a terminal, or A = B: exit 2; a terminal without a path\n"
    "to ground, A and B on one node, or a run that ends before the node\n"
    "voltages: exit 1.\n",
    &thevenin_options, "zolmet thevenin examples/divider.cir 3,2 3,1", thevenin_run};

// The status 1 for a run that ends before the node voltages is set in working_command, shared with
// thevenin.
const command superpose_command = {
    "superpose", "CIRCUIT [FREQ]", "each source's share of the solution",
    "Runs the analysis of CIRCUIT (DC, or AC at FREQ hertz) and writes, for each\n"
    "source alone (every other one set to 0 V), every node voltage and element\n"
    "current, then each value as the sum of the shares against the run's own\n"
    "solution; with --json as JSON. Exit status 1 when the run ends early.\n",
    &superpose_options, "zolmet superpose examples/divider.cir", superpose_run};

}  // namespace zolmet
