// `zolmet dc` and `zolmet ac`: one analysis run of a description, its
// report to a file or to standard output, and with --json its results as
// a JSON document too.
#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/run/analyze.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "cli/picture.h"
#include "cli/streams.h"
#include "platform/message_box.h"
#include "results/json_results.h"
#include "results/run_capture.h"

namespace zolmet {

namespace {

const std::vector<option_spec> run_options = {{"--force", false}, {"--json", true}, {"--svg", true},
                                               symbols_option, digits_option};

// The run itself (freq is read in AC runs only). REPORT "-" is the tool's
// standard output as it stands, so what the shell wrote there already stays;
// the library checks that a report path is not the description, the tool
// that standard output is not.
int run_analysis(const char* circuit, const char* report, bool ac, double freq) {
    if (is_stdout(report)) {
        if (same_file("-", circuit)) {
            show_error("ERROR: the report file is the input file");
            return EXIT_PROBLEM;
        }
        return ac ? AC_analyze_circuit_to(circuit, stdout, freq) : DC_analyze_circuit_to(circuit, stdout);
    }
    return ac ? AC_analyze_circuit(circuit, report, freq) : DC_analyze_circuit(circuit, report);
}

// The run, and with --json FILE its results (json open, else null); the
// boxes still go to the presenter as well.
int run_command(const char* command, const parsed_args& args, FILE* json, bool ac, double freq) {
    const char* circuit = args.positional[0];
    if (json == nullptr) return run_analysis(circuit, args.positional[1], ac, freq);
    run_facts facts{circuit, ac, freq, RUN_ENDED, {}};
    {
        box_collection boxes(true);
        facts.outcome = run_analysis(circuit, args.positional[1], ac, freq);
        facts.boxes = boxes.texts();
    }
    if (!text_write(json, results_json(facts))) {
        std::fprintf(stderr, "zolmet %s: cannot write %s\n", command, args.value("--json"));
        return EXIT_PROBLEM;
    }
    return facts.outcome;
}

// Standard output takes one of the report, the JSON and the picture.
bool stdout_once(const char* command, const parsed_args& args) {
    const char* report = args.positional[1];
    const char* json_path = args.value("--json");
    const char* svg_path = args.value("--svg");
    if (json_path != nullptr && is_stdout(json_path) && is_stdout(report)) {
        std::fprintf(stderr, "zolmet %s: --json -: standard output already takes the report\n", command);
        return false;
    }
    if (svg_path != nullptr && is_stdout(svg_path) &&
        (is_stdout(report) || (json_path != nullptr && is_stdout(json_path)))) {
        std::fprintf(stderr, "zolmet %s: --svg -: standard output already takes the report or the JSON\n", command);
        return false;
    }
    return true;
}

// dc and ac: CIRCUIT REPORT, and for ac FREQ. Every output is checked, and
// the JSON and the picture opened, before the run opens its report.
int run_main(int argc, char** argv, bool ac) {
    const char* command = argv[0];
    parsed_args args;
    drawing_options picture;
    if (!args_parse(argc, argv, run_options, &args) || args.positional.size() != (ac ? 3u : 2u) ||
        !stdout_once(command, args) || !picture_options(command, args.positional[0], args, &picture))
        return usage_error(usage_all);
    const std::vector<output> outputs = {{"REPORT", args.positional[1], false, true},
                                         {"--json", args.value("--json")},
                                         {"--svg", args.value("--svg"), true}};
    if (!outputs_check(command, args.positional[0], outputs, args.has("--force"),
                       "the report, the JSON results and the picture need a file each", usage_all))
        return EXIT_USAGE;
    double freq = 0;
    if (ac && !freq_arg(args.positional[2], &freq)) return usage_error(usage_all);
    std::vector<FILE*> files;
    int failed = outputs_open({outputs[1], outputs[2]}, &files);
    if (failed >= 0) {
        std::fprintf(stderr, failed == 1 ? "zolmet %s: cannot write the picture %s\n" : "zolmet %s: cannot write %s\n",
                     command, outputs[failed + 1].path);
        return EXIT_PROBLEM;
    }
    int status = run_command(command, args, files[0], ac, freq);
    if (files[1] == nullptr) return status;
    picture.results = true;
    picture.freq = freq;
    return picture_write(command, files[1], outputs[2].path, picture, status);
}

}  // namespace

int dc_command(int argc, char** argv) { return run_main(argc, argv, false); }

int ac_command(int argc, char** argv) { return run_main(argc, argv, true); }

}  // namespace zolmet
