// `zolmet draw`: the picture of a description as it is drawn, read and not
// analysed: SVG, circuitikz or PDF.
#include <cstdio>
#include <vector>

#include "analysis/run/analyze.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "cli/pdf.h"
#include "cli/picture.h"

namespace zolmet {

namespace {

// The format from --format, else from PICTURE's name; --standalone only
// for circuitikz, where it means something.
bool output_parse(const char* command, const parsed_args& args, picture_output* out) {
    out->path = args.positional[1];
    out->format = format_of(out->path);
    if (const char* format = args.value("--format"))
        if (!format_parse(command, format, &out->format)) return false;
    out->standalone = args.has("--standalone");
    if (out->standalone && out->format != picture_format::tikz) {
        std::fprintf(stderr, "zolmet %s: --standalone is for the circuitikz picture (--format tikz or a .tex file)\n",
                     command);
        return false;
    }
    return true;
}

const std::vector<option_spec> draw_options = {
    {"--format", "svg|tikz|pdf",
     "the picture's format, whatever PICTURE's name\n"
     "(by its ending: .tex circuitikz, .pdf PDF,\n"
     "anything else SVG)"},
    standalone_option,
    symbols_option,
    force_option,
};

int draw_run(int argc, char** argv) {
    parsed_args args;
    drawing_options options;
    picture_output out;
    if (!args_parse(argc, argv, draw_options, &args) ||
        args.positional.size() != 2 || !picture_options(argv[0], args.positional[0], args, &options) ||
        !output_parse(argv[0], args, &out))
        return usage_error(argv[0]);
    const std::vector<output> outputs = {
        {"PICTURE", out.path, true, false, out.format == picture_format::pdf ? "the PDF " : "the picture "}};
    if (!outputs_check(argv[0], args.positional[0], outputs, args.has("--force"), "")) return EXIT_USAGE;
    if (out.format == picture_format::pdf && !pdf_possible(argv[0])) return EXIT_PROBLEM;
    // A description that cannot be read still gets its picture, which says so.
    int status = circuit_read(args.positional[0]) == RUN_COMPLETE ? EXIT_DONE : EXIT_PROBLEM;
    std::vector<FILE*> files;
    if (!outputs_open(argv[0], outputs, &files)) return EXIT_PROBLEM;
    return picture_write(argv[0], files[0], out, options, status);
}

}  // namespace

const command draw_command = {
    "draw", "CIRCUIT PICTURE", "picture of the circuit: SVG, LaTeX, PDF",
    "Writes a picture of CIRCUIT, read and not analysed, to PICTURE (- for\n"
    "standard output). Exit status 1 when the description cannot be read (the\n"
    "picture then says so).\n",
    &draw_options, "zolmet draw examples/divider.cir divider.tex --standalone", draw_run};

}  // namespace zolmet
