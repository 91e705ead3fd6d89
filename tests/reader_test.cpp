// The circuit description reader: its two listings for the worked divider,
// descriptions without elements, CR LF line ends, and the table capacities.
// The golden reports tests/golden/reader_*.cir cover the tokens, meters,
// long lines, refused lines, short terminal names and the orders' ties.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "analysis/run/analyze.h"
#include "tests/support.h"

namespace {

using namespace zolmet_test;

// The reader's two listings in a report.
std::string reader_part(const std::string& report) {
    return section(report, "*** TERMINALS") + section(report, "*** ELEMENTS");
}

// The worked divider's listings are those of its golden reports. In AC the
// capacitor is kept: with eight elements the sort's gaps differ and the two
// parallel resistors end the other way round.
TEST(reader, divider_listings_as_worked_out) {
    for (const char* mode : {"dc", "ac-50"}) {
        run_result r = analyze_file(divider, mode[0] == 'a' ? 50 : DC);
        std::string expected = golden_dir + "divider." + mode;
        EXPECT_EQ(reader_part(file_read(expected + ".out")), reader_part(r.report)) << mode;
        EXPECT_EQ(lines_of(file_read(expected + ".boxes")), r.boxes) << mode;
    }
}

struct no_element_case {
    const char* what;
    const char* description;
    double freq;
};

class reader_no_elements : public ::testing::TestWithParam<no_element_case> {};

TEST_P(reader_no_elements, lists_no_terminal_and_no_element) {
    run_result r = analyze(GetParam().description, GetParam().freq);
    EXPECT_EQ("*** TERMINALS\n\n*** ELEMENTS\n\n", reader_part(r.report));
    EXPECT_TRUE(r.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    descriptions, reader_no_elements,
    ::testing::Values(
        no_element_case{"empty", "", DC}, no_element_case{"empty_ac", "", 50},
        no_element_case{"comments_and_blank_lines", "# a comment\n\n  \t \n\t# indented\n#\n   # last, no line end", DC},
        no_element_case{"dropped_meter_and_dc_capacitor", "V1 1,1 2,1\nC1 1,1 2,1 1e-6\n", DC}),
    [](const auto& info) { return std::string(info.param.what); });

// Descriptions saved with CR LF line ends give the same reports and boxes,
// also where a line of 79 characters meets its line end.
TEST(reader, crlf_line_ends_read_like_lf) {
    namespace fs = std::filesystem;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(golden_dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("reader_", 0) != 0 || entry.path().extension() != ".cir") continue;
        files++;
        std::string text = file_read(entry.path().string());
        ASSERT_EQ(std::string::npos, text.find('\r')) << name;
        for (double freq : {DC, 50.0}) {
            run_result lf = analyze(text, freq);
            run_result crlf = analyze(with_crlf(text), freq);
            EXPECT_EQ(lf.report, crlf.report) << name << " at " << freq;
            EXPECT_EQ(lf.boxes, crlf.boxes) << name << " at " << freq;
        }
    }
    EXPECT_GT(files, 0);
}

// A source with a wire across it between terminals 0 and 1 (so that the run
// ends at the short circuit, right after the reader), then one resistor for
// each further pair of terminals, up to terminal count - 1.
std::string hundred_terminals() {
    std::string text = "E1 " + grid_name(0) + " " + grid_name(1) + " 1\n";
    text += "W1 " + grid_name(0) + " " + grid_name(1) + "\n";
    for (int k = 1; k < 50; k++)
        text += "R" + std::to_string(k) + " " + grid_name(2 * k) + " " + grid_name(2 * k + 1) + " 1\n";
    return text;
}

std::string hundred_terminals_listing() {
    std::string text = "*** TERMINALS\n";
    text += "term 0,9:  [E1  1,9] [W1  1,9]\n";
    text += "term 1,9:  [E1  0,9] [W1  0,9]\n";
    char line[64];
    for (int k = 1; k < 50; k++) {
        std::string r = "R" + std::to_string(k);
        std::snprintf(line, sizeof line, "term %s:  [%-3s %s]\n", grid_name(2 * k).c_str(), r.c_str(),
                      grid_name(2 * k + 1).c_str());
        text += line;
        std::snprintf(line, sizeof line, "term %s:  [%-3s %s]\n", grid_name(2 * k + 1).c_str(), r.c_str(),
                      grid_name(2 * k).c_str());
        text += line;
    }
    return text + "\n";
}

const char* const short_section = "*** SHORT CIRCUITS\nshort 0,9 1,9 0,9\n\n";

TEST(reader, exactly_100_terminals_are_read_in_full_and_the_run_goes_on) {
    run_result r = analyze(hundred_terminals());
    EXPECT_EQ(std::vector<std::string>{"ERROR: too many terminals"}, r.boxes);
    std::string report = r.report;
    EXPECT_EQ(hundred_terminals_listing(), section(report, "*** TERMINALS"));
    ASSERT_GE(report.size(), std::string(short_section).size());
    EXPECT_EQ(short_section, report.substr(report.size() - std::string(short_section).size()));
}

TEST(reader, lines_that_are_dropped_register_no_101st_terminal) {
    run_result r = analyze(hundred_terminals() + "V9 a,a 0,9\nC9 a,a 0,9 1\n");
    EXPECT_EQ(std::vector<std::string>{"ERROR: too many terminals"}, r.boxes);
    EXPECT_EQ(hundred_terminals_listing(), section(r.report, "*** TERMINALS"));
}

TEST(reader, a_101st_terminal_ends_the_run_with_an_empty_report) {
    run_result r = analyze(hundred_terminals() + "R50 a,a 0,9 1\n");
    EXPECT_EQ(zolmet::RUN_ENDED, r.outcome);
    EXPECT_EQ((std::vector<std::string>{"ERROR: too many terminals",
                                        "ERROR: the circuit has more than 100 terminals; it is not analysed"}),
              r.boxes);
    EXPECT_EQ("", r.report);
}

// A source with a wire across it and count - 2 resistors in parallel.
std::string elements(int count) {
    std::string text = "E1 1,1 2,1 1\nW1 1,1 2,1\n";
    for (int k = 3; k <= count; k++) text += "R" + std::to_string(k) + " 3,1 4,1 1\n";
    return text;
}

// The number of lines of the element listing.
int element_lines(const std::string& report) {
    return static_cast<int>(section_lines(report, "*** ELEMENTS").size());
}

const std::vector<std::string> full_element_boxes = {"ERROR: insufficient space in list elems",
                                                     "ERROR: too many elements"};

TEST(reader, exactly_200_elements_are_read_in_full_and_the_run_goes_on) {
    run_result r = analyze(elements(200));
    EXPECT_EQ(full_element_boxes, r.boxes);
    EXPECT_EQ(200, element_lines(r.report));
    EXPECT_NE(std::string::npos, r.report.find("*** SHORT CIRCUITS\nshort 1,1 2,1 1,1\n\n"));
}

TEST(reader, a_201st_element_ends_the_run_with_an_empty_report) {
    std::vector<std::string> refused = full_element_boxes;
    refused.push_back("ERROR: the circuit has more than 200 elements; it is not analysed");

    run_result r = analyze(elements(201));
    EXPECT_EQ(zolmet::RUN_ENDED, r.outcome);
    EXPECT_EQ(refused, r.boxes);
    EXPECT_EQ("", r.report);

    // A capacitor as the 201st line counts only where it is kept: in AC.
    std::string with_capacitor = elements(200) + "C1 3,1 4,1 1e-6\n";
    r = analyze(with_capacitor);
    EXPECT_EQ(full_element_boxes, r.boxes);
    EXPECT_EQ(200, element_lines(r.report));
    r = analyze(with_capacitor, 50);
    EXPECT_EQ(refused, r.boxes);
    EXPECT_EQ("", r.report);
}

// The message comes when the table has just become full, not before.
TEST(reader, capacity_messages_wait_for_the_last_entry) {
    std::string ninety_nine = hundred_terminals();
    ninety_nine.replace(ninety_nine.rfind(grid_name(99)), 3, grid_name(0));
    EXPECT_EQ(std::vector<std::string>{}, analyze(ninety_nine).boxes);
    EXPECT_EQ(std::vector<std::string>{}, analyze(elements(199)).boxes);
}

}  // namespace
