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
#include "cli/pdf.h"
#include "cli/picture.h"
#include "cli/streams.h"
#include "platform/message_box.h"
#include "results/json_results.h"
#include "results/run_capture.h"

namespace zolmet {

namespace {

const std::vector<option_spec> run_options = {
    {"--json", "FILE",
     "the results as one JSON document\n"
     "(schema/results.schema.json); - for standard\n"
     "output when REPORT is not -"},
    {"--svg", "PICTURE",
     "the circuit drawn with the run's results (node\n"
     "voltages, branch currents, meshes; as far as the\n"
     "run got) as SVG; - for standard output when no\n"
     "other output is"},
    {"--tikz", "FILE", "the same picture for LaTeX (circuitikz)"},
    {"--pdf", "FILE", "the same picture as a PDF"},
    standalone_option,
    digits_option,
    symbols_option,
    force_option,
};

// The run's pictures, each option with its format.
const char* const picture_flags[] = {"--svg", "--tikz", "--pdf"};
constexpr picture_format picture_formats[] = {picture_format::svg, picture_format::tikz, picture_format::pdf};
constexpr int picture_count = 3;

// The run itself (freq is read in AC runs only). REPORT "-" is the tool's
// standard output as it stands, so what the shell wrote there already stays;
// the library checks that a report path is not the description, the tool
// that standard output is not.
int run_analysis(const char* circuit, const char* report, bool ac, double freq) {
    if (is_stdout(report)) {
        if (same_file("-", circuit)) {
            show_problem(PROBLEM_OUTPUT_IS_INPUT, -1, "ERROR: the report file is the input file");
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
        facts.boxes = boxes.boxes();
    }
    if (!text_write(command, json, args.value("--json"), results_json(facts))) return EXIT_PROBLEM;
    return facts.outcome;
}

// Standard output takes one of the report, the JSON and the pictures;
// --standalone belongs to --tikz.
bool stdout_once(const char* command, const parsed_args& args) {
    const char* json_path = args.value("--json");
    bool stdout_taken = is_stdout(args.positional[1]);
    if (json_path != nullptr && is_stdout(json_path)) {
        if (stdout_taken) {
            std::fprintf(stderr, "zolmet %s: --json -: standard output already takes the report\n", command);
            return false;
        }
        stdout_taken = true;
    }
    for (const char* flag : picture_flags) {
        const char* path = args.value(flag);
        if (path == nullptr || !is_stdout(path)) continue;
        if (stdout_taken) {
            if (flag == picture_flags[0])
                std::fprintf(stderr, "zolmet %s: --svg -: standard output already takes the report or the JSON\n",
                             command);
            else
                std::fprintf(stderr, "zolmet %s: %s -: standard output already takes another output\n", command,
                             flag);
            return false;
        }
        stdout_taken = true;
    }
    if (args.has("--standalone") && args.value("--tikz") == nullptr) {
        std::fprintf(stderr, "zolmet %s: --standalone is for the circuitikz picture of --tikz\n", command);
        return false;
    }
    return true;
}

// The run's outputs: REPORT, --json, then the pictures in picture_flags'
// order.
std::vector<output> run_outputs(const parsed_args& args) {
    std::vector<output> outputs = {{"REPORT", args.positional[1], false, true}, {"--json", args.value("--json")}};
    for (int k = 0; k < picture_count; k++)
        outputs.push_back({picture_flags[k], args.value(picture_flags[k]), true, false,
                           picture_formats[k] == picture_format::pdf ? "the PDF " : "the picture "});
    return outputs;
}

// dc and ac: CIRCUIT REPORT, and for ac FREQ. Every output is checked, and
// the JSON and the pictures opened, before the run opens its report; the
// pictures are drawn whatever the run reached, and the status is the run's
// unless a picture fails.
int run_main(int argc, char** argv, bool ac) {
    const char* command = argv[0];
    parsed_args args;
    drawing_options picture;
    if (!args_parse(argc, argv, run_options, &args) || args.positional.size() != (ac ? 3u : 2u) ||
        !stdout_once(command, args) || !picture_options(command, args.positional[0], args, &picture))
        return usage_error(command);
    const std::vector<output> outputs = run_outputs(args);
    if (!outputs_check(command, args.positional[0], outputs, args.has("--force"),
                       "the report, the JSON results and the picture need a file each"))
        return EXIT_USAGE;
    double freq = 0;
    if (ac && !freq_arg(command, args.positional[2], &freq)) return usage_error(command);
    if (args.has("--pdf") && !pdf_possible(command)) return EXIT_PROBLEM;
    std::vector<FILE*> files;
    if (!outputs_open(command, std::vector<output>(outputs.begin() + 1, outputs.end()), &files)) return EXIT_PROBLEM;
    int status = run_command(command, args, files[0], ac, freq);
    picture.results = true;
    picture.freq = freq;
    int outcome = status;
    for (int k = 0; k < picture_count; k++) {
        if (files[k + 1] == nullptr) continue;
        picture_output out{outputs[k + 2].path, picture_formats[k], args.has("--standalone")};
        if (picture_write(command, files[k + 1], out, picture, status) != status) outcome = EXIT_PROBLEM;
    }
    return outcome;
}

int dc_run(int argc, char** argv) { return run_main(argc, argv, false); }

int ac_run(int argc, char** argv) { return run_main(argc, argv, true); }

}  // namespace

const command dc_command = {
    "dc", "CIRCUIT REPORT", "DC analysis of the description CIRCUIT",
    "Writes the report of a DC analysis of CIRCUIT to REPORT (- for standard\n"
    "output), and with the options its results and pictures too.\n",
    &run_options, "zolmet dc examples/divider.cir divider.txt --json divider.json", dc_run};

const command ac_command = {
    "ac", "CIRCUIT REPORT FREQ", "AC analysis at FREQ hertz",
    "Writes the report of an AC analysis of CIRCUIT at FREQ hertz to REPORT (- for\n"
    "standard output), and with the options its results and pictures too.\n",
    &run_options, "zolmet ac examples/divider.cir divider.txt 50 --json -", ac_run};

}  // namespace zolmet
