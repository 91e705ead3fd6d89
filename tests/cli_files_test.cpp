// The tool and what it writes to: a report or standard output that cannot
// be written (a full device, a closed stream, a broken pipe), closed
// standard descriptors, a REPORT that is an existing description (swapped
// arguments) and standard output that is the description itself.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support.h"

namespace {

using namespace zolmet_test;

const std::string tool = ZOLMET_CLI;
const std::string cannot_write = "ERROR: cannot write output file; the report is incomplete\n";
const std::string cannot_write_stdout = "zolmet: cannot write to standard output\n";
const std::string x9 = "WARNING: unknown element (ignored): X9\n";

struct shell_run {
    int status;  // -1 when the shell did not exit
    std::string err;
};

// Runs script with /bin/sh in dir, where $Z is the tool and $D the
// divider; its standard error goes to a file that is returned.
shell_run shell(const std::string& dir, const std::string& script) {
    std::string command = "cd '" + dir + "' && Z='" + tool + "' D='" + divider + "' && { " + script +
                          "; } 2>'" + dir + "/stderr.txt'";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, file_read(dir + "/stderr.txt")};
}

struct write_case {
    const char* what;
    const char* script;
    std::string err;  // the whole of standard error
};

TEST(cli_files, every_write_that_fails_ends_with_a_message_and_exit_1) {
    const std::string dialog_prompt = "Διάβασμα απ'το δίσκο\n*.cir\n";
    const std::string scratch = "cannot write a scratch file in /proc: No such file or directory\n";
    const write_case cases[] = {
        {"a report file on a full device", "\"$Z\" dc \"$D\" /dev/full", x9 + cannot_write},
        {"the report on a full standard output", "\"$Z\" ac \"$D\" - 50 >/dev/full", x9 + cannot_write},
        {"the report on a closed standard output", "\"$Z\" dc \"$D\" - >&-", x9 + cannot_write},
        {"--help on a full standard output", "\"$Z\" --help >/dev/full", cannot_write_stdout},
        {"--version on a closed standard output", "\"$Z\" --version >&-", cannot_write_stdout},
        {"a command's --help on a full standard output", "\"$Z\" ac --help >/dev/full", cannot_write_stdout},
        {"the check's findings on a full standard output", "sed /X9/d \"$D\" >ok.cir && \"$Z\" check ok.cir >/dev/full",
         cannot_write_stdout},
        {"the check's JSON on a closed standard output",
         "sed /X9/d \"$D\" >ok.cir && \"$Z\" check ok.cir --format json >&-", cannot_write_stdout},
        {"a confirmed dialog's command on a full standard output", "echo /tmp/amp | \"$Z\" open >/dev/full",
         dialog_prompt + cannot_write_stdout},
        {"a confirmed dialog's command on a closed standard output", "echo /tmp/amp | \"$Z\" open >&-",
         dialog_prompt + cannot_write_stdout},
        // Standard output that fails is said in the same words by every
        // command that writes there; a file, by its name.
        {"the netlist on a full standard output", "sed /X9/d \"$D\" >ok.cir && \"$Z\" spice ok.cir >/dev/full",
         cannot_write_stdout},
        {"the working on a full standard output", "sed /X9/d \"$D\" >ok.cir && \"$Z\" explain ok.cir >/dev/full",
         cannot_write_stdout},
        {"the equivalents on a full standard output",
         "sed /X9/d \"$D\" >ok.cir && \"$Z\" thevenin ok.cir 3,2 3,1 --json >/dev/full", cannot_write_stdout},
        {"the JSON results on a full standard output",
         "sed /X9/d \"$D\" >ok.cir && \"$Z\" dc ok.cir r.txt --json - >/dev/full", cannot_write_stdout},
        {"the picture on a full standard output", "sed /X9/d \"$D\" >ok.cir && \"$Z\" draw ok.cir - >/dev/full",
         cannot_write_stdout},
        {"the sweep's table on a full standard output",
         "sed /X9/d \"$D\" >ok.cir && \"$Z\" sweep ok.cir 10 100 3 --probe 'v(3,2)' >/dev/full", cannot_write_stdout},
        {"the netlist on a full device", "sed /X9/d \"$D\" >ok.cir && \"$Z\" spice ok.cir -o /dev/full",
         "zolmet spice: cannot write /dev/full\n"},
        {"the JSON results on a full device", "sed /X9/d \"$D\" >ok.cir && \"$Z\" ac ok.cir r.txt 50 --json /dev/full",
         "zolmet ac: cannot write /dev/full\n"},
        // The scratch report of a run that writes no report is the tool's
        // own file: its failure is said as such, and nothing runs.
        {"check without a scratch file", "TMPDIR=/proc \"$Z\" check \"$D\"", "zolmet check: " + scratch},
        {"spice without a scratch file", "TMPDIR=/proc \"$Z\" spice \"$D\" 50 -o net.sp; s=$?; test ! -e net.sp && exit $s",
         "zolmet spice: " + scratch},
        {"explain without a scratch file", "TMPDIR=/proc \"$Z\" explain \"$D\" >out.txt; s=$?; test ! -s out.txt && exit $s",
         "zolmet explain: " + scratch},
        {"thevenin without a scratch file",
         "TMPDIR=/proc \"$Z\" thevenin \"$D\" 3,2 3,1 >out.txt; s=$?; test ! -s out.txt && exit $s",
         "zolmet thevenin: " + scratch},
        {"superpose without a scratch file", "TMPDIR=/proc \"$Z\" superpose \"$D\" -o out.txt; s=$?; test ! -e out.txt && exit $s",
         "zolmet superpose: " + scratch},
        // Not a circuit the draws could not make sound: no draw is checked.
        {"exercise without a scratch file", "TMPDIR=/proc \"$Z\" exercise -o set --count 1", "zolmet exercise: " + scratch},
    };
    for (const write_case& c : cases) {
        SCOPED_TRACE(c.what);
        shell_run r = shell(scratch_dir(), c.script);
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(c.err, r.err);
    }
    // The PDF is written by the tool's helper program, in the same words.
    if (std::filesystem::exists(std::filesystem::path(ZOLMET_CLI).parent_path() / "zolmet-pdf")) {
        shell_run r = shell(scratch_dir(), "sed /X9/d \"$D\" >ok.cir && \"$Z\" draw ok.cir - --format pdf >/dev/full");
        EXPECT_EQ(1, r.status);
        EXPECT_EQ(cannot_write_stdout, r.err);
    }
}

// The reader of the tool's standard output has gone, and the tool ignores
// SIGPIPE (as a shell with trap '' PIPE leaves it): every write fails with
// EPIPE instead of ending the process.
TEST(cli_files, a_broken_pipe_ends_the_run_with_a_message_and_exit_1) {
    std::string dir = scratch_dir();
    int pipe_ends[2];
    ASSERT_EQ(0, pipe(pipe_ends));
    close(pipe_ends[0]);
    pid_t child = fork();
    if (child == 0) {
        signal(SIGPIPE, SIG_IGN);
        int err = open((dir + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err < 0 || dup2(pipe_ends[1], 1) < 0 || dup2(err, 2) < 0) _exit(127);
        execl(tool.c_str(), tool.c_str(), "dc", divider.c_str(), "-", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe_ends[1]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    EXPECT_EQ(x9 + cannot_write, file_read(dir + "/stderr.txt"));
}

// With standard output and error closed, the description and the report
// would take descriptors 1 and 2, and the warnings would land in the report.
TEST(cli_files, closed_standard_descriptors_never_receive_a_file) {
    const std::string report = analyze_file(divider).report;
    for (const char* closing : {">&- 2>&-", "<&- >&- 2>&-"}) {
        SCOPED_TRACE(closing);
        std::string dir = scratch_dir();
        shell_run r = shell(dir, std::string("\"$Z\" dc \"$D\" report.txt ") + closing);
        EXPECT_EQ(0, r.status);
        EXPECT_EQ(report, file_read(dir + "/report.txt"));
    }
}

struct path_case {
    const char* what;
    const char* script;
    int status;
    std::string err;
    bool mine_kept;  // mine.cir (a copy of the divider) is unchanged
};

// A report or any other output of the tool (a picture, the JSON results, a
// netlist, the check's findings) that would overwrite the description, and
// two outputs of a run in one file, are refused before anything runs;
// report.txt is never written.
TEST(cli_files, an_output_that_would_overwrite_a_description_is_refused) {
    const std::string swapped =
        " ends in .cir and exists: not overwritten (give --force to overwrite it)\n";
    // The command's own usage line, as its usage errors end.
    auto usage = [](const char* command) {
        std::string err = run_tool({command}).err;
        return err.substr(err.find("usage: "));
    };
    auto is_it = [&](const char* command) { return " is the circuit description mine.cir\n" + usage(command); };
    const std::string need = "zolmet dc: the report, the JSON results and the picture need a file each\n" + usage("dc");
    const std::string sweep_usage = usage("sweep");
    const path_case cases[] = {
        {"swapped arguments", "\"$Z\" dc report.txt mine.cir", 2, "zolmet dc: REPORT mine.cir" + swapped, true},
        {"swapped arguments, AC, upper case", "cp mine.cir MINE.CIR && \"$Z\" ac report.txt MINE.CIR 50", 2,
         "zolmet ac: REPORT MINE.CIR" + swapped, true},
        {"swapped arguments through a path", "\"$Z\" dc report.txt ./mine.cir", 2,
         "zolmet dc: REPORT ./mine.cir" + swapped, true},
        {"--force overwrites it", "\"$Z\" dc \"$D\" mine.cir --force", 0, x9, false},
        {"a new .cir report is no description", "\"$Z\" dc \"$D\" new.cir", 0, x9, true},
        {"standard output appended to the description", "\"$Z\" dc mine.cir - >>mine.cir", 1,
         "ERROR: the report file is the input file\n", true},
        {"standard output through a link to the description",
         "ln -s mine.cir link.txt && \"$Z\" dc mine.cir - >>link.txt", 1,
         "ERROR: the report file is the input file\n", true},
        {"draw's PICTURE", "\"$Z\" draw mine.cir mine.cir", 2, "zolmet draw: mine.cir" + is_it("draw"), true},
        {"draw's PICTURE on standard output", "\"$Z\" draw mine.cir - >>mine.cir", 2,
         "zolmet draw: standard output" + is_it("draw"), true},
        {"a run's --svg through a path", "\"$Z\" dc mine.cir report.txt --svg ./mine.cir", 2,
         "zolmet dc: ./mine.cir" + is_it("dc"), true},
        {"a run's --json through a link", "ln -s mine.cir link.json && \"$Z\" ac mine.cir report.txt 50 --json link.json",
         2, "zolmet ac: link.json" + is_it("ac"), true},
        {"spice -o", "\"$Z\" spice mine.cir -o mine.cir", 2, "zolmet spice: mine.cir" + is_it("spice"), true},
        {"check's findings on standard output", "\"$Z\" check mine.cir >>mine.cir", 2,
         "zolmet check: standard output" + is_it("check"), true},
        // The last output written would replace the others.
        {"the report and the JSON in one file", "\"$Z\" dc mine.cir report.txt --json report.txt", 2, need, true},
        {"the report and the picture in one file", "\"$Z\" dc mine.cir report.txt --svg ./report.txt", 2, need, true},
        {"the JSON and the picture in one file",
         "touch out.txt && ln -s out.txt link.txt && \"$Z\" dc mine.cir report.txt --json out.txt --svg link.txt", 2,
         need, true},
        {"/dev/null takes every output", "\"$Z\" dc mine.cir /dev/null --json /dev/null --svg /dev/null", 0, x9, true},
        // Standard output is an output like the others, by any of its names.
        {"the report on standard output, the JSON in the file it goes to",
         "\"$Z\" dc mine.cir - --json out.txt >out.txt", 2, need, true},
        {"the JSON as /dev/stdout", "\"$Z\" dc mine.cir out.txt --json /dev/stdout >out.txt", 2, need, true},
        {"the picture as /proc/self/fd/1", "\"$Z\" dc mine.cir out.txt --svg /proc/self/fd/1 >out.txt", 2, need, true},
        {"the JSON and the picture through one pipe", "(\"$Z\" dc mine.cir out.txt --json - --svg /dev/stdout; echo $? >st) | cat; exit $(cat st)", 2,
         need, true},
        {"the sweep's table on standard output, its plot in the file it goes to",
         "\"$Z\" sweep mine.cir 10 1e5 5 --probe 'v(3,2)' --csv - --svg p.svg >p.svg", 2,
         "zolmet sweep: the table and the plot need two files\n" + sweep_usage, true},
        {"draw's PICTURE through standard output", "\"$Z\" draw mine.cir /dev/stdout >>mine.cir", 2,
         "zolmet draw: /dev/stdout" + is_it("draw"), true},
        {"spice's netlist through standard output", "\"$Z\" spice mine.cir -o /dev/stdout >>mine.cir", 2,
         "zolmet spice: /dev/stdout" + is_it("spice"), true},
        {"the sweep's plot is the description", "\"$Z\" sweep mine.cir 10 1e5 5 --probe 'v(3,2)' --svg mine.cir", 2,
         "zolmet sweep: mine.cir is the circuit description mine.cir\n" + sweep_usage, true},
        // Every output that ends in .cir and exists is most likely a
        // description given in the wrong place.
        {"draw's arguments swapped", "\"$Z\" draw p.svg mine.cir", 2, "zolmet draw: PICTURE mine.cir" + swapped, true},
        {"draw's arguments swapped, PICTURE missing too", "\"$Z\" draw nothing.svg mine.cir", 2,
         "zolmet draw: PICTURE mine.cir" + swapped, true},
        {"draw --force", "\"$Z\" draw \"$D\" mine.cir --force", 0, x9, false},
        {"a run's --json", "\"$Z\" dc \"$D\" - --json mine.cir >/dev/null", 2, "zolmet dc: --json mine.cir" + swapped,
         true},
        {"a run's --svg", "\"$Z\" ac \"$D\" - 50 --svg mine.cir >/dev/null", 2, "zolmet ac: --svg mine.cir" + swapped,
         true},
        {"a run's --tikz", "\"$Z\" dc \"$D\" r.txt --tikz mine.cir", 2, "zolmet dc: --tikz mine.cir" + swapped, true},
        {"a run's --pdf, upper case", "cp mine.cir MINE.CIR && \"$Z\" dc \"$D\" r.txt --pdf MINE.CIR", 2,
         "zolmet dc: --pdf MINE.CIR" + swapped, true},
        {"the circuitikz picture and the PDF in one file", "\"$Z\" dc mine.cir r.txt --tikz p --pdf ./p", 2, need, true},
        {"the picture is the description through --tikz", "\"$Z\" dc mine.cir r.txt --tikz ./mine.cir", 2,
         "zolmet dc: ./mine.cir" + is_it("dc"), true},
        {"spice -o", "\"$Z\" spice \"$D\" -o mine.cir", 2, "zolmet spice: -o mine.cir" + swapped, true},
        {"spice -o --force", "\"$Z\" spice \"$D\" -o mine.cir --force", 0, x9, false},
        {"the sweep's --csv", "\"$Z\" sweep \"$D\" 10 1e5 5 --probe 'v(3,2)' --csv mine.cir", 2,
         "zolmet sweep: --csv mine.cir" + swapped, true},
        {"the sweep's --svg", "\"$Z\" sweep \"$D\" 10 1e5 5 --probe 'v(3,2)' --svg mine.cir", 2,
         "zolmet sweep: --svg mine.cir" + swapped, true},
    };
    for (const path_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = scratch_dir();
        file_write(dir + "/mine.cir", file_read(divider));
        shell_run r = shell(dir, c.script);
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(c.err, r.err);
        EXPECT_EQ(c.mine_kept, file_read(dir + "/mine.cir") == file_read(divider));
        EXPECT_FALSE(std::filesystem::exists(dir + "/report.txt"));
    }
}

// An output that cannot be created stops the command before any other
// output is opened: the files already there keep what they had, and none
// is left behind.
TEST(cli_files, an_output_that_cannot_be_opened_leaves_the_others_as_they_were) {
    const std::string kept = "kept\n";
    const path_case cases[] = {
        {"the sweep's plot", "\"$Z\" sweep \"$D\" 10 1e5 5 --probe 'v(3,2)' --csv old.txt --svg no/p.svg", 1,
         x9 + "zolmet sweep: cannot write no/p.svg\n", true},
        {"the sweep's table", "\"$Z\" sweep \"$D\" 10 1e5 5 --probe 'v(3,2)' --csv no/t.csv --svg old.txt", 1,
         x9 + "zolmet sweep: cannot write no/t.csv\n", true},
        {"a run's picture", "\"$Z\" dc \"$D\" old.txt --json new.json --svg no/p.svg", 1,
         "zolmet dc: cannot write the picture no/p.svg\n", true},
        {"a run's JSON", "\"$Z\" ac \"$D\" old.txt 50 --json no/r.json --svg new.svg", 1,
         "zolmet ac: cannot write no/r.json\n", true},
    };
    for (const path_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = scratch_dir();
        file_write(dir + "/old.txt", kept);
        shell_run r = shell(dir, c.script);
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(c.err, r.err);
        EXPECT_EQ(kept, file_read(dir + "/old.txt"));
        EXPECT_FALSE(std::filesystem::exists(dir + "/new.json"));
        EXPECT_FALSE(std::filesystem::exists(dir + "/new.svg"));
    }
}

// Standard output that is a file already holding text (appended with >>, or
// shared by a group of commands) gets the command's output after that
// text: the file is never emptied first.
TEST(cli_files, standard_output_in_a_file_keeps_what_it_held) {
    const char* commands[] = {
        "\"$Z\" dc \"$D\" -",
        "\"$Z\" check \"$D\"",
        "\"$Z\" spice \"$D\" 50",
        "\"$Z\" draw \"$D\" -",
        "\"$Z\" sweep \"$D\" 10 1e5 5 --probe 'v(3,2)' --csv -",
        "\"$Z\" explain \"$D\"",
        "\"$Z\" thevenin \"$D\" 3,2 3,1 --json",
        "\"$Z\" superpose \"$D\" 50",
    };
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        std::string dir = scratch_dir();
        shell(dir, std::string(command) + " >alone.txt");
        std::string alone = file_read(dir + "/alone.txt");
        EXPECT_FALSE(alone.empty());
        file_write(dir + "/appended.txt", "before\n");
        shell(dir, std::string(command) + " >>appended.txt");
        EXPECT_EQ("before\n" + alone, file_read(dir + "/appended.txt"));
        shell(dir, std::string("{ echo before; ") + command + "; echo after; } >grouped.txt");
        EXPECT_EQ("before\n" + alone + "after\n", file_read(dir + "/grouped.txt"));
    }
}

}  // namespace

namespace {

// Every command that reads a description stops at DESCRIPTION_BYTES_MAX
// (1 MiB), a file that never ends too, with the reader's message.
TEST(cli_files, a_description_past_one_mebibyte_is_refused_by_every_command) {
    const std::string too_long = "ERROR: the description is longer than 1048576 bytes; it is not analysed\n";
    const std::string check_text = "/dev/zero: error: the description is longer than 1048576 bytes; it is not "
                                   "analysed\n/dev/zero: 1 error, 0 warnings\n";
    const write_case cases[] = {
        {"dc", "\"$Z\" dc /dev/zero /dev/null", too_long},
        {"ac with --json and --svg", "\"$Z\" ac /dev/zero /dev/null 50 --json /dev/null --svg /dev/null", too_long},
        {"draw", "\"$Z\" draw /dev/zero /dev/null", too_long},
        {"spice", "\"$Z\" spice /dev/zero", too_long},
        {"sweep", "\"$Z\" sweep /dev/zero 10 100 3 --probe 'v(1,1)'", too_long},
        {"check", "\"$Z\" check /dev/zero >out.txt && exit 9; cmp -s out.txt expected.txt || exit 8", ""},
        {"check as JSON", "\"$Z\" check /dev/zero --format json | grep -q '\"code\": \"too-long\"'", ""},
    };
    for (const write_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = scratch_dir();
        file_write(dir + "/expected.txt", check_text);
        shell_run r = shell(dir, c.script);
        EXPECT_EQ(c.err.empty() ? 0 : 1, r.status);
        EXPECT_EQ(c.err, r.err);
    }
}

// The bound is on bytes: a description of exactly 1 MiB (an element and
// comment lines) is read, one byte more is not.
TEST(cli_files, the_bound_is_exactly_one_mebibyte) {
    std::string dir = scratch_dir();
    std::string text = "E1 1,2 1,1 1\nR1 1,2 1,1 1\nG1 1,1\n";
    const std::string comment = "#" + std::string(76, 'x') + "\n";
    while (text.size() + comment.size() <= 1048576) text += comment;
    text += std::string(1048576 - text.size() - 1, '#') + "\n";
    ASSERT_EQ(1048576u, text.size());
    file_write(dir + "/full.cir", text);
    file_write(dir + "/over.cir", text + "\n");
    EXPECT_EQ(0, run_tool({"dc", "full.cir", "r.txt"}, dir).status);
    tool_run over = run_tool({"dc", "over.cir", "r.txt"}, dir);
    EXPECT_EQ(1, over.status);
    EXPECT_EQ("ERROR: the description is longer than 1048576 bytes; it is not analysed\n", over.err);
    EXPECT_EQ(0, run_tool({"check", "full.cir"}, dir).status);
    EXPECT_EQ(1, run_tool({"check", "over.cir"}, dir).status);
}

}  // namespace
