// The command-line tool: runs a DC or AC analysis of a circuit description
// and writes its report.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "analysis/model/values.h"
#include "analysis/run/analyze.h"

namespace {

const char* const usage =
    "usage: zolmet dc CIRCUIT REPORT | zolmet ac CIRCUIT REPORT FREQ | zolmet --help | zolmet --version";

const char* const help =
    "zolmet: linear circuit analyser (ZOLMET30)\n"
    "\n"
    "  zolmet dc CIRCUIT REPORT        DC analysis of the circuit description CIRCUIT\n"
    "  zolmet ac CIRCUIT REPORT FREQ   AC analysis at FREQ hertz\n"
    "  zolmet --help                   this text\n"
    "  zolmet --version                the version\n"
    "\n"
    "REPORT - writes the report to standard output. Errors and warnings are\n"
    "written to standard error.\n"
    "\n"
    "Exit status: 0 the report is complete; 1 the run ended early (a file that\n"
    "cannot be opened, short circuits, a circuit that cannot be analysed or an\n"
    "unsolvable system); 2 a usage error.\n";

int usage_error() {
    std::fprintf(stderr, "%s\n", usage);
    return 2;
}

// A frequency argument: a whole, finite decimal number.
bool freq_parse(const char* text, double* freq) {
    const char* end = text;
    *freq = zolmet::value_of(text, &end);
    return end != text && *end == '\0' && std::isfinite(*freq);
}

const char* report_path(const char* arg) { return std::strcmp(arg, "-") == 0 ? "/dev/stdout" : arg; }

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(help, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("zolmet (ZOLMET30) 3.0");
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "dc") == 0)
        return zolmet::DC_analyze_circuit(argv[2], report_path(argv[3]));
    if (argc == 5 && std::strcmp(argv[1], "ac") == 0) {
        double freq;
        if (!freq_parse(argv[4], &freq)) return usage_error();
        return zolmet::AC_analyze_circuit(argv[2], report_path(argv[3]), freq);
    }
    return usage_error();
}
