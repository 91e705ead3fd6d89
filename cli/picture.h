// The picture options shared by `zolmet draw` and the runs' --svg, --tikz
// and --pdf, and the writing of a picture to its file or to standard output.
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
// --standalone: the circuitikz picture as a whole LaTeX document.
extern const option_spec standalone_option;

enum class picture_format { svg, tikz, pdf };

struct picture_output {
    const char* path;  // "-": standard output
    picture_format format;
    bool standalone;   // tikz: a whole document, not the environment alone
};

// The drawing options the arguments ask for, the legend naming CIRCUIT by
// its file name. A value that is none of the allowed ones is named on
// stderr ("zolmet COMMAND: ...") and the result is false.
bool picture_options(const char* command, const char* circuit, const parsed_args& args, drawing_options* options);

// The format a picture's file name asks for: .tex circuitikz, .pdf PDF,
// anything else (standard output too) SVG.
picture_format format_of(const char* path);

// --format svg|tikz|pdf; false after a message on stderr for any other.
bool format_parse(const char* command, const char* text, picture_format* format);

// Writes the picture of the tables to file, opened by outputs_open for
// out.path, and closes it. Returns status, or EXIT_PROBLEM after a message
// on stderr when the picture could not be written.
int picture_write(const char* command, FILE* file, const picture_output& out, const drawing_options& options,
                  int status);

}  // namespace zolmet

#endif
