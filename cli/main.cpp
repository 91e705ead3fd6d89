// The command-line tool: finds the command named by the first argument in
// the command table and runs it; --help and --version.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cli/command.h"
#include "cli/options.h"
#include "cli/streams.h"
#include "platform/message_box.h"

namespace zolmet {

namespace {

// The runs' options, the same for dc and ac.
#define RUN_DETAILS                                                                  \
    "A REPORT that ends in .cir and exists is refused (exit 2) unless --force is\n"  \
    "given.\n"                                                                       \
    "--json FILE also writes the results as one JSON document\n"                     \
    "(schema/results.schema.json) to FILE (- for standard output when REPORT is\n"   \
    "not -).\n"                                                                      \
    "--svg PICTURE also draws the circuit with the run's results (node voltages,\n"  \
    "branch currents, meshes; as far as the run got) as SVG to PICTURE (- for\n"     \
    "standard output when neither REPORT nor FILE is -); --digits N rounds its\n"    \
    "numbers to N significant digits (1 to 15, 3 by default), --symbols ansi\n"      \
    "draws zigzag resistors instead of the IEC rectangles. --tikz FILE draws the\n"  \
    "same picture for LaTeX (circuitikz; --standalone: a whole document), --pdf\n"   \
    "FILE as a PDF.\n"

const command commands[] = {
    {"dc", "CIRCUIT REPORT [--json FILE] [--svg PICTURE] [--tikz FILE] [--pdf FILE] [--standalone] [--digits N] [--symbols iec|ansi] [--force]",
     "DC analysis of the description CIRCUIT",
     "Writes the report of a DC analysis of CIRCUIT to REPORT (- for standard\n"
     "output).\n"
     RUN_DETAILS
     "Example: zolmet dc examples/divider.cir divider.txt --json divider.json\n",
     dc_command},
    {"ac", "CIRCUIT REPORT FREQ [--json FILE] [--svg PICTURE] [--tikz FILE] [--pdf FILE] [--standalone] [--digits N] [--symbols iec|ansi] [--force]",
     "AC analysis at FREQ hertz",
     "Writes the report of an AC analysis of CIRCUIT at FREQ hertz to REPORT (- for\n"
     "standard output).\n"
     RUN_DETAILS
     "Example: zolmet ac examples/divider.cir divider.txt 50 --json -\n",
     ac_command},
    {"draw", "CIRCUIT PICTURE [--format svg|tikz|pdf] [--standalone] [--symbols iec|ansi]",
     "picture of the circuit: SVG, LaTeX, PDF",
     "Writes a picture of CIRCUIT, read and not analysed, to PICTURE (- for\n"
     "standard output): SVG, or by PICTURE's ending a circuitikz picture for LaTeX\n"
     "(.tex) or a PDF (.pdf); --format chooses whatever the name. --standalone\n"
     "makes the circuitikz picture a whole document (for pdflatex). --symbols ansi\n"
     "draws zigzag resistors instead of the IEC rectangles (circuitikz: american\n"
     "instead of european). Exit status 1 when the description cannot be read\n"
     "(the picture then says so).\n"
     "Example: zolmet draw examples/divider.cir divider.tex --standalone\n",
     draw_command},
    {"check", "CIRCUIT [FREQ] [--format text|json]", "the description's problems, with their lines",
     "Reads CIRCUIT and runs its analysis (DC, or AC at FREQ hertz) without\n"
     "writing a report, and prints one line per problem, FILE:LINE:COLUMN:\n"
     "warning: TEXT (or error:, FILE: alone for the file as a whole), then a\n"
     "summary line; --format json prints them as a JSON array. Exit status 0\n"
     "nothing found, 1 warnings or errors.\n"
     "Example: zolmet check examples/divider.cir\n",
     check_command},
    {"spice", "CIRCUIT [FREQ] [-o OUT]", "the circuit as a SPICE netlist",
     "Writes CIRCUIT as a SPICE netlist with a DC operating point (.op), or with\n"
     "FREQ an AC analysis at FREQ hertz, to OUT (standard output without -o or\n"
     "for -). Terminal x,y is node nx_y, ground node 0; each element follows a\n"
     "comment with its description line.\n"
     "Example: zolmet spice examples/divider.cir 50 -o divider.sp\n",
     spice_command},
    {"sweep", "CIRCUIT FROM TO POINTS --probe WHAT... [--lin] [--csv FILE] [--svg PICTURE] [--quiet]",
     "AC sweep: CSV table and Bode plot",
     "Runs the AC analysis of CIRCUIT at POINTS frequencies (2 to 10000) from FROM\n"
     "to TO hertz, spaced evenly on a logarithmic scale (FROM above 0), or a linear\n"
     "one with --lin, and follows each probe WHAT (at most 20; --probe may be given\n"
     "more than once, or be followed by several):\n"
     "  v(x,y)   the voltage of terminal x,y\n"
     "  v(NAME)  the voltage across element NAME, its first terminal against its\n"
     "           second\n"
     "  i(NAME)  the current of element NAME, from its first terminal to its second\n"
     "Quote them for the shell: --probe 'v(3,2)' 'i(R1)'.\n"
     "\n"
     "  --csv FILE     one row per frequency: the frequency, then for each probe\n"
     "                 its real and imaginary parts, magnitude, magnitude in dB\n"
     "                 and phase in degrees (- for standard output, the default\n"
     "                 when neither --csv nor --svg is given)\n"
     "  --svg PICTURE  the Bode plot: magnitude in dB above, phase below\n"
     "  --lin          linear frequency spacing\n"
     "  --quiet        no progress line on standard error\n"
     "\n"
     "Each value is the one the AC report at that frequency prints. A frequency\n"
     "where the run ends early (a system that cannot be solved there) leaves\n"
     "empty cells and a gap in the plot, with a warning; the sweep goes on and\n"
     "exits with 1.\n"
     "Example: zolmet sweep examples/filter.cir 10 1e5 50 --probe 'v(3,2)' 'i(R1)'\n",
     sweep_command},
    {"explain", "CIRCUIT [FREQ] [-o OUT] [--peak]", "the worked solution, as on paper",
     "Runs the analysis of CIRCUIT (DC, or AC at FREQ hertz) and writes its working\n"
     "in UTF-8 to OUT (standard output without -o or for -): both equation\n"
     "systems with every coefficient built up from the elements (1/R1, j\u03c9C1,\n"
     "\u2212j/(\u03c9L1), +1; R2, j\u03c9L1, \u2212j/(\u03c9C1)), each equation with names, then\n"
     "numbers, then summed; the solution; the branch currents from the mesh\n"
     "currents; Kirchhoff's laws with their residuals; every element's power and\n"
     "the balance. AC phasors are taken as rms values (S = V I*), with --peak as\n"
     "amplitudes (S = V I*/2). Exit status 1 when the run ends early (the working\n"
     "then stops where the run did and says so).\n"
     "Example: zolmet explain examples/divider.cir\n",
     explain_command},
    {"thevenin", "CIRCUIT A B [FREQ] [--json] [-o OUT] [--peak]", "Thevenin and Norton equivalents",
     "Runs the analysis of CIRCUIT (DC, or AC at FREQ hertz) and writes, for the\n"
     "terminals A and B (x,y), the open-circuit voltage V_AB, the equivalent\n"
     "impedance with every source set to 0, the short-circuit current, the load\n"
     "that takes the most power and that power, each with the circuit solved\n"
     "for it, to OUT (standard output without -o or for -); --json writes them\n"
     "as JSON (null where a value does not exist, with the reason). AC powers\n"
     "take the phasors as rms values, with --peak as amplitudes.\n"
     "A or B not a terminal, or A = B: exit 2; a terminal without a path to\n"
     "ground, A and B on one node, or a run that ends before the node voltages:\n"
     "exit 1.\n"
     "Example: zolmet thevenin examples/divider.cir 3,2 3,1\n",
     thevenin_command},
    {"superpose", "CIRCUIT [FREQ] [--json] [-o OUT]", "each source's share of the solution",
     "Runs the analysis of CIRCUIT (DC, or AC at FREQ hertz) and writes, for each\n"
     "source alone (every other one set to 0 V), every node voltage and element\n"
     "current, then each value as the sum of the shares against the run's own\n"
     "solution, to OUT (standard output without -o or for -); --json writes them\n"
     "as JSON. Exit status 1 when the run ends early.\n"
     "Example: zolmet superpose examples/divider.cir\n",
     superpose_command},
    {"exercise", "-o DIR [--seed N] [--count K] [--level 1|2|3] [--ac FREQ]",
     "a set of exercises with their solutions",
     "Makes K circuits (10 by default, at most 99) a student can solve by hand\n"
     "and writes them to the folder DIR (made when missing; files of the same\n"
     "names are replaced): level 1 (the default) resistors in series and in\n"
     "parallel with one source, level 2 two sources or a bridge (node or mesh\n"
     "analysis), level 3 R, L and C at FREQ hertz (--ac FREQ, 1000 by default;\n"
     "--ac alone means level 3). The same seed N (1 by default) gives the same\n"
     "files. For each exercise NN (01, 02, ...): NN.cir, NN.svg (the drawing and\n"
     "the question), NN.solution.svg (with the results and the answers) and\n"
     "NN.report.txt (the report of its run); then sheet.pdf, a page for each\n"
     "exercise, and solutions.pdf. Every circuit passes zolmet check and runs\n"
     "without a message.\n"
     "Example: zolmet exercise --seed 7 --level 2 -o week3\n",
     exercise_command},
    {"open", "[NAME]", "open dialog; prints the host's command",
     "Shows the open dialog for a drawing, starting with NAME (or *.cir), and\n"
     "prints the script command the host would run. The dialog asks on the\n"
     "terminal: type a file name and Enter; an empty line cancels. Exit status 0\n"
     "confirmed, 1 cancelled or refused.\n"
     "Example: echo a.cir | zolmet open\n",
     open_command},
    {"save", "[NAME]", "save dialog; prints the host's command",
     "Shows the save dialog for a drawing, starting with NAME (or *.cir), and\n"
     "prints the script command the host would run. The dialog asks on the\n"
     "terminal: type a file name and Enter; an empty line cancels. Exit status 0\n"
     "confirmed, 1 cancelled or refused.\n"
     "Example: echo a.cir | zolmet save\n",
     save_command},
};

const char* const help_end =
    "\n"
    "CIRCUIT is a circuit description (.cir; see \"Circuit descriptions\" in\n"
    "README.md for its format). REPORT is a file path, or - for standard output.\n"
    "FREQ is in hertz, a plain decimal number 0 or more (50, 1e3, 0.5; no unit or\n"
    "suffix). Errors and warnings are written to standard error.\n"
    "\n"
    "Exit status: 0 done (the report is complete; check found nothing); 1 the\n"
    "run ended early or check found a problem (a file that cannot be opened, read\n"
    "or written, the report path naming the description, short circuits, a\n"
    "circuit that cannot be analysed or an unsolvable system); 2 a usage error.\n";

// A synopsis without its options ("[--json FILE]"): those are in the
// command's own --help.
std::string synopsis_brief(const char* synopsis) {
    std::string brief;
    for (const char* p = synopsis; *p != '\0'; ++p) {
        if (p[0] == ' ' && p[1] == '[' && p[2] == '-') {
            int depth = 0;
            for (++p; *p != '\0'; ++p) {
                depth += *p == '[' ? 1 : *p == ']' ? -1 : 0;
                if (depth == 0) break;
            }
            if (*p == '\0') break;
            continue;
        }
        brief += *p;
    }
    return brief;
}

// One line per command, the summaries in a column; a synopsis too long for
// it has its summary on the next line.
void help_print() {
    constexpr std::size_t column = 36;
    std::vector<std::pair<std::string, const char*>> rows;
    for (const command& c : commands)
        rows.emplace_back(std::string("  zolmet ") + c.name + " " + synopsis_brief(c.synopsis), c.summary);
    rows.emplace_back("  zolmet COMMAND --help", "a command's options, with an example");
    rows.emplace_back("  zolmet --help", "this text");
    rows.emplace_back("  zolmet --version", "the version");
    std::puts("zolmet: linear circuit analyser (ZOLMET30)\n");
    for (const auto& [left, summary] : rows) {
        if (left.size() + 2 > column) std::printf("%s\n%*s%s\n", left.c_str(), int(column), "", summary);
        else std::printf("%-*s%s\n", int(column), left.c_str(), summary);
    }
    std::fputs(help_end, stdout);
}

// The usage line, broken before an argument that would pass column 80,
// each further line indented under the first argument.
void command_help_print(const command& c) {
    constexpr std::size_t width = 80;
    std::string line = std::string("usage: zolmet ") + c.name;
    const std::size_t indent = line.size() + 1;
    std::string synopsis = c.synopsis;
    for (std::size_t at = 0; at < synopsis.size();) {
        std::size_t end = synopsis.find(" [", at + 1);
        if (end == std::string::npos) end = synopsis.size();
        std::string word = synopsis.substr(at, end - at);
        if (word[0] == ' ') word.erase(0, 1);
        if (line.size() + 1 + word.size() > width) {
            std::printf("%s\n", line.c_str());
            line.assign(indent - 1, ' ');
        }
        line += " " + word;
        at = end;
    }
    std::printf("%s\n\n%s", line.c_str(), c.details);
}

const command* command_find(const char* name) {
    for (const command& c : commands)
        if (std::strcmp(c.name, name) == 0) return &c;
    return nullptr;
}

}  // namespace

}  // namespace zolmet

int main(int argc, char** argv) {
    using namespace zolmet;
    // A terminal program: the analysis's boxes go to standard error here on
    // every platform, where on Windows they would be the window system's.
    set_box_presenter(present_on_terminal);
    if (!standard_streams_open()) return EXIT_PROBLEM;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        help_print();
        return stdout_close(EXIT_DONE);
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("zolmet (ZOLMET30) 3.0");
        return stdout_close(EXIT_DONE);
    }
    if (argc < 2) return usage_error(usage_all);
    const command* c = command_find(argv[1]);
    if (c == nullptr) {
        // --help and --version with more words are known, only misused.
        bool known = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0;
        bool option = argv[1][0] == '-' && argv[1][1] != '\0';
        if (!known) std::fprintf(stderr, "zolmet: unknown %s %s\n", option ? "option" : "command", argv[1]);
        return usage_error(usage_all);
    }
    if (argc == 3 && std::strcmp(argv[2], "--help") == 0) {
        command_help_print(*c);
        return stdout_close(EXIT_DONE);
    }
    return c->run(argc - 1, argv + 1);
}
