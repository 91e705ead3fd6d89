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

struct cli_run {
    int status;
    std::string out;
    std::string err;
};

// Runs the tool with args (already quoted for the shell) in a scratch
// directory, which is the working directory of the run.
cli_run cli(const std::string& dir, const std::string& args) {
    std::string command = "cd '" + dir + "' && '" + ZOLMET_CLI + "' " + args + " >stdout.txt 2>stderr.txt";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << args;
    return {WEXITSTATUS(status), file_read(dir + "/stdout.txt"), file_read(dir + "/stderr.txt")};
}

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
        "ac circuit.cir report.txt abc",
        "ac circuit.cir report.txt 1e400",
        "ac circuit.cir report.txt ''",
        "ac circuit.cir report.txt 5x",
        "ac circuit.cir report.txt 0x10",
        "ac circuit.cir report.txt inf",
        "ac circuit.cir report.txt nan",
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

// Every command takes --help; an option a command does not know is named
// before the usage line.
TEST(cli, command_help_and_unknown_options) {
    std::string dir = scratch_dir();
    cli_run help = cli(dir, "ac --help");
    EXPECT_EQ(0, help.status);
    EXPECT_EQ(0u, help.out.rfind("usage: zolmet ac CIRCUIT REPORT FREQ [--json FILE]\n", 0)) << help.out;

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

// check: 0 nothing found, 1 something found, 2 usage; the diagnostics on
// standard output, the run's boxes not shown.
TEST(cli, check_exit_statuses_and_formats) {
    std::string dir = scratch_dir();
    file_write(dir + "/clean.cir", "E1 1,2 1,1 10\nR1 1,2 1,1 5\nG1 1,1\n");
    cli_run clean = cli(dir, "check clean.cir");
    EXPECT_EQ(0, clean.status);
    EXPECT_EQ("clean.cir: no problems found\n", clean.out);
    cli_run found = cli(dir, "check '" + divider + "'");
    EXPECT_EQ(1, found.status);
    EXPECT_EQ(divider + ":11:1: warning: unknown element X9: its kind letter X is none of G W R C L E V A (the line "
                        "is ignored)\n" + divider + ": 0 errors, 1 warning\n",
              found.out);
    EXPECT_EQ("", found.err);
    cli_run json = cli(dir, "check '" + divider + "' 50 --format json");
    EXPECT_EQ(1, json.status);
    EXPECT_EQ(0u, json.out.rfind("[\n  {\n    \"file\": ", 0)) << json.out;
    EXPECT_EQ(1, cli(dir, "check missing.cir").status);
    for (const char* args : {"check", "check clean.cir 50 extra", "check clean.cir abc", "check clean.cir --format xml"})
        EXPECT_EQ(2, cli(dir, args).status) << args;
}

TEST(cli, spice_writes_the_netlist_to_stdout_or_a_file) {
    std::string dir = scratch_dir();
    cli_run out = cli(dir, "spice '" + divider + "' 50");
    EXPECT_EQ(0, out.status);
    EXPECT_NE(std::string::npos, out.out.find("\nR1 n2_2 n3_2 470\n")) << out.out;
    EXPECT_NE(std::string::npos, out.out.find("\n.ac lin 1 50 50\n")) << out.out;
    EXPECT_EQ(0, cli(dir, "spice '" + divider + "' -o divider.sp").status);
    EXPECT_EQ(cli(dir, "spice '" + divider + "'").out, file_read(dir + "/divider.sp"));
    EXPECT_EQ(1, cli(dir, "spice missing.cir").status);
    EXPECT_EQ(1, cli(dir, "spice '" + divider + "' -o no_such_dir/x.sp").status);
    EXPECT_EQ(2, cli(dir, "spice").status);
    EXPECT_EQ(2, cli(dir, "spice '" + divider + "' -o").status);
}

// --json FILE beside the report; - is standard output only when the report
// is not; a file that cannot be written is a problem.
TEST(cli, json_results_beside_the_report) {
    std::string dir = scratch_dir();
    cli_run both = cli(dir, "dc '" + divider + "' report.txt --json -");
    EXPECT_EQ(0, both.status);
    EXPECT_EQ(analyze_file(divider).report, file_read(dir + "/report.txt"));
    EXPECT_EQ(0u, both.out.rfind("{\n  \"format\": \"zolmet-results\",", 0)) << both.out;
    EXPECT_EQ("WARNING: unknown element (ignored): X9\n", both.err);
    EXPECT_EQ(0, cli(dir, "ac '" + divider + "' - 50 --json r.json").status);
    EXPECT_NE(std::string::npos, file_read(dir + "/r.json").find("\"analysis\": \"ac\""));
    EXPECT_EQ(1, cli(dir, "dc missing.cir report.txt --json r.json").status);
    EXPECT_NE(std::string::npos, file_read(dir + "/r.json").find("\"stage\": \"none\""));
    EXPECT_EQ(1, cli(dir, "dc '" + divider + "' report.txt --json no_such_dir/r.json").status);
    EXPECT_EQ(2, cli(dir, "dc '" + divider + "' - --json -").status);
    EXPECT_EQ(2, cli(dir, "dc '" + divider + "' report.txt --json").status);
}

TEST(cli, help_and_version_exit_0_on_stdout) {
    std::string dir = scratch_dir();
    cli_run help = cli(dir, "--help");
    EXPECT_EQ(0, help.status);
    EXPECT_EQ("", help.err);
    EXPECT_NE(std::string::npos, help.out.find("zolmet dc CIRCUIT REPORT"));
    EXPECT_NE(std::string::npos, help.out.find("zolmet ac CIRCUIT REPORT FREQ"));
    EXPECT_NE(std::string::npos, help.out.find("zolmet check CIRCUIT [FREQ] [--format text|json]"));
    EXPECT_NE(std::string::npos, help.out.find("zolmet spice CIRCUIT [FREQ] [-o OUT]"));

    cli_run version = cli(dir, "--version");
    EXPECT_EQ(0, version.status);
    EXPECT_EQ("", version.err);
    EXPECT_EQ("zolmet (ZOLMET30) 3.0\n", version.out);
}

}  // namespace
