// The command-line tool, run as its own process: exit statuses, the usage
// message, the frequency argument, and the report on standard output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
// message of one line.
TEST(cli, usage_errors_exit_2_with_the_usage_line_on_stderr) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"run", "circuit.cir", "report.txt"},
        {"DC", "circuit.cir", "report.txt"},
        {"dc", "circuit.cir"},
        {"dc", "circuit.cir", "report.txt", "extra"},
        {"ac", "circuit.cir", "report.txt"},
        {"ac", "circuit.cir", "report.txt", "50", "extra"},
        {"ac", "circuit.cir", "report.txt", "abc"},
        {"ac", "circuit.cir", "report.txt", "1e400"},
        {"ac", "circuit.cir", "report.txt", "1e999"},
        {"ac", "circuit.cir", "report.txt", ""},
        {"ac", "circuit.cir", "report.txt", "5x"},
        {"ac", "circuit.cir", "report.txt", "0x10"},
        {"ac", "circuit.cir", "report.txt", "inf"},
        {"ac", "circuit.cir", "report.txt", "nan"},
        {"--help", "extra"},
        {"--verbose"},
    };
    for (const std::vector<std::string>& case_args : cases) {
        std::string dir = scratch_dir();
        file_write(dir + "/circuit.cir", file_read(divider));
        tool_run r = run_tool(case_args, dir);
        std::string args;
        for (const std::string& a : case_args) args += " '" + a + "'";
        EXPECT_EQ(2, r.status) << args;
        EXPECT_EQ(0u, r.err.rfind("usage: zolmet ", 0)) << args << ": " << r.err;
        EXPECT_EQ(r.err.size() - 1, r.err.find('\n')) << args << ": one line";
        EXPECT_NE(std::string::npos, r.err.find("zolmet dc CIRCUIT REPORT")) << args;
        EXPECT_NE(std::string::npos, r.err.find("zolmet ac CIRCUIT REPORT FREQ")) << args;
        EXPECT_EQ("", r.out) << args;
        EXPECT_FALSE(fs::exists(dir + "/report.txt")) << args;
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

TEST(cli, help_and_version_exit_0_on_stdout) {
    std::string dir = scratch_dir();
    tool_run help = run_tool({"--help"}, dir);
    EXPECT_EQ(0, help.status);
    EXPECT_EQ("", help.err);
    EXPECT_NE(std::string::npos, help.out.find("zolmet dc CIRCUIT REPORT"));
    EXPECT_NE(std::string::npos, help.out.find("zolmet ac CIRCUIT REPORT FREQ"));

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
