// PDF from the tool's SVG pictures, made by the helper program zolmet-pdf
// (librsvg and cairo, linked dynamically, so that the tool itself stays
// static and quick to start).
#ifndef ZOLMET_CLI_PDF_H
#define ZOLMET_CLI_PDF_H

#include <cstdio>
#include <string>
#include <vector>

namespace zolmet {

// Whether this build, as installed, can write a PDF (asked before any
// output is opened); false after the reason on stderr ("zolmet COMMAND:
// ...").
bool pdf_possible(const char* command);

// Writes the SVG documents as the pages of one PDF to file, an output
// opened for path (named in messages), and closes it unless it is standard
// output. a4: A4 pages with the picture fitted in their margins; else each
// page the picture's own size. False after "zolmet COMMAND: ..." on stderr
// when the PDF could not be made (no helper in this build among them).
bool pdf_write(const char* command, FILE* file, const char* path, const std::vector<std::string>& svg_pages,
               bool a4);

}  // namespace zolmet

#endif
