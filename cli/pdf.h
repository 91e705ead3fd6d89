// PDF from the tool's SVG pictures, made by the helper program zolmet-pdf
// (librsvg and cairo, linked dynamically, so that the tool itself stays
// static and quick to start).
#ifndef ZOLMET_CLI_PDF_H
#define ZOLMET_CLI_PDF_H

#include <string>
#include <vector>

namespace zolmet {

// Writes the SVG documents as the pages of one PDF at path ("-": standard
// output). a4: A4 pages with the picture fitted in their margins; else each
// page the picture's own size. False after "zolmet COMMAND: ..." on stderr
// when the PDF could not be made (no helper in this build among them).
bool pdf_write(const char* command, const char* path, const std::vector<std::string>& svg_pages, bool a4);

}  // namespace zolmet

#endif
