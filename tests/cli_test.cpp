// The command-line tool, run as its own process: exit statuses, the usage
// message, the frequency argument, and the report on standard output.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using namespace zolmet_test;

TEST(cli, complete_report_exits_0_with_the_boxes_on_stderr) {
    std::string dir = scratch_dir();
    tool_run dc = run_tool({"dc", divider, "dc.txt"}, dir);
    EXPECT_EQ(0, dc.status);
    EXPECT_EQ("", dc.out);
    EXPECT_EQ("WARNING: unknown element (ignored): X9\n", dc.err);
    EXPECT_EQ(analyze_file(divider).report, file_read(dir + "/dc.txt"));

    tool_run ac = run_tool({"ac", divider, "ac.txt", "50"}, dir);
    EXPECT_EQ(0, ac.status);
    EXPECT_EQ(analyze_file(divider, 50).report, file_read(dir + "/ac.txt"));
}

TEST(cli, run_that_ends_early_exits_1) {
    std::string dir = scratch_dir();
    tool_run missing = run_tool({"dc", "missing.cir", "report.txt"}, dir);
    EXPECT_EQ(1, missing.status);
    EXPECT_EQ("ERROR: cannot open input file\n", missing.err);
    EXPECT_EQ("", file_read(dir + "/report.txt"));

    EXPECT_EQ(1, run_tool({"ac", divider, "no_such_dir/report.txt", "50"}, dir).status);
    tool_run shorted = run_tool({"dc", golden_dir + "reader_ties.cir", "report.txt"}, dir);
    EXPECT_EQ(1, shorted.status);
    EXPECT_EQ(file_read(golden_dir + "reader_ties.dc.out"), file_read(dir + "/report.txt"));
}

// Each case fails before any run (no report file appears) with a usage
// message of one line: the command's own when the command is known, else
// every command's.
TEST(cli, usage_errors_exit_2_with_the_usage_line_on_stderr) {
    const std::string every = "usage: zolmet dc CIRCUIT REPORT | zolmet ac CIRCUIT REPORT FREQ | ";
    const std::string dc = "usage: zolmet dc CIRCUIT REPORT [--json FILE] [--svg PICTURE] ";
    const std::string ac = "usage: zolmet ac CIRCUIT REPORT FREQ [--json FILE] [--svg PICTURE] ";
    struct usage_case {
        std::vector<std::string> args;
        std::string named;  // the line that names an unknown word before the usage line
        std::string usage;  // how the usage line begins
    };
    const std::vector<usage_case> cases = {
        {{}, "", every},
        {{"run", "circuit.cir", "report.txt"}, "zolmet: unknown command run\n", every},
        {{"DC", "circuit.cir", "report.txt"}, "zolmet: unknown command DC\n", every},
        {{"dc", "circuit.cir"}, "", dc},
        {{"dc", "circuit.cir", "report.txt", "extra"}, "", dc},
        {{"ac", "circuit.cir", "report.txt"}, "", ac},
        {{"ac", "circuit.cir", "report.txt", "50", "extra"}, "", ac},
        {{"check", "circuit.cir", "--format", "xml"}, "zolmet check: --format xml: give text or json\n",
         "usage: zolmet check CIRCUIT [FREQ] [--format text|json]\n"},
        {{"spice"}, "", "usage: zolmet spice CIRCUIT [FREQ] [-o OUT] [--force]\n"},
        {{"open", "a", "b"}, "", "usage: zolmet open [NAME]\n"},
        {{"--help", "extra"}, "", every},
        {{"--verbose"}, "zolmet: unknown option --verbose\n", every},
    };
    for (const usage_case& c : cases) {
        std::string dir = scratch_dir();
        file_write(dir + "/circuit.cir", file_read(divider));
        tool_run r = run_tool(c.args, dir);
        std::string args;
        for (const std::string& a : c.args) args += " '" + a + "'";
        EXPECT_EQ(2, r.status) << args;
        EXPECT_EQ(0u, r.err.rfind(c.named + c.usage, 0)) << args << ": " << r.err;
        EXPECT_EQ(r.err.size() - 1, r.err.find('\n', c.named.size())) << args << ": one usage line";
        EXPECT_EQ("", r.out) << args;
        EXPECT_FALSE(fs::exists(dir + "/report.txt")) << args;
    }
}

// A FREQ that is no frequency is named before the usage line.
TEST(cli, bad_frequency_is_named_before_the_usage_line) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc", "zolmet ac: FREQ must be a plain decimal number of hertz: abc\n"},
        {"1e400", "zolmet ac: FREQ must be a plain decimal number of hertz: 1e400\n"},
        {"1e999", "zolmet ac: FREQ must be a plain decimal number of hertz: 1e999\n"},
        {"", "zolmet ac: FREQ must be a plain decimal number of hertz: \n"},
        {"5x", "zolmet ac: FREQ must be a plain decimal number of hertz: 5x\n"},
        {"1k", "zolmet ac: FREQ must be a plain decimal number of hertz: 1k\n"},
        {"0x10", "zolmet ac: FREQ must be a plain decimal number of hertz: 0x10\n"},
        {"inf", "zolmet ac: FREQ must be a plain decimal number of hertz: inf\n"},
        {"nan", "zolmet ac: FREQ must be a plain decimal number of hertz: nan\n"},
        {"-50", "zolmet ac: FREQ must not be negative: -50\n"},
        // Blanks are refused before a number as after it, in every number
        // argument of the tool.
        {" 50", "zolmet ac: FREQ must be a plain decimal number of hertz:  50\n"},
        {"50 ", "zolmet ac: FREQ must be a plain decimal number of hertz: 50 \n"},
        {"\t5", "zolmet ac: FREQ must be a plain decimal number of hertz: \t5\n"},
    };
    for (const auto& [arg, message] : cases) {
        std::string dir = scratch_dir();
        file_write(dir + "/circuit.cir", file_read(divider));
        tool_run r = run_tool({"ac", "circuit.cir", "report.txt", arg}, dir);
        EXPECT_EQ(2, r.status) << arg;
        EXPECT_EQ(0u, r.err.rfind(message + "usage: zolmet ", 0)) << arg << ": " << r.err;
        EXPECT_FALSE(fs::exists(dir + "/report.txt")) << arg;
    }
}

// Every command takes --help; an option a command does not know is named
// before the usage line.
TEST(cli, command_help_and_unknown_options) {
    std::string dir = scratch_dir();
    tool_run help = run_tool({"ac", "--help"}, dir);
    EXPECT_EQ(0, help.status);
    EXPECT_EQ(0u, help.out.rfind("usage: zolmet ac CIRCUIT REPORT FREQ [--json FILE] [--svg PICTURE", 0)) << help.out;

    tool_run unknown = run_tool({"dc", divider, "report.txt", "--bogus"}, dir);
    EXPECT_EQ(2, unknown.status);
    EXPECT_EQ(0u, unknown.err.rfind("zolmet dc: unknown option --bogus\nusage: zolmet ", 0)) << unknown.err;
    EXPECT_FALSE(fs::exists(dir + "/report.txt"));
}

// The words of a text, one blank between each: a usage line as it reads,
// however it is broken.
std::string words_of(const std::string& text) {
    std::istringstream in(text);
    std::string word, words;
    while (in >> word) words += (words.empty() ? "" : " ") + word;
    return words;
}

// A line of the manual page as it reads: its font changes left out, its
// escaped dashes and blanks plain.
std::string troff_plain(std::string line) {
    for (const char* font : {"\\fB", "\\fI", "\\fR"})
        for (std::size_t at; (at = line.find(font)) != std::string::npos;) line.erase(at, 3);
    for (std::size_t at; (at = line.find("\\-")) != std::string::npos;) line.erase(at, 1);
    for (std::size_t at; (at = line.find("\\ ")) != std::string::npos;) line.erase(at, 1);
    return line;
}

// The usage of each command comes from one place: `zolmet COMMAND --help`
// begins with the usage line its usage errors print, every command of
// `zolmet --help` has one, and the manual page's synopsis says the same,
// command for command.
TEST(cli, usage_help_and_manual_page_say_the_same) {
    std::vector<std::string> names;
    std::istringstream help(run_tool({"--help"}).out);
    for (std::string line; std::getline(help, line);)
        if (line.rfind("  zolmet ", 0) == 0 && line.rfind("  zolmet -", 0) != 0 && line.find("COMMAND") == std::string::npos)
            names.push_back(line.substr(9, line.find(' ', 9) - 9));
    ASSERT_GE(names.size(), 8u);

    std::vector<std::string> synopsis;
    std::istringstream man(file_read(ZOLMET_TEST_DIR "/../man/zolmet.1"));
    bool in_synopsis = false;
    for (std::string line; std::getline(man, line);) {
        if (line.rfind(".SH", 0) == 0) in_synopsis = line == ".SH SYNOPSIS";
        else if (in_synopsis && line.rfind("\\fBzolmet ", 0) == 0) synopsis.push_back(troff_plain(line));
    }
    ASSERT_EQ(names.size() + 1, synopsis.size());
    EXPECT_EQ("zolmet --help | --version", synopsis.back());

    for (std::size_t k = 0; k < names.size(); k++) {
        SCOPED_TRACE(names[k]);
        tool_run shown = run_tool({names[k], "--help"});
        EXPECT_EQ(0, shown.status);
        std::string usage = shown.out.substr(0, shown.out.find("\n\n"));
        EXPECT_EQ("usage: " + synopsis[k], words_of(usage));
        // A usage error (no arguments at all, or too many for open and save)
        // ends in the same usage line, unbroken.
        tool_run wrong = run_tool({names[k], "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});
        if (wrong.status != 2) wrong = run_tool({names[k]});
        EXPECT_EQ(2, wrong.status);
        EXPECT_EQ("usage: " + synopsis[k] + "\n", wrong.err.substr(wrong.err.rfind("usage: ")));
        // --help among the arguments is the help, whatever they are.
        EXPECT_EQ(shown.out, run_tool({names[k], "x.cir", "--help", "--bogus"}).out);
    }
}

// Whether every word of part stands in whole, in the same order, in words.
bool in_order_within(const std::string& part, const std::string& whole) {
    std::istringstream in_part(part), in_whole(whole);
    std::string want, word;
    while (in_part >> want) {
        do
            if (!(in_whole >> word)) return false;
        while (word != want);
    }
    return true;
}

// Each command's heading in the manual page's list of commands is its
// synopsis with options left out, never one moved, renamed or made up: an
// option in the wrong place there (--lin before --probe) fails.
TEST(cli, manual_page_headings_follow_the_synopsis) {
    std::vector<std::string> synopsis;
    std::vector<std::string> headings;
    std::istringstream man(file_read(ZOLMET_TEST_DIR "/../man/zolmet.1"));
    std::string section, before;
    for (std::string line; std::getline(man, line); before = line) {
        if (line.rfind(".SH", 0) == 0) section = line;
        else if (section == ".SH SYNOPSIS" && line.rfind("\\fBzolmet ", 0) == 0) synopsis.push_back(troff_plain(line));
        else if (section == ".SH COMMANDS" && before == ".TP" && (line.rfind(".BR ", 0) == 0 || line.rfind(".BI ", 0) == 0)) {
            std::string text = troff_plain(line.substr(4));
            text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
            if (text.rfind("--", 0) != 0) headings.push_back("zolmet " + words_of(text));
        }
    }
    ASSERT_EQ(synopsis.size() - 1, headings.size());
    for (std::size_t k = 0; k < headings.size(); k++) {
        SCOPED_TRACE(headings[k]);
        const std::string name = headings[k].substr(0, headings[k].find(' ', 7));
        EXPECT_EQ(0u, synopsis[k].rfind(name + " ", 0)) << synopsis[k];
        EXPECT_TRUE(in_order_within(headings[k], synopsis[k])) << synopsis[k];
    }
}

TEST(cli, frequency_is_any_finite_decimal_number) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"50", "50"}, {"0.5", "0.5"}, {"1e3", "1000"}, {"1E6", "1E+06"}, {".5", "0.5"}, {"+2", "2"}};
    for (const auto& [arg, printed] : cases) {
        std::string dir = scratch_dir();
        tool_run r = run_tool({"ac", divider, "report.txt", arg}, dir);
        EXPECT_EQ(0, r.status) << arg;
        EXPECT_NE(std::string::npos, file_read(dir + "/report.txt").find("*** AC ANALYSIS, FREQ=" + printed + "\n"))
            << arg;
    }
}

// -0 is the frequency 0, not a frequency with a sign: the same report,
// messages and status as 0.
TEST(cli, minus_zero_is_zero) {
    std::string dir = scratch_dir();
    tool_run zero = run_tool({"ac", divider, "-", "0"}, dir), minus = run_tool({"ac", divider, "-", "-0"}, dir);
    EXPECT_NE(std::string::npos, zero.out.find("*** AC ANALYSIS, FREQ=0\n"));
    EXPECT_EQ(zero.out, minus.out);
    EXPECT_EQ(zero.err, minus.err);
    EXPECT_EQ(zero.status, minus.status);
}

// "-" is the tool's standard output as it stands: what the shell has
// written there already stays.
TEST(cli, dash_writes_the_report_to_stdout) {
    std::string dir = scratch_dir();
    tool_run dc = run_tool({"dc", divider, "-"}, dir);
    EXPECT_EQ(0, dc.status);
    EXPECT_EQ(analyze_file(divider).report, dc.out);
    EXPECT_EQ("WARNING: unknown element (ignored): X9\n", dc.err);

    std::string tool = std::string("'") + ZOLMET_CLI + "' ";  // both runs share the shell's stdout
    std::string command = "cd '" + dir + "' && { echo first; " + tool + "dc '" + divider + "' -; " + tool +
                          "ac '" + divider + "' - 50; } >both.txt 2>/dev/null";
    EXPECT_EQ(0, std::system(command.c_str()));
    EXPECT_EQ("first\n" + analyze_file(divider).report + analyze_file(divider, 50).report,
              file_read(dir + "/both.txt"));
    EXPECT_FALSE(fs::exists(dir + "/-"));
}

// The README's second example, worked by hand there: at f = 1/(2 pi R C)
// the capacitor's voltage is 10/(1 + j) = 5 - j5 V and the current 5 + j5 mA.
TEST(cli, rc_example_at_its_corner_frequency) {
    std::string dir = scratch_dir();
    tool_run r = run_tool({"ac", ZOLMET_EXAMPLES_DIR "/rc.cir", "-", "159.15494309189535"}, dir);
    EXPECT_EQ(0, r.status);
    for (const char* line : {
             "*** AC ANALYSIS, FREQ=159.155\n",
             "node  2: +5.000000e+00,-5.000000e+00  2,2\n",
             "bran  1: -5.000000e-03,-5.000000e-03  1,1 W1  2,1 C1  2,2 R1  1,2 E1  1,1\n",
             "loop  1,1 1,2 2,2 2,1 1,1: -E1-VR1-VC1=0  -E1=-10,-0 -VR1=5,5 -VC1=5,-5\n",
         })
        EXPECT_NE(std::string::npos, r.out.find(line)) << line;
}

// check: 0 nothing found, 1 something found, 2 usage; the diagnostics on
// standard output, the run's boxes not shown.
TEST(cli, check_exit_statuses_and_formats) {
    std::string dir = scratch_dir();
    file_write(dir + "/clean.cir", "E1 1,2 1,1 10\nR1 1,2 1,1 5\nG1 1,1\n");
    tool_run clean = run_tool({"check", "clean.cir"}, dir);
    EXPECT_EQ(0, clean.status);
    EXPECT_EQ("clean.cir: no problems found\n", clean.out);
    tool_run found = run_tool({"check", divider}, dir);
    EXPECT_EQ(1, found.status);
    EXPECT_EQ(divider + ":11:1: warning: unknown element X9: its kind letter X is none of G W R C L E V A (the line "
                        "is ignored)\n" + divider + ": 0 errors, 1 warning\n",
              found.out);
    EXPECT_EQ("", found.err);
    tool_run json = run_tool({"check", divider, "50", "--format", "json"}, dir);
    EXPECT_EQ(1, json.status);
    EXPECT_EQ(0u, json.out.rfind("[\n  {\n    \"file\": ", 0)) << json.out;
    EXPECT_EQ(1, run_tool({"check", "missing.cir"}, dir).status);
    tool_run directory = run_tool({"check", "."}, dir);  // opens, but cannot be read
    EXPECT_EQ(1, directory.status);
    EXPECT_EQ(".: error: cannot read the file\n.: 1 error, 0 warnings\n", directory.out);
    const std::vector<std::vector<std::string>> usage = {
        {"check"}, {"check", "clean.cir", "50", "extra"}, {"check", "clean.cir", "abc"},
        {"check", "clean.cir", "--format", "xml"}};
    for (const auto& args : usage) EXPECT_EQ(2, run_tool(args, dir).status) << args.back();
}

TEST(cli, spice_writes_the_netlist_to_stdout_or_a_file) {
    std::string dir = scratch_dir();
    tool_run out = run_tool({"spice", divider, "50"}, dir);
    EXPECT_EQ(0, out.status);
    EXPECT_NE(std::string::npos, out.out.find("\nR1 n2_2 n3_2 470\n")) << out.out;
    EXPECT_NE(std::string::npos, out.out.find("\n.ac lin 1 50 50\n")) << out.out;
    EXPECT_EQ(0, run_tool({"spice", divider, "-o", "divider.sp"}, dir).status);
    EXPECT_EQ(run_tool({"spice", divider}, dir).out, file_read(dir + "/divider.sp"));
    EXPECT_EQ(1, run_tool({"spice", "missing.cir"}, dir).status);
    EXPECT_EQ(1, run_tool({"spice", divider, "-o", "no_such_dir/x.sp"}, dir).status);
    EXPECT_EQ(2, run_tool({"spice"}, dir).status);
    EXPECT_EQ(2, run_tool({"spice", divider, "-o"}, dir).status);
}

// A value past the largest double is read as infinity, which no simulator
// reads: the netlist is refused with the element named, and nothing is
// written; the largest finite values are written as they are.
TEST(cli, spice_refuses_a_value_past_the_largest_double) {
    std::string dir = scratch_dir();
    struct refusal {
        std::string description, freq, err;
    };
    const refusal cases[] = {
        {"E1 1,2 1,1 1e400\nR1 1,2 1,1 1\nG1 1,1\n", "", "the value 1e400 of E1"},
        {"E1 1,2 1,1 1\nR1 1,2 1,1 1e999\nG1 1,1\n", "50", "the value 1e999 of R1"},
        {"E1 1,2 1,1 1.5e308,1.5e308\nR1 1,2 1,1 1\nG1 1,1\n", "50", "the value 1.5e308,1.5e308 of E1"},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.description);
        file_write(dir + "/big.cir", c.description);
        std::vector<std::string> arguments = {"spice", "big.cir", "-o", "big.sp"};
        if (!c.freq.empty()) arguments.push_back(c.freq);
        tool_run r = run_tool(arguments, dir);
        EXPECT_EQ(1, r.status);
        EXPECT_NE(std::string::npos,
                  r.err.find("zolmet spice: " + c.err + " is too large for a SPICE number: no netlist written\n"))
            << r.err;
        EXPECT_FALSE(fs::exists(dir + "/big.sp"));
    }
    file_write(dir + "/largest.cir", "E1 1,2 1,1 1.7976931348623157e308\nR1 1,2 1,1 1e308\nG1 1,1\n");
    tool_run largest = run_tool({"spice", "largest.cir"}, dir);
    EXPECT_EQ(0, largest.status);
    EXPECT_NE(std::string::npos, largest.out.find("\nVE1 n1_2 n1_1 DC 1.7976931348623157e+308\n")) << largest.out;
}

// --json FILE beside the report; - is standard output only when the report
// is not; a file that cannot be written is a problem.
TEST(cli, json_results_beside_the_report) {
    std::string dir = scratch_dir();
    tool_run both = run_tool({"dc", divider, "report.txt", "--json", "-"}, dir);
    EXPECT_EQ(0, both.status);
    EXPECT_EQ(analyze_file(divider).report, file_read(dir + "/report.txt"));
    EXPECT_EQ(0u, both.out.rfind("{\n  \"format\": \"zolmet-results\",", 0)) << both.out;
    EXPECT_EQ("WARNING: unknown element (ignored): X9\n", both.err);
    EXPECT_EQ(0, run_tool({"ac", divider, "-", "50", "--json", "r.json"}, dir).status);
    EXPECT_NE(std::string::npos, file_read(dir + "/r.json").find("\"analysis\": \"ac\""));
    EXPECT_EQ(1, run_tool({"dc", "missing.cir", "report.txt", "--json", "r.json"}, dir).status);
    EXPECT_NE(std::string::npos, file_read(dir + "/r.json").find("\"stage\": \"none\""));
    EXPECT_EQ(1, run_tool({"dc", divider, "report.txt", "--json", "no_such_dir/r.json"}, dir).status);
    // The line of each element as the reader counts it: a byte-order mark
    // and a line of two pieces change nothing.
    file_write(dir + "/marked.cir", "\xEF\xBB\xBFR1 1,2 1,1 4k7\nE1 1,2 1,1 10" + std::string(66, ' ') +
                                         "R2 1,2 1,1 5\nG1 1,1\n");
    nlohmann::json marked = nlohmann::json::parse(run_tool({"dc", "marked.cir", "report.txt", "--json", "-"}, dir).out);
    std::vector<int> lines;
    for (const auto& element : marked["circuit"]["elements"]) lines.push_back(element["line"]);
    EXPECT_EQ((std::vector<int>{1, 2, 2, 3}), lines);
    tool_run both_stdout = run_tool({"dc", divider, "-", "--json", "-"}, dir);
    EXPECT_EQ(2, both_stdout.status);
    EXPECT_EQ(0u, both_stdout.err.rfind("zolmet dc: --json -: standard output already takes the report\nusage: ", 0))
        << both_stdout.err;
    EXPECT_EQ(2, run_tool({"dc", divider, "report.txt", "--json"}, dir).status);
}

// Names that are not valid UTF-8 (here a noncharacter, found by fuzzing in
// the working's "as" texts) are shown in the JSON as everywhere else, so
// that the document is valid UTF-8 for every reader.
TEST(cli, json_names_are_valid_utf8_everywhere_in_the_document) {
    std::string dir = scratch_dir();
    file_write(dir + "/odd.cir", "E1 1,2 1,1 10\nR\xef\xbf\xbe 1,2 2,2 100\nR2 2,2 1,1 100\nG1 1,1\n");
    for (const char* freq : {"", "50"}) {
        SCOPED_TRACE(freq);
        std::vector<std::string> arguments = {*freq ? "ac" : "dc", "odd.cir", "/dev/null"};
        if (*freq) arguments.push_back(freq);
        arguments.insert(arguments.end(), {"--json", "-"});
        tool_run r = run_tool(arguments, dir);
        EXPECT_TRUE(zolmet::utf8_valid(r.out));
        EXPECT_EQ(std::string::npos, r.out.find("\xef\xbf\xbe"));
        EXPECT_NE(std::string::npos, r.out.find("\"as\": \"1/R\u03bf\u038f\u038e\"")) << r.out;
        EXPECT_NO_THROW(nlohmann::json::parse(r.out));
    }
}

// Every help text fits a terminal of 80 columns.
TEST(cli, help_lines_fit_80_columns) {
    const std::vector<std::vector<std::string>> helps = {
        {"--help"},         {"dc", "--help"},    {"ac", "--help"},   {"draw", "--help"}, {"check", "--help"},
        {"spice", "--help"}, {"sweep", "--help"}, {"explain", "--help"}, {"thevenin", "--help"},
        {"superpose", "--help"}, {"open", "--help"},
        {"save", "--help"}};
    for (const auto& args : helps) {
        tool_run help = run_tool(args);
        EXPECT_EQ(0, help.status) << args[0];
        std::istringstream lines(help.out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 80u) << args[0] << ": " << line;
    }
}

TEST(cli, help_and_version_exit_0_on_stdout) {
    std::string dir = scratch_dir();
    tool_run help = run_tool({"--help"}, dir);
    EXPECT_EQ(0, help.status);
    EXPECT_EQ("", help.err);
    EXPECT_NE(std::string::npos, help.out.find("zolmet dc CIRCUIT REPORT"));
    EXPECT_NE(std::string::npos, help.out.find("zolmet ac CIRCUIT REPORT FREQ"));
    EXPECT_NE(std::string::npos, help.out.find("zolmet check CIRCUIT [FREQ] "));
    EXPECT_NE(std::string::npos, help.out.find("zolmet spice CIRCUIT [FREQ] "));

    tool_run version = run_tool({"--version"}, dir);
    EXPECT_EQ(0, version.status);
    EXPECT_EQ("", version.err);
    EXPECT_EQ("zolmet (ZOLMET30) 3.0\n", version.out);
}

// A run that cannot solve one of its systems is a run that ended early.
TEST(cli, exit_status_tells_whether_a_system_could_be_solved) {
    EXPECT_EQ(0, run_tool({"dc", golden_dir + "solve_divider.cir", "-"}).status);
    EXPECT_EQ(1, run_tool({"dc", golden_dir + "solve_high_resistance.cir", "-"}).status);
    EXPECT_EQ(1, run_tool({"dc", golden_dir + "solve_wire_mesh.cir", "-"}).status);
    EXPECT_EQ(1, run_tool({"ac", golden_dir + "solve_capacitor_node.cir", "-", "0"}).status);
    EXPECT_EQ(0, run_tool({"ac", golden_dir + "solve_wire_mesh.cir", "-", "50"}).status);
}

}  // namespace
