// `zolmet dc` and `zolmet ac`: one analysis run of a description, its
// report to a file or to standard output, and with --json its results as
// a JSON document too.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <strings.h>

#include "analysis/run/analyze.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/picture.h"
#include "cli/streams.h"
#include "platform/message_box.h"
#include "results/json_results.h"
#include "results/run_capture.h"

namespace zolmet {

namespace {

const std::vector<option_spec> run_options = {{"--force", false}, {"--json", true}, {"--svg", true},
                                               {"--tikz", true}, {"--pdf", true}, standalone_option,
                                               symbols_option, digits_option};

// The run's pictures, each option with its format.
const char* const picture_flags[] = {"--svg", "--tikz", "--pdf"};
constexpr picture_format picture_formats[] = {picture_format::svg, picture_format::tikz, picture_format::pdf};

// A REPORT that ends in ".cir" and already exists is most likely a
// description given in the wrong place (the two paths swapped). The
// description itself as its own report is refused by the run, with its
// own message.
bool names_description(const char* circuit, const char* report) {
    std::size_t length = std::strlen(report);
    std::error_code no_such_file;
    return length >= 4 && strcasecmp(report + length - 4, ".cir") == 0 &&
           std::filesystem::exists(report, no_such_file) &&
           !std::filesystem::equivalent(circuit, report, no_such_file);
}

// The run itself (freq is read in AC runs only). REPORT "-" is the tool's
// standard output as it stands, so what the shell wrote there already stays;
// the library checks that a report path is not the description, the tool
// that standard output is not.
int run_analysis(const char* command, const parsed_args& args, bool ac, double freq) {
    const char* circuit = args.positional[0];
    const char* report = args.positional[1];
    if (!args.has("--force") && names_description(circuit, report)) {
        std::fprintf(stderr,
                     "zolmet %s: REPORT %s ends in .cir and exists: not overwritten "
                     "(give --force to overwrite it)\n",
                     command, report);
        return EXIT_USAGE;
    }
    if (is_stdout(report)) {
        if (stdout_is(circuit)) {
            show_error("ERROR: the report file is the input file");
            return EXIT_PROBLEM;
        }
        return ac ? AC_analyze_circuit_to(circuit, stdout, freq) : DC_analyze_circuit_to(circuit, stdout);
    }
    return ac ? AC_analyze_circuit(circuit, report, freq) : DC_analyze_circuit(circuit, report);
}

// The run, and with --json FILE its results; the boxes still go to the
// presenter as well. Both REPORT and FILE cannot be standard output.
int run_command(const char* command, const parsed_args& args, bool ac, double freq) {
    const char* json_path = args.value("--json");
    if (json_path == nullptr) return run_analysis(command, args, ac, freq);
    if (is_stdout(json_path) && is_stdout(args.positional[1])) {
        std::fprintf(stderr, "zolmet %s: --json -: standard output already takes the report\n", command);
        return usage_error(usage_all);
    }
    run_facts facts{args.positional[0], ac, freq, RUN_ENDED, {}};
    {
        box_collection boxes(true);
        facts.outcome = run_analysis(command, args, ac, freq);
        facts.boxes = boxes.texts();
    }
    if (facts.outcome == EXIT_USAGE) return EXIT_USAGE;
    if (!text_write(json_path, results_json(facts))) {
        std::fprintf(stderr, "zolmet %s: cannot write %s\n", command, json_path);
        return EXIT_PROBLEM;
    }
    return facts.outcome;
}

// --svg PICTURE: checked before the run; PICTURE "-" only when neither
// the report nor the JSON goes to standard output; so too --tikz and
// --pdf, nor any picture before them. --standalone belongs to --tikz.
bool svg_args(const char* command, const parsed_args& args, drawing_options* picture) {
    bool stdout_taken = is_stdout(args.positional[1]);
    if (const char* json_path = args.value("--json")) stdout_taken = stdout_taken || is_stdout(json_path);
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
    return picture_options(command, args.positional[0], args, picture);
}

// --json FILE and the pictures must not overwrite the description (the
// run itself refuses a REPORT that is the description), and the report,
// the JSON and each picture need a file of their own, or the last
// written would replace the others.
bool outputs_spare(const char* command, const parsed_args& args) {
    const char* outputs[] = {args.positional[1], args.value("--json"), args.value("--svg"), args.value("--tikz"),
                             args.value("--pdf")};
    constexpr int count = sizeof outputs / sizeof outputs[0];
    for (int k = 1; k < count; k++)
        if (outputs[k] != nullptr && !output_spares(command, outputs[k], args.positional[0])) return false;
    for (int k = 0; k < count; k++)
        for (int j = k + 1; j < count; j++) {
            const char *a = outputs[k], *b = outputs[j];
            if (a == nullptr || b == nullptr || is_stdout(a) || is_stdout(b)) continue;
            if (same_output(a, b)) {
                std::fprintf(stderr, "zolmet %s: the report, the JSON results and the picture need a file each\n",
                             command);
                return false;
            }
        }
    return true;
}

// The run's pictures that --svg, --tikz and --pdf ask for, drawn whatever
// the run reached; the status is the run's unless a picture fails.
int svg_write(const char* command, const parsed_args& args, drawing_options picture, double freq, int status) {
    if (status == EXIT_USAGE) return status;
    picture.results = true;
    picture.freq = freq;
    int outcome = status;
    for (int k = 0; k < 3; k++) {
        const char* path = args.value(picture_flags[k]);
        if (path == nullptr) continue;
        picture_output out{path, picture_formats[k], args.has("--standalone")};
        if (picture_write(command, out, picture, status) != status) outcome = EXIT_PROBLEM;
    }
    return outcome;
}

}  // namespace

int dc_command(int argc, char** argv) {
    parsed_args args;
    drawing_options picture;
    if (!args_parse(argc, argv, run_options, &args) || args.positional.size() != 2 ||
        !svg_args(argv[0], args, &picture) || !outputs_spare(argv[0], args))
        return usage_error(usage_all);
    return svg_write(argv[0], args, picture, 0, run_command(argv[0], args, false, 0));
}

int ac_command(int argc, char** argv) {
    parsed_args args;
    drawing_options picture;
    if (!args_parse(argc, argv, run_options, &args) || args.positional.size() != 3 ||
        !svg_args(argv[0], args, &picture) || !outputs_spare(argv[0], args))
        return usage_error(usage_all);
    double freq;
    if (!freq_arg(args.positional[2], &freq)) return usage_error(usage_all);
    return svg_write(argv[0], args, picture, freq, run_command(argv[0], args, true, freq));
}

}  // namespace zolmet
