// PDF from SVG pictures: in a build without librsvg and cairo (Windows,
// or where they are not installed), none.
#include "cli/pdf.h"

#include <cstdio>

namespace zolmet {

bool pdf_possible(const char* command) {
    std::fprintf(stderr,
                 "zolmet %s: this build of zolmet writes no PDF (it needs librsvg and cairo: "
                 "Debian librsvg2-dev and libcairo2-dev)\n",
                 command);
    return false;
}

bool pdf_write(const char* command, FILE* file, const char*, const std::vector<std::string>&, bool) {
    if (file != stdout) std::fclose(file);
    return pdf_possible(command);
}

}  // namespace zolmet
