// `zolmet draw`: the picture of a description as it is drawn, read and not
// analysed.
#include <cstdio>
#include <vector>

#include "analysis/run/analyze.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "cli/picture.h"

namespace zolmet {

int draw_command(int argc, char** argv) {
    parsed_args args;
    drawing_options options;
    if (!args_parse(argc, argv, {symbols_option, {"--force", false}}, &args) || args.positional.size() != 2 ||
        !picture_options(argv[0], args.positional[0], args, &options))
        return usage_error(usage_all);
    const std::vector<output> outputs = {{"PICTURE", args.positional[1], true}};
    if (!outputs_check(argv[0], args.positional[0], outputs, args.has("--force"), "", usage_all)) return EXIT_USAGE;
    // A description that cannot be read still gets its picture, which says so.
    int status = circuit_read(args.positional[0]) == RUN_COMPLETE ? EXIT_DONE : EXIT_PROBLEM;
    std::vector<FILE*> files;
    if (outputs_open(outputs, &files) >= 0) {
        std::fprintf(stderr, "zolmet %s: cannot write the picture %s\n", argv[0], outputs[0].path);
        return EXIT_PROBLEM;
    }
    return picture_write(argv[0], files[0], outputs[0].path, options, status);
}

}  // namespace zolmet
