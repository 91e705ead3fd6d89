// `zolmet spice`: the circuit as a SPICE netlist, for a DC operating point
// or an AC analysis at one frequency.
#include <cstdio>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "results/run_capture.h"
#include "results/spice_netlist.h"
#include "results/text.h"

namespace zolmet {

namespace {

const std::vector<option_spec> spice_options = {
    {"-o", "OUT", "the netlist's file (- or without -o: standard\noutput)"},
    force_option,
};

int spice_run(int argc, char** argv) {
    parsed_args args;
    double freq = 0;
    if (!args_parse(argc, argv, spice_options, &args) || !circuit_and_freq(argv[0], args, &freq)) return usage_error(argv[0]);
    const char* circuit = args.positional[0];
    bool ac = args.positional.size() == 2;
    // The run shows its boxes as an analysis does; the netlist needs its
    // tables, and is written whatever the run found.
    return run_then_write(argv, args, ac, freq, [&](int* status) -> std::string {
        int unwritable = -1;
        std::string netlist = spice_netlist(circuit, ac, freq, &unwritable);
        if (unwritable >= 0) {
            std::fprintf(stderr, "zolmet spice: the value %s of %s is too large for a SPICE number: no netlist written\n",
                         shown(elem_value[unwritable]).c_str(), shown(elem_name[unwritable]).c_str());
            *status = EXIT_PROBLEM;
            return "";
        }
        *status = EXIT_DONE;
        return netlist;
    });
}

}  // namespace

const command spice_command = {
    "spice", "CIRCUIT [FREQ]", "the circuit as a SPICE netlist",
    "Writes CIRCUIT as a SPICE netlist with a DC operating point (.op), or with\n"
    "FREQ an AC analysis at FREQ hertz. Terminal x,y is node nx_y, ground node\n"
    "0; each element follows a comment with its description line.\n",
    &spice_options, "zolmet spice examples/divider.cir 50 -o divider.sp", spice_run};

}  // namespace zolmet
