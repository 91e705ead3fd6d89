// The tool's pictures, run as its own process: `zolmet draw` and the runs'
// --svg and --tikz give the library's drawing byte for byte, with the runs'
// reports unchanged; the picture options' usage errors; runs that end early.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "analysis/run/analyze.h"
#include "drawing/drawing.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using namespace zolmet_test;

// The drawing the library makes of the tables as they are now.
std::string picture(bool results, double freq = 0, bool ansi = false, int digits = 3) {
    zolmet::drawing_options options;
    options.circuit_name = "divider.cir";
    options.results = results;
    options.freq = freq;
    options.ansi = ansi;
    options.digits = digits;
    return zolmet::drawing_svg(options);
}

TEST(cli_draw, draw_writes_the_circuit_as_read) {
    std::string dir = scratch_dir();
    tool_run draw = run_tool({"draw", divider, "divider.svg", "--symbols", "ansi"}, dir);
    EXPECT_EQ(0, draw.status);
    EXPECT_EQ("WARNING: unknown element (ignored): X9\n", draw.err);
    zolmet::circuit_read(divider.c_str());
    EXPECT_EQ(picture(false, 0, true), file_read(dir + "/divider.svg"));
}

TEST(cli_draw, runs_draw_their_results_and_keep_their_reports) {
    std::string dir = scratch_dir();
    tool_run dc = run_tool({"dc", divider, "dc.txt", "--svg", "dc.svg", "--digits", "5"}, dir);
    EXPECT_EQ(0, dc.status);
    EXPECT_EQ(analyze_file(divider).report, file_read(dir + "/dc.txt"));
    EXPECT_EQ(picture(true, 0, false, 5), file_read(dir + "/dc.svg"));

    // The report on standard output, the picture in a file; and the other way.
    tool_run ac = run_tool({"ac", divider, "-", "50", "--svg", "ac.svg"}, dir);
    EXPECT_EQ(0, ac.status);
    EXPECT_EQ(analyze_file(divider, 50).report, ac.out);
    EXPECT_EQ(picture(true, 50), file_read(dir + "/ac.svg"));
    tool_run to_stdout = run_tool({"ac", divider, "ac.txt", "50", "--svg", "-"}, dir);
    EXPECT_EQ(0, to_stdout.status);
    EXPECT_EQ(picture(true, 50), to_stdout.out);
}

// The circuitikz picture: chosen by a .tex name or --format tikz, the same
// layout as the SVG (one node per label), the run's results with --tikz.
TEST(cli_draw, tikz_pictures_from_draw_and_runs) {
    std::string dir = scratch_dir();
    EXPECT_EQ(0, run_tool({"draw", divider, "d.tex"}, dir).status);
    tool_run piped = run_tool({"draw", divider, "-", "--format", "tikz", "--standalone", "--symbols", "ansi"}, dir);
    EXPECT_EQ(0, piped.status);
    EXPECT_EQ(0, run_tool({"dc", divider, "r.txt", "--tikz", "r.tex", "--svg", "r.svg"}, dir).status);
    EXPECT_EQ(analyze_file(divider).report, file_read(dir + "/r.txt"));
    zolmet::circuit_read(divider.c_str());
    zolmet::drawing_options options;
    options.circuit_name = "divider.cir";
    EXPECT_EQ(zolmet::drawing_tikz(options, false), file_read(dir + "/d.tex"));
    options.ansi = true;
    EXPECT_EQ(zolmet::drawing_tikz(options, true), piped.out);
    EXPECT_EQ(0u, piped.out.find("% The circuit drawn by zolmet"));
    EXPECT_NE(std::string::npos, piped.out.find("\\documentclass"));
    EXPECT_NE(std::string::npos, piped.out.find("[american,"));
    EXPECT_EQ(std::string::npos, file_read(dir + "/d.tex").find("\\documentclass"));
    EXPECT_NE(std::string::npos, file_read(dir + "/d.tex").find("[european,"));

    // The run's picture holds the run's numbers, as its SVG does.
    std::string tex = file_read(dir + "/r.tex"), svg = file_read(dir + "/r.svg");
    for (const char* reading : {"3.19 V", "14.5 mA", "10.0 V"}) {
        EXPECT_NE(std::string::npos, svg.find(reading)) << reading;
        EXPECT_NE(std::string::npos, tex.find(reading)) << reading;
    }
    EXPECT_NE(std::string::npos, tex.find("6.81 \\ensuremath{\\mu}A"));
    EXPECT_NE(std::string::npos, tex.find("470 \\ensuremath{\\Omega}"));
}

// PDF through the helper zolmet-pdf: one page, the same bytes from the
// same picture, the run's report untouched; a PDF that cannot be written
// is exit 1 with the message of every output that cannot be.
TEST(cli_draw, pdf_pictures_from_draw_and_runs) {
    if (!fs::exists(fs::path(ZOLMET_CLI).parent_path() / "zolmet-pdf")) {
        if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true") FAIL() << "no zolmet-pdf in CI";
        GTEST_SKIP() << "built without librsvg and cairo";
    }
    std::string dir = scratch_dir();
    EXPECT_EQ(0, run_tool({"draw", divider, "d.pdf"}, dir).status);
    tool_run piped = run_tool({"draw", divider, "-", "--format", "pdf"}, dir);
    EXPECT_EQ(0, piped.status);
    EXPECT_EQ(0u, piped.out.find("%PDF-1."));
    EXPECT_EQ(file_read(dir + "/d.pdf"), piped.out);
    EXPECT_EQ(0, run_tool({"dc", divider, "r.txt", "--pdf", "r.pdf"}, dir).status);
    EXPECT_EQ(analyze_file(divider).report, file_read(dir + "/r.txt"));
    EXPECT_NE(file_read(dir + "/d.pdf"), file_read(dir + "/r.pdf"));

    // A PDF that cannot be created stops the run before its report: r.txt
    // keeps the DC report.
    tool_run unwritable = run_tool({"ac", divider, "r.txt", "50", "--pdf", "no_such_dir/p.pdf"}, dir);
    EXPECT_EQ(1, unwritable.status);
    EXPECT_EQ("zolmet ac: cannot write the PDF no_such_dir/p.pdf\n", unwritable.err);
    EXPECT_EQ(analyze_file(divider).report, file_read(dir + "/r.txt"));
    // The helper writes into the file the tool opened: a full disk is its
    // failure, named as the file the user gave.
    tool_run full = run_tool({"draw", divider, "/dev/full", "--format", "pdf"}, dir);
    EXPECT_EQ(1, full.status);
    EXPECT_NE(std::string::npos, full.err.find("zolmet draw: cannot write the PDF /dev/full\n"));
}

// Each case is refused before any run: exit 2, the reason and the usage
// line on stderr, no file written.
TEST(cli_draw, picture_options_usage_errors_exit_2_and_write_nothing) {
    const std::vector<std::vector<std::string>> cases = {
        {"dc", divider, "-", "--svg", "-"},
        {"dc", divider, "r.txt", "--json", "-", "--svg", "-"},
        {"dc", divider, "r.txt", "--svg", "p.svg", "--digits", "0"},
        {"ac", divider, "r.txt", "50", "--svg", "p.svg", "--digits", "16"},
        {"dc", divider, "r.txt", "--svg", "p.svg", "--digits", "3x"},
        {"dc", divider, "r.txt", "--svg", "p.svg", "--digits", " 3"},
        {"dc", divider, "r.txt", "--svg", "p.svg", "--symbols", "din"},
        {"dc", divider, "r.txt", "--svg"},
        {"draw", divider},
        {"draw", divider, "p.svg", "--digits", "3"},
        {"draw", divider, "p.svg", "--symbols", "zigzag"},
        {"draw", divider, "p.svg", "--format", "png"},
        {"draw", divider, "p.svg", "--standalone"},
        {"draw", divider, "p.tex", "--format", "svg", "--standalone"},
        {"dc", divider, "r.txt", "--svg", "p.svg", "--standalone"},
        {"dc", divider, "-", "--tikz", "-"},
        {"dc", divider, "r.txt", "--svg", "-", "--tikz", "-"},
        {"dc", divider, "r.txt", "--svg", "p.svg", "--tikz", "./p.svg"},
        {"dc", divider, "r.txt", "--tikz", "r.txt"},
        {"dc", divider, "r.txt", "--pdf", divider},
    };
    expect_usage_errors(cases);
}

TEST(cli_draw, runs_that_end_early_still_draw_what_they_have) {
    std::string dir = scratch_dir();
    tool_run shorted = run_tool({"dc", golden_dir + "reader_ties.cir", "r.txt", "--svg", "p.svg"}, dir);
    EXPECT_EQ(1, shorted.status);
    EXPECT_NE(std::string::npos, file_read(dir + "/p.svg").find("short circuits: the loops in red"));

    tool_run missing = run_tool({"draw", "missing.cir", "p.svg"}, dir);
    EXPECT_EQ(1, missing.status);
    EXPECT_EQ("ERROR: cannot open input file\n", missing.err);
    EXPECT_NE(std::string::npos, file_read(dir + "/p.svg").find("the description could not be read"));

    // A picture that cannot be created stops the run before its report is
    // written: r.txt keeps the short circuit's report.
    tool_run unwritable = run_tool({"dc", divider, "r.txt", "--svg", "no_such_dir/p.svg"}, dir);
    EXPECT_EQ(1, unwritable.status);
    EXPECT_EQ("zolmet dc: cannot write the picture no_such_dir/p.svg\n", unwritable.err);
    EXPECT_EQ(file_read(golden_dir + "reader_ties.dc.out"), file_read(dir + "/r.txt"));
}

}  // namespace
