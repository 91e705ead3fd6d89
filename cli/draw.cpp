// `zolmet draw`: the picture of a description as it is drawn, read and not
// analysed.
#include "analysis/run/analyze.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/picture.h"

namespace zolmet {

int draw_command(int argc, char** argv) {
    parsed_args args;
    drawing_options options;
    if (!args_parse(argc, argv, {symbols_option}, &args) || args.positional.size() != 2 ||
        !picture_options(argv[0], args.positional[0], args, &options) ||
        !output_spares(argv[0], args.positional[1], args.positional[0]))
        return usage_error(usage_all);
    // A description that cannot be read still gets its picture, which says so.
    int status = circuit_read(args.positional[0]) == RUN_COMPLETE ? EXIT_DONE : EXIT_PROBLEM;
    return picture_write(argv[0], args.positional[1], options, status);
}

}  // namespace zolmet
