// A host that links ZOLMET30.DLL through its import library instead of
// loading it: the session calls and a DC analysis through the imports.
//   zolmet_linked_host CIRCUIT REPORT
#include <cstdio>
#include <cstring>

#include "host/ZOLMET30.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    int failures = 0;
    auto check = [&failures](bool ok, const char* what) {
        if (!ok) std::printf("FAILED: %s\n", what);
        failures += !ok;
    };
    check(INITSESSION(nullptr) == 1, "INITSESSION");
    check(INITSESSION(nullptr) == 0, "a second INITSESSION is refused");
    check(CLOSESESSION() == 1, "CLOSESESSION");
    check(DCANALYZECIRCUIT(argv[1], argv[2]) == 1, "DCANALYZECIRCUIT");
    char head[16] = {};
    std::FILE* report = std::fopen(argv[2], "rb");
    if (report != nullptr) {
        std::fread(head, 1, 15, report);
        std::fclose(report);
    }
    check(std::strcmp(head, "*** TERMINALS\r\n") == 0, "the report, in CR LF lines");
    return failures == 0 ? 0 : 1;
}
