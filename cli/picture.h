// The picture options shared by `zolmet draw` and the runs' --svg, and the
// writing of the picture to its file or to standard output.
#ifndef ZOLMET_CLI_PICTURE_H
#define ZOLMET_CLI_PICTURE_H

#include <cstdio>
#include <vector>

#include "cli/options.h"
#include "drawing/drawing.h"

namespace zolmet {

// --symbols iec|ansi; and --digits N for the runs, whose pictures show numbers.
extern const option_spec symbols_option;
extern const option_spec digits_option;

// The drawing options the arguments ask for, the legend naming CIRCUIT by
// its file name. A value that is none of the allowed ones is named on
// stderr ("zolmet COMMAND: ...") and the result is false.
bool picture_options(const char* command, const char* circuit, const parsed_args& args, drawing_options* options);

// Writes the picture of the tables to out, opened by outputs_open for path,
// and closes it. Returns status, or EXIT_PROBLEM after a message on stderr
// when the picture could not be written.
int picture_write(const char* command, FILE* out, const char* path, const drawing_options& options, int status);

}  // namespace zolmet

#endif
