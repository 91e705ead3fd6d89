// A host of the installed interface module: a window of its own for the
// session, then a DC analysis through the export.
//   consumer CIRCUIT REPORT   prints the report's first line
#include <cstdio>
#include <cstring>

#include <zolmet/ZOLMET30.h>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    zolmet::window_handle window = zolmet::create_window(nullptr, nullptr);
    if (INITSESSION(window) != 1 || INITSESSION(window) != 0 || CLOSESESSION() != 1) return 1;
    if (DCANALYZECIRCUIT(argv[1], argv[2]) != 1) return 1;
    zolmet::destroy_window(window);
    char line[64] = {};
    std::FILE* report = std::fopen(argv[2], "r");
    if (report == nullptr || std::fgets(line, sizeof line, report) == nullptr) return 1;
    std::fclose(report);
    std::fputs(line, stdout);
    return std::strcmp(line, "*** TERMINALS\n") == 0 ? 0 : 1;
}
