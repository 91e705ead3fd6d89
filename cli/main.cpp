// The command-line tool: runs a DC or AC analysis of a circuit description
// and writes its report.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "analysis/model/values.h"
#include "analysis/run/analyze.h"
#include "cli/dialogs.h"

namespace {

const char* const usage =
    "usage: zolmet dc CIRCUIT REPORT | zolmet ac CIRCUIT REPORT FREQ | zolmet open|save [NAME]"
    " | zolmet --help | zolmet --version";

const char* const help =
    "zolmet: linear circuit analyser (ZOLMET30)\n"
    "\n"
    "  zolmet dc CIRCUIT REPORT        DC analysis of the circuit description CIRCUIT\n"
    "  zolmet ac CIRCUIT REPORT FREQ   AC analysis at FREQ hertz\n"
    "  zolmet open [NAME]              open dialog for a drawing; prints the host's command\n"
    "  zolmet save [NAME]              save dialog for a drawing (exit 0 confirmed, 1 not)\n"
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

bool is_stdout(const char* report) { return std::strcmp(report, "-") == 0; }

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
    if (argc == 4 && std::strcmp(argv[1], "dc") == 0) {
        if (is_stdout(argv[3])) return zolmet::DC_analyze_circuit_to(argv[2], stdout);
        return zolmet::DC_analyze_circuit(argv[2], argv[3]);
    }
    if (argc == 5 && std::strcmp(argv[1], "ac") == 0) {
        double freq;
        if (!freq_parse(argv[4], &freq)) return usage_error();
        if (is_stdout(argv[3])) return zolmet::AC_analyze_circuit_to(argv[2], stdout, freq);
        return zolmet::AC_analyze_circuit(argv[2], argv[3], freq);
    }
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "open") == 0)
        return zolmet::open_drawing(argc == 3 ? argv[2] : "");
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "save") == 0)
        return zolmet::save_drawing(argc == 3 ? argv[2] : "");
    return usage_error();
}
