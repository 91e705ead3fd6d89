// The command-line tool, run as its own process: exit statuses, the usage
// message, the frequency argument, and the report on standard output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sys/wait.h>

#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using namespace zolmet_test;

const std::string divider = ZOLMET_TEST_DIR "/golden/reader_divider.cir";

TEST(cli, complete_report_exits_0_with_the_boxes_on_stderr) {
    std::string dir = scratch_dir();
    cli_run dc = cli(dir, "dc '" + divider + "' dc.txt");
    EXPECT_EQ(0, dc.status);
    EXPECT_EQ("", dc.out);
    EXPECT_EQ("WARNING: unknown element (ignored): X9\n", dc.err);
    EXPECT_EQ(analyze_file(divider).report, file_read(dir + "/dc.txt"));

    cli_run ac = cli(dir, "ac '" + divider + "' ac.txt 50");
    EXPECT_EQ(0, ac.status);
    EXPECT_EQ(analyze_file(divider, 50).report, file_read(dir + "/ac.txt"));
}

TEST(cli, run_that_ends_early_exits_1) {
    std::string dir = scratch_dir();
    cli_run missing = cli(dir, "dc missing.cir report.txt");
    EXPECT_EQ(1, missing.status);
    EXPECT_EQ("ERROR: cannot open input file\n", missing.err);
    EXPECT_EQ("", file_read(dir + "/report.txt"));

    EXPECT_EQ(1, cli(dir, "ac '" + divider + "' no_such_dir/report.txt 50").status);
    cli_run shorted = cli(dir, "dc '" ZOLMET_TEST_DIR "/golden/reader_ties.cir' report.txt");
    EXPECT_EQ(1, shorted.status);
    EXPECT_EQ(file_read(ZOLMET_TEST_DIR "/golden/reader_ties.dc.out"), file_read(dir + "/report.txt"));
}

// Each case fails before any run (no report file appears) with a usage
// message of one line.
TEST(cli, usage_errors_exit_2_with_the_usage_line_on_stderr) {
    const std::vector<std::string> cases = {
        "",
        "run circuit.cir report.txt",
        "DC circuit.cir report.txt",
        "dc circuit.cir",
        "dc circuit.cir report.txt extra",
        "ac circuit.cir report.txt",
        "ac circuit.cir report.txt 50 extra",
        "--help extra",
        "--verbose",
    };
    for (const std::string& args : cases) {
        std::string dir = scratch_dir();
        file_write(dir + "/circuit.cir", file_read(divider));
        cli_run r = cli(dir, args);
        EXPECT_EQ(2, r.status) << args;
        EXPECT_EQ(0u, r.err.rfind("usage: zolmet ", 0)) << args << ": " << r.err;
        EXPECT_EQ(r.err.size() - 1, r.err.find('\n')) << args << ": one line";
        EXPECT_NE(std::string::npos, r.err.find("zolmet dc CIRCUIT REPORT")) << args;
        EXPECT_NE(std::string::npos, r.err.find("zolmet ac CIRCUIT REPORT FREQ")) << args;
        EXPECT_EQ("", r.out) << args;
        EXPECT_FALSE(fs::exists(dir + "/report.txt")) << args;
    }
}

// A FREQ that is no frequency is named before the usage line.
TEST(cli, bad_frequency_is_named_before_the_usage_line) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc", "zolmet: FREQ must be a plain decimal number of hertz: abc\n"},
        {"1e400", "zolmet: FREQ must be a plain decimal number of hertz: 1e400\n"},
        {"''", "zolmet: FREQ must be a plain decimal number of hertz: \n"},
        {"5x", "zolmet: FREQ must be a plain decimal number of hertz: 5x\n"},
        {"1k", "zolmet: FREQ must be a plain decimal number of hertz: 1k\n"},
        {"0x10", "zolmet: FREQ must be a plain decimal number of hertz: 0x10\n"},
        {"inf", "zolmet: FREQ must be a plain decimal number of hertz: inf\n"},
        {"nan", "zolmet: FREQ must be a plain decimal number of hertz: nan\n"},
        {"-50", "zolmet: FREQ must not be negative: -50\n"},
    };
    for (const auto& [arg, message] : cases) {
        std::string dir = scratch_dir();
        file_write(dir + "/circuit.cir", file_read(divider));
        cli_run r = cli(dir, "ac circuit.cir report.txt " + arg);
        EXPECT_EQ(2, r.status) << arg;
        EXPECT_EQ(0u, r.err.rfind(message + "usage: zolmet ", 0)) << arg << ": " << r.err;
        EXPECT_FALSE(fs::exists(dir + "/report.txt")) << arg;
    }
}

// Every command takes --help; an option a command does not know is named
// before the usage line.
TEST(cli, command_help_and_unknown_options) {
    std::string dir = scratch_dir();
    cli_run help = cli(dir, "ac --help");
    EXPECT_EQ(0, help.status);
    EXPECT_EQ(0u, help.out.rfind("usage: zolmet ac CIRCUIT REPORT FREQ\n", 0)) << help.out;

    cli_run unknown = cli(dir, "dc '" + divider + "' report.txt --bogus");
    EXPECT_EQ(2, unknown.status);
    EXPECT_EQ(0u, unknown.err.rfind("zolmet dc: unknown option --bogus\nusage: zolmet ", 0)) << unknown.err;
    EXPECT_FALSE(fs::exists(dir + "/report.txt"));
}

TEST(cli, frequency_is_any_finite_decimal_number) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"50", "50"}, {"0.5", "0.5"}, {"1e3", "1000"}, {"1E6", "1E+06"}, {".5", "0.5"}, {"+2", "2"}};
    for (const auto& [arg, printed] : cases) {
        std::string dir = scratch_dir();
        cli_run r = cli(dir, "ac '" + divider + "' report.txt " + arg);
        EXPECT_EQ(0, r.status) << arg;
        EXPECT_NE(std::string::npos, file_read(dir + "/report.txt").find("*** AC ANALYSIS, FREQ=" + printed + "\n"))
            << arg;
    }
}

// "-" is the tool's standard output as it stands: what the shell has
// written there already stays.
TEST(cli, dash_writes_the_report_to_stdout) {
    std::string dir = scratch_dir();
    cli_run dc = cli(dir, "dc '" + divider + "' -");
    EXPECT_EQ(0, dc.status);
    EXPECT_EQ(analyze_file(divider).report, dc.out);
    EXPECT_EQ("WARNING: unknown element (ignored): X9\n", dc.err);

    std::string tool = std::string("'") + ZOLMET_CLI + "' ";
    std::string command = "cd '" + dir + "' && { echo first; " + tool + "dc '" + divider + "' -; " + tool +
                          "ac '" + divider + "' - 50; } >both.txt 2>/dev/null";
    EXPECT_EQ(0, std::system(command.c_str()));
    EXPECT_EQ("first\n" + analyze_file(divider).report + analyze_file(divider, 50).report,
              file_read(dir + "/both.txt"));
    EXPECT_FALSE(fs::exists(dir + "/-"));
}

TEST(cli, help_and_version_exit_0_on_stdout) {
    std::string dir = scratch_dir();
    cli_run help = cli(dir, "--help");
    EXPECT_EQ(0, help.status);
    EXPECT_EQ("", help.err);
    EXPECT_NE(std::string::npos, help.out.find("zolmet dc CIRCUIT REPORT"));
    EXPECT_NE(std::string::npos, help.out.find("zolmet ac CIRCUIT REPORT FREQ"));

    cli_run version = cli(dir, "--version");
    EXPECT_EQ(0, version.status);
    EXPECT_EQ("", version.err);
    EXPECT_EQ("zolmet (ZOLMET30) 3.0\n", version.out);
}

}  // namespace
