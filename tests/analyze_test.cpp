// The analysis run driver: files that cannot be opened, the order of the
// report's sections with the AC frequency line, and runs in a row.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using namespace zolmet_test;

// A source across a resistor, grounded: two nodes, one mesh, no warnings.
const char* const source_and_resistor = "E1 1,2 1,1 10\nR1 1,2 1,1 100\nG1 1,1\n";

// The report path is tried both absent and already holding text. Either way the file must exist
// and be empty afterwards, so a failed run never leaves an earlier report standing as if it were
// its own.
TEST(driver, missing_description_gives_one_box_and_an_empty_report) {
    for (double freq : {DC, 50.0}) {
        std::string dir = scratch_dir();
        std::string created = dir + "/new.txt", emptied = dir + "/old.txt";
        file_write(emptied, "an earlier report\n");
        for (const std::string& report : {created, emptied}) {
            run_result r = analyze_file(dir + "/missing.cir", freq, report);
            EXPECT_EQ(zolmet::RUN_ENDED, r.outcome);
            EXPECT_EQ(std::vector<std::string>{"ERROR: cannot open input file"}, r.boxes);
            EXPECT_TRUE(fs::exists(report)) << report;
            EXPECT_EQ("", file_read(report)) << report;
        }
    }
}

TEST(driver, report_in_a_missing_directory_gives_one_box) {
    std::string dir = scratch_dir();
    for (double freq : {DC, 50.0}) {
        run_result r = analyze_file(divider, freq, dir + "/no_such_dir/report.txt");
        EXPECT_EQ(zolmet::RUN_ENDED, r.outcome);
        EXPECT_EQ(std::vector<std::string>{"ERROR: cannot open output file"}, r.boxes);
        // The failed open must not create the missing directory on the way.
        EXPECT_FALSE(fs::exists(dir + "/no_such_dir"));
    }
}

TEST(driver, both_files_failing_give_both_boxes_input_first) {
    std::string dir = scratch_dir();
    run_result r = analyze_file(dir + "/missing.cir", DC, dir + "/no_such_dir/report.txt");
    EXPECT_EQ(zolmet::RUN_ENDED, r.outcome);
    // The list holds a comma, so it needs the extra parentheses: without them the preprocessor
    // would split it into two macro arguments. The one-element lists elsewhere do without.
    EXPECT_EQ((std::vector<std::string>{"ERROR: cannot open input file", "ERROR: cannot open output file"}),
              r.boxes);
}

// A run that writes to a stream already open keeps what the stream holds,
// and closes it as it would close its report file.
struct open_run {
    int outcome;
    std::vector<std::string> boxes;
};

open_run run_to_stream(const std::string& in, const std::string& report_path, double freq) {
    // Mode "w" empties the file at each call, so a second run on the same path starts from the
    // earlier text alone, without the first run's report.
    FILE* report = std::fopen(report_path.c_str(), "w");
    EXPECT_NE(nullptr, report);
    std::fputs("earlier text\n", report);
    box_recorder boxes;
    // DC is a marker, not a frequency of zero: 0 Hz is an AC run, as the {0, "0"} case below
    // expects. The stream is not closed here because the run closes it, which also flushes the
    // text for the caller to read back.
    int outcome = freq == DC ? zolmet::DC_analyze_circuit_to(in.c_str(), report)
                           : zolmet::AC_analyze_circuit_to(in.c_str(), report, freq);
    return {outcome, boxes.texts()};
}

TEST(driver, report_to_an_open_stream_follows_what_it_holds) {
    std::string dir = scratch_dir();
    std::string path = dir + "/report.txt";
    open_run r = run_to_stream(divider, path, 50);
    EXPECT_EQ(zolmet::RUN_COMPLETE, r.outcome);
    // The expected text comes from a separate run of the same circuit into its own file, so the
    // match is byte for byte after the earlier line.
    EXPECT_EQ("earlier text\n" + analyze_file(divider, 50).report, file_read(path));

    r = run_to_stream(dir + "/missing.cir", path, DC);
    EXPECT_EQ(zolmet::RUN_ENDED, r.outcome);
    EXPECT_EQ(std::vector<std::string>{"ERROR: cannot open input file"}, r.boxes);
    // Unlike a run given a path, which empties its report when the input is missing, a run given a
    // stream leaves the text already there.
    EXPECT_EQ("earlier text\n", file_read(path));
}

std::vector<std::string> section_titles(const std::string& report) {
    std::vector<std::string> titles;
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        // A last line without a newline ends at the end of the text. In "a\n*** B" (7 characters)
        // the second line starts at 2, end becomes 7 and start 8, which stops the loop.
        if (end == std::string::npos) end = report.size();
        std::string line = report.substr(start, end - start);
        // Searching backwards from position 0 can match only at the line's start, so this is a
        // prefix test.
        if (line.rfind("*** ", 0) == 0) titles.push_back(line);
        start = end + 1;
    }
    return titles;
}

TEST(driver, sections_in_order_with_the_frequency_line_in_ac_only) {
    std::vector<std::string> dc_titles = {
        "*** TERMINALS", "*** ELEMENTS", "*** NODES", "*** BRANCHES", "*** SPANNING TREE", "*** MESHES",
        "*** MODIFIED NODE ANALYSIS EQUATIONS", "*** NODE VOLTAGES", "*** MESH ANALYSIS EQUATIONS",
        "*** BRANCH CURRENTS", "*** KIRCHHOFF CURRENT LAWS", "*** KIRCHHOFF VOLTAGE LAWS"};
    std::vector<std::string> ac_titles = dc_titles;
    // Index 7 is NODE VOLTAGES in the DC list, so the frequency line lands between the node
    // equations and the voltages.
    ac_titles.insert(ac_titles.begin() + 7, "*** AC ANALYSIS, FREQ=50");

    run_result dc = analyze(source_and_resistor);
    EXPECT_EQ(zolmet::RUN_COMPLETE, dc.outcome);
    EXPECT_EQ(dc_titles, section_titles(dc.report));

    run_result ac = analyze(source_and_resistor, 50);
    EXPECT_EQ(zolmet::RUN_COMPLETE, ac.outcome);
    EXPECT_EQ(ac_titles, section_titles(ac.report));
    // The title list drops blank lines, so the spacing around the frequency line is checked here.
    EXPECT_NE(std::string::npos, ac.report.find("\n\n*** AC ANALYSIS, FREQ=50\n\n*** NODE VOLTAGES\n"));
}

TEST(driver, frequency_line_prints_six_significant_digits) {
    // The cases sit on both sides of the switch to an exponent: 100000 and 0.0001 stay plain,
    // 1000000 and 0.00001 do not. 1234567 is rounded to six digits.
    const std::vector<std::pair<double, std::string>> cases = {
        {50, "50"},       {1000000, "1E+06"}, {0.5, "0.5"},        {0, "0"},
        {1234567, "1.23457E+06"}, {0.0001, "0.0001"}, {0.00001, "1E-05"}, {100000, "100000"}};
    for (const auto& [freq, text] : cases) {
        run_result r = analyze(source_and_resistor, freq);
        EXPECT_NE(std::string::npos, r.report.find("*** AC ANALYSIS, FREQ=" + text + "\n\n*** NODE VOLTAGES\n"))
            << freq;
    }
}

TEST(driver, ac_sets_omega_and_dc_leaves_it) {
    analyze(source_and_resistor, 50);
    EXPECT_DOUBLE_EQ(314.1592653589793, zolmet::omega);
    EXPECT_EQ(zolmet::ANAL_AC, zolmet::anal);
    analyze(source_and_resistor);
    // The value is still 2 * pi * 50 from the AC run above, so the order of the two runs matters;
    // only anal tells which analysis ran last.
    EXPECT_DOUBLE_EQ(314.1592653589793, zolmet::omega);
    EXPECT_EQ(zolmet::ANAL_DC, zolmet::anal);
}

// The report of a run in a fresh process of the command-line tool.
std::string report_alone(const std::string& circuit, double freq) {
    std::string report = scratch_dir() + "/report.txt";
    // Other exit statuses pass, since one of the circuits compared below is expected to end early.
    EXPECT_NE(-1, run_tool(analysis_args(circuit, report, freq)).status);
    return file_read(report);
}

// Each run rewrites the tables it reads; whatever a larger earlier circuit
// left beyond the counts shows nowhere.
TEST(driver, runs_in_a_row_give_the_reports_of_each_run_alone) {
    std::string small = scratch_dir() + "/small.cir";
    file_write(small, source_and_resistor);
    const std::string ties = golden_dir + "reader_ties.cir";
    // The order alternates circuits and analyses, and places complete runs after the one that ends
    // early, so leftovers of either kind would show.
    const std::vector<std::pair<std::string, double>> runs = {
        {divider, 50}, {small, DC}, {divider, DC}, {small, 50}, {ties, DC}, {divider, 50}, {small, 50}};
    for (const auto& [circuit, freq] : runs) {
        run_result r = analyze_file(circuit, freq);
        EXPECT_EQ(circuit == ties ? zolmet::RUN_ENDED : zolmet::RUN_COMPLETE, r.outcome) << circuit;
        EXPECT_EQ(report_alone(circuit, freq), r.report) << circuit << " at " << freq;
    }
}

}  // namespace
