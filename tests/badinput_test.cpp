// Bad input: one table of descriptions, paths and frequencies that a user
// or a broken drawing can hand the analyser, each with the outcome it must
// get. Every row runs twice, through the command-line tool (under a time
// limit, so a run that hangs fails its row) and through the library: the
// same message boxes (on standard error for the tool), the same report,
// and the run outcome as the tool's exit status; a row with a negative
// frequency, which the tool refuses, runs through the library only. The CI
// runs the suite under AddressSanitizer and UndefinedBehaviorSanitizer, so a
// row that writes past a table or reads what was never written fails there.
//
// A stage's own rules (the capacity refusals of the reader, the values the
// analyses refuse, the files the driver cannot open, the walks of the
// voltage law listing) are tested beside that stage; this table holds what
// a hostile or careless input adds to them.
//
// Inputs are small fixtures in tests/badinput/ or are generated here; the
// expected reports there are named as the golden ones are: NAME.dc.out and
// NAME.ac-FREQ.out whole, NAME.dc.sections some of their sections, and long
// box lists NAME.dc.boxes, NAME.ac-FREQ.boxes (one text per line).
// Expected reports were worked out by hand from the circuit; the boxes of
// random.cir were worked out from its bytes (one box per piece of at most
// 79 characters whose first token is refused).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/run/analyze.h"
#include "platform/message_box.h"
#include "tests/support.h"

namespace {

using namespace zolmet_test;
using zolmet::RUN_COMPLETE;
using zolmet::RUN_ENDED;

const std::string fixtures = ZOLMET_TEST_DIR "/badinput/";

const char* const no_report = "";  // the report file stays empty
const char* const KVL = "*** KIRCHHOFF VOLTAGE LAWS";

enum input_kind {
    fixture,    // input names a file in tests/badinput/
    text,       // input is the description itself
    directory,  // the description's path is a directory
};

enum report_kind {
    own_file,          // a file of its own for each run
    report_directory,  // the description's directory itself
    the_description,   // the description's own path
    through_dot,       // the description's path through "."
    doubled_slash,     // the description's path with "//"
    symbolic_link,     // a symbolic link to the description
    hard_link,         // a hard link to the description
};

struct row {
    const char* what;
    input_kind kind;
    std::string input;
    double freq;  // DC, or the frequency of an AC run
    int outcome;  // the library's outcome and the tool's exit status
    std::vector<std::string> boxes;
    // The whole report (NAME.dc.out) or some of its sections
    // (NAME.dc.sections), a file in tests/badinput/; or no_report.
    const char* report = nullptr;
    const char* last_title = nullptr;        // the title of the report's last section
    std::vector<std::string> passages = {};  // passages the report holds, in this order
    report_kind report_at = own_file;
};

void PrintTo(const row& r, std::ostream* os) { *os << r.what; }

std::string refused(const char* name) {
    return std::string("ERROR: ") + name +
           " divides by zero or overflows (check its value and the frequency)";
}

const std::string missing = "WARNING: missing terminal or value (ignored): ";
const std::string too_long = "WARNING: name or value too long (ignored): ";
const std::string unknown = "WARNING: unknown element (ignored): ";
const std::string cannot_open_input = "ERROR: cannot open input file";
const std::string cannot_open_output = "ERROR: cannot open output file";
const std::string same_file = "ERROR: the report file is the input file";
const std::string too_many_terminals = "ERROR: too many terminals";
const std::string elems_full = "ERROR: insufficient space in list elems";
const std::string too_many_elements = "ERROR: too many elements";
const std::string terms_full = "ERROR: insufficient space in list terms";
const std::string too_many_nodes = "ERROR: too many nodes";
const std::string eleml_full = "ERROR: insufficient space in list eleml";
const std::string over_100_terminals =
    "ERROR: the circuit has more than 100 terminals; it is not analysed";
const std::string over_99_unknowns =
    "ERROR: the node analysis needs more than 99 unknowns; the circuit is not analysed";

// The lines of parallel.cir (a source, a resistor across it, a ground
// connection), whose report several rows must reproduce through their noise.
const char* const parallel_lines[] = {"E1 1,2 1,1 10\n", "R1 1,2 1,1 1000\n", "G1 1,1\n"};
const std::string parallel = std::string(parallel_lines[0]) + parallel_lines[1] + parallel_lines[2];

std::vector<std::string> boxes_in(const char* name) { return lines_of(file_read(fixtures + name)); }

// A chain of resistors through the grid terminals 0 .. count.
std::string chain(int count) {
    std::string text;
    for (int i = 0; i < count; i++)
        text += "R" + std::to_string(i + 1) + " " + grid_name(i) + " " + grid_name(i + 1) + " 100\n";
    return text;
}

// A source and count - 1 resistors, each from its own terminal to the
// ground terminal: every terminal is a node of its own, so the node
// analysis needs count unknowns for the nodes and one for the source.
std::string star(int count) {
    std::string text = "E1 " + grid_name(0) + " _,_ 10\n";
    for (int i = 1; i < count; i++) text += "R" + std::to_string(i) + " " + grid_name(i) + " _,_ 100\n";
    return text;
}

// The tables at capacity: a grid of 99 terminals (0,0 .. 9,9 without 9,9)
// and the ground terminal, 200 elements: the source on the edge 0,0-0,1, a
// ground connection at 0,0, resistors on the other 177 edges, inductors
// beside ten horizontal edges and resistors beside eleven vertical ones.
std::string capacity() {
    std::string text = "E1 0,1 0,0 10\nG1 0,0\n";
    int r = 0, l = 0;
    auto at = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    auto element = [&](char kind, int x0, int y0, int x1, int y1) {
        int k = kind == 'R' ? ++r : ++l;
        std::string value = kind == 'R' ? std::to_string(100 + k * 37 % 900) : "1e-3";
        text += kind + std::to_string(k) + " " + at(x0, y0) + " " + at(x1, y1) + " " + value + "\n";
    };
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 9; x++)
            if (!(x == 8 && y == 9)) element('R', x, y, x + 1, y);
    for (int x = 0; x < 10; x++)
        for (int y = 0; y < 9; y++)
            if (!(x == 0 && y == 0) && !(x == 9 && y == 8)) element('R', x, y, x, y + 1);
    for (int x : {0, 2, 4, 6, 8}) element('L', x, 5, x + 1, 5);
    for (int x : {1, 3, 5, 7}) element('L', x, 7, x + 1, 7);
    element('L', 4, 2, 5, 2);
    for (int x = 0; x < 10; x++) element('R', x, 3, x, 4);
    element('R', 5, 8, 5, 9);
    return text;
}

// parallel.cir spread over 100 000 lines of comments and blank lines.
std::string hundred_thousand_lines() {
    std::string text = parallel_lines[0];
    for (int i = 2; i < 100000; i++) {
        if (i == 50000) text += parallel_lines[1];
        else text += i % 3 ? "# " + std::to_string(i % 100) + "\n" : i % 2 ? " \t \n" : "\n";
    }
    return text + parallel_lines[2];
}

// A line almost as long as a description may be (1 MiB, less room for
// the rest of the description).
constexpr std::size_t long_line = (1 << 20) - 100;

// "# " and long_line x: the first piece of 79 characters is a comment,
// every later piece a line of x alone.
std::vector<std::string> many_x_boxes() {
    std::vector<std::string> texts((long_line - 77) / 79, unknown + std::string(79, 'x'));
    texts.push_back(unknown + std::string((long_line - 77) % 79, 'x'));
    return texts;
}

std::vector<row> table() {
    const std::string rc = "E1 1,2 1,1 10\nR1 1,2 2,2 100\nC1 2,2 1,1 1e-6\nG1 1,1\n";
    const std::string rl = "E1 1,2 1,1 10\nR1 1,2 2,2 100\nL1 2,2 1,1 1e-3\nG1 1,1\n";
    const std::string two_1e308 = "E1 1,2 1,1 10\nR1 1,2 1,1 1e308\nR2 1,2 1,1 1e308\nG1 1,1\n";
    const std::vector<std::string> at_capacity = {too_many_terminals, elems_full, too_many_elements,
                                                  terms_full, eleml_full};
    return {
        {"random bytes, DC", fixture, "random.cir", DC, RUN_COMPLETE, boxes_in("random.dc.boxes"),
         "random.dc.out"},
        {"random bytes, AC", fixture, "random.cir", 50, RUN_COMPLETE, boxes_in("random.ac-50.boxes"),
         "random.ac-50.out"},
        {"NUL bytes inside lines end them", fixture, "nul.cir", DC, RUN_COMPLETE, {missing + "R2"},
         "parallel.dc.out"},
        {"a line of almost 1 MiB: an element, then blanks", text,
         "E1 1,2 1,1 10" + std::string(long_line, ' ') + "\nR1 1,2 1,1 1000\nG1 1,1\n", DC, RUN_COMPLETE, {},
         "parallel.dc.out"},
        {"a comment line of almost 1 MiB: every later piece is a line of its own", text,
         "# " + std::string(long_line, 'x') + "\n" + parallel, DC, RUN_COMPLETE, many_x_boxes(),
         "parallel.dc.out"},
        {"a description of more than 1 MiB is not read to its end", text,
         parallel + std::string(1 << 20, ' ') + "\n", DC, RUN_ENDED,
         {"ERROR: the description is longer than 1048576 bytes; it is not analysed"}, no_report},
        {"100 000 lines", text, hundred_thousand_lines(), DC, RUN_COMPLETE, {}, "parallel.dc.out"},
        {"CR LF line ends, the last line without one", fixture, "crlf.cir", DC, RUN_COMPLETE, {},
         "parallel.dc.out"},
        // A directory opens as a stream on some systems but reads nothing:
        // it is no description, not an empty one.
        {"the description is a directory", directory, "", DC, RUN_ENDED, {cannot_open_input}, no_report},
        {"the report path is a directory", fixture, "parallel.cir", DC, RUN_ENDED, {cannot_open_output},
         no_report, nullptr, {}, report_directory},
        // A report path that is the description, however it is spelled,
        // would destroy it: both files stay as they are, so the "report"
        // read back is the whole description. The 100 000 lines are more
        // than one stream buffer.
        {"the report is the description", text, parallel, DC, RUN_ENDED, {same_file}, nullptr, nullptr,
         {parallel}, the_description},
        {"the report is the description through .", text, parallel, 50, RUN_ENDED, {same_file}, nullptr, nullptr,
         {parallel}, through_dot},
        {"the report is the description with //", text, parallel, DC, RUN_ENDED, {same_file}, nullptr, nullptr,
         {parallel}, doubled_slash},
        {"the report is a symbolic link to the description", text, hundred_thousand_lines(), DC, RUN_ENDED,
         {same_file}, nullptr, nullptr, {hundred_thousand_lines()}, symbolic_link},
        {"the report is a hard link to the description", text, parallel, 50, RUN_ENDED, {same_file}, nullptr,
         nullptr, {parallel}, hard_link},
        // What many editors write at the start of a text file; the first
        // piece is read on after it, so a line of 79 characters stays whole.
        {"a byte-order mark, then a comment line of 79 characters", text,
         "\xEF\xBB\xBF# " + std::string(77, 'x') + "\n" + parallel, DC, RUN_COMPLETE, {}, "parallel.dc.out"},
        {"a byte-order mark after the start is an ordinary byte", text,
         parallel_lines[0] + std::string("\xEF\xBB\xBF\n") + parallel_lines[1] + parallel_lines[2], DC,
         RUN_COMPLETE, {unknown + "\xEF\xBB\xBF"}, "parallel.dc.out"},
        {"a line with two new terminals after the 99th", text, chain(98) + "R99 a,1 a,2 100\n", DC,
         RUN_ENDED, {over_100_terminals}, no_report},
        {"100 terminals and 200 elements, DC", text, capacity(), DC, RUN_COMPLETE, at_capacity, nullptr, KVL},
        {"100 terminals and 200 elements, AC: 99 unknowns", text, capacity(), 1000, RUN_COMPLETE, at_capacity,
         nullptr, KVL},
        {"names, terminals, values and tokens longer than their fields", fixture, "long.cir", DC,
         RUN_COMPLETE,
         {too_long + "R123456789", too_long + "V1234567", too_long + "A1234567", too_long + "R2", too_long + "R3",
          too_long + "E2", too_long + "W1", too_long + "G1234567890"},
         "parallel.dc.out"},
        {"names, values and tokens at their fields' limits", fixture, "limits.cir", DC, RUN_COMPLETE, {},
         "limits.dc.sections", KVL},
        {"unknown kinds", fixture, "unknown.cir", DC, RUN_COMPLETE,
         {unknown + "r1", unknown + "X9", unknown + "9R", unknown + "_R", unknown + "\xce\xa9" "1", unknown + "*R1"},
         "parallel.dc.out"},
        {"missing terminals and values, DC", fixture, "missing.cir", DC, RUN_COMPLETE,
         {missing + "R2", missing + "E2", missing + "W1", missing + "G2", missing + "A1", missing + "L1"},
         "parallel.dc.out"},
        {"missing terminals and values, AC", fixture, "missing.cir", 50, RUN_COMPLETE,
         {missing + "R2", missing + "E2", missing + "W1", missing + "G2", missing + "A1", missing + "C1",
          missing + "L1"},
         nullptr, KVL, {"node  1: +1.000000e+01,+0.000000e+00  1,2\n"}},
        {"a resistor of -5", text, "E1 1,2 1,1 10\nR1 1,2 1,1 -5\nG1 1,1\n", DC, RUN_COMPLETE, {}, nullptr, KVL,
         {"node  1: +1.000000e+01  1,2\n", "bran  1- +2.000000e+00  1,1 E1  1,2 R1  1,1\n",
          "loop  1,1 1,2 1,1: +I1*R1+E1=0 \n"}},
        {"two resistors of 1e308, DC", text, two_1e308, DC, RUN_COMPLETE, {}, nullptr, KVL,
         {"node  1: +1.000000e+01  1,2\n", "bran  2+ +0.000000e+00  1,2 R1  1,1\n"}},
        // The complex quotient squares the pivot's modulus: 1e308 squared
        // overflows although every coefficient is finite.
        {"two resistors of 1e308, AC", text, two_1e308, 50, RUN_ENDED, {"ERROR: cannot solve the linear system"},
         nullptr, "*** MESH ANALYSIS EQUATIONS"},
        {"a source of 1e308", text, "E1 1,2 1,1 1e308\nR1 1,2 1,1 1000\nG1 1,1\n", DC, RUN_COMPLETE, {}, nullptr,
         KVL, {"node  1: +1.000000e+308  1,2\n", "bran  1+ +1.000000e+305  1,1 E1  1,2 R1  1,1\n"}},
        {"an inductor of 1e308 at 50 Hz", text, "E1 1,2 1,1 10\nR1 1,2 1,1 1000\nL1 1,2 1,1 1e308\nG1 1,1\n", 50,
         RUN_ENDED, {refused("L1")}, nullptr, "*** NODE VOLTAGES"},
        {"a frequency of 0 with resistors only", fixture, "parallel.cir", 0, RUN_COMPLETE, {}, nullptr, KVL,
         {"*** AC ANALYSIS, FREQ=0\n\n", "node  1: +1.000000e+01,+0.000000e+00  1,2\n"}},
        {"a negative frequency", text, rc, -50, RUN_COMPLETE, {}, nullptr, KVL,
         {"*** AC ANALYSIS, FREQ=-50\n\n", "node  2: +9.990140e+00,+3.138495e-01  2,2\n"}},
        {"a frequency of 1e308 with a capacitor", text, rc, 1e308, RUN_ENDED, {refused("C1")}, nullptr,
         "*** MESHES"},
        {"a frequency of 1e308 with an inductor", text, rl, 1e308, RUN_ENDED, {refused("L1")}, nullptr,
         "*** NODE VOLTAGES", {"*** AC ANALYSIS, FREQ=1E+308\n\n"}},
        {"100 node analysis unknowns", text, star(99), DC, RUN_ENDED,
         {too_many_terminals, terms_full, too_many_nodes, over_99_unknowns}, nullptr, "*** MESHES"},
        // Found by fuzzing: each capacitor's impedance is finite at this
        // frequency (1.7e-310 Hz), their sum in the mesh matrix is not.
        {"fuzz: two capacitors whose impedances overflow together", fixture, "fuzz_ac_overflow.cir",
         0x0.0203200000000p-1022, RUN_ENDED, {unknown + "N9", unknown + "N", refused("C1")}, nullptr,
         "*** NODE VOLTAGES"},
        // Found by fuzzing: the same in the node analysis, two inductors in
        // parallel at 2.8e-309 Hz.
        {"fuzz: two inductors whose admittances overflow together", fixture, "fuzz_ac_node_overflow.cir",
         0x0.2000000000000p-1022, RUN_ENDED, {missing + "E", refused("L1")}, nullptr, "*** MESHES"},
        // The capacitor's voltage is finite (about 1e306), but the current
        // divided by its value overflows before the division by omega.
        {"a voltage law value that overflows on the way", text,
         "E1 1,2 1,1 1e300\nR1 1,2 2,2 1\nC1 2,2 1,1 1e-16\nG1 1,1\n", 1.59e9, RUN_ENDED, {refused("C1")},
         nullptr, KVL},
    };
}

// The report's path for one run (name: that run's own file); the links to
// the description are made at the first call.
std::string report_path(const row& r, const std::string& dir, const std::string& circuit, const char* name) {
    namespace fs = std::filesystem;
    std::error_code made_before;
    switch (r.report_at) {
    case report_directory: return dir;
    case the_description: return circuit;
    case through_dot: return dir + "/./" + fs::path(circuit).filename().string();
    case doubled_slash: return dir + "//" + fs::path(circuit).filename().string();
    case symbolic_link: fs::create_symlink(circuit, dir + "/link.txt", made_before); return dir + "/link.txt";
    case hard_link: fs::create_hard_link(circuit, dir + "/hard.txt", made_before); return dir + "/hard.txt";
    default: return dir + "/" + name;
    }
}

// The path of the row's description, written into dir when it is a text.
std::string description_path(const row& r, const std::string& dir) {
    switch (r.kind) {
    case fixture: return fixtures + r.input;
    case directory: return dir;
    default: break;
    }
    std::string path = dir + "/circuit.cir";
    file_write(path, r.input);
    return path;
}

void boxes_check(const std::vector<std::string>& expected, const std::vector<std::string>& shown) {
    ASSERT_EQ(expected.size(), shown.size()) << "number of message boxes";
    for (size_t i = 0; i < expected.size(); i++) EXPECT_EQ(expected[i], shown[i]) << "box " << i;
}

// printf writes an infinite or undefined number as inf, INF, nan or NAN;
// none of the table's inputs spells them itself.
bool prints_non_number(const std::string& report) {
    for (const char* word : {"inf", "INF", "nan", "NAN"})
        if (report.find(word) != std::string::npos) return true;
    return false;
}

void report_check(const row& r, const std::string& report) {
    if (r.report) {
        std::string expected = *r.report ? file_read(fixtures + r.report) : "";
        bool whole = std::string(r.report).find(".sections") == std::string::npos;
        EXPECT_EQ(expected, whole ? report : sections_like(report, expected));
    }
    if (r.last_title) {
        EXPECT_EQ(r.last_title, last_title(report));
    }
    size_t from = 0;
    for (const std::string& passage : r.passages) {
        size_t at = report.find(passage, from);
        EXPECT_NE(at, std::string::npos) << "the report lacks, in this order:\n" << passage;
        if (at != std::string::npos) from = at + passage.size();
    }
    EXPECT_FALSE(prints_non_number(report)) << "the report prints a non-finite number";
}

class bad_input_table : public ::testing::TestWithParam<row> {};

TEST_P(bad_input_table, gets_its_outcome_from_the_tool_and_the_library) {
    const row& r = GetParam();
    std::string dir = scratch_dir();
    std::string circuit = description_path(r, dir);

    // The tool refuses a negative frequency as a usage error (see
    // cli_test.cpp), which the library takes: such a row is the library's.
    bool tool_runs = r.freq == DC || r.freq >= 0;
    std::string tool_text;
    if (tool_runs) {
        SCOPED_TRACE("the tool");
        std::string tool_report = report_path(r, dir, circuit, "tool-report.txt");
        tool_run tool = run_tool(analysis_args(circuit, tool_report, r.freq));
        ASSERT_NE(-1, tool.status) << "the tool did not exit in time";
        EXPECT_EQ(r.outcome, tool.status);
        if (r.report_at != report_directory) tool_text = file_read(tool_report);
        std::vector<std::string> displayed;
        for (const std::string& box : r.boxes) displayed.push_back(zolmet::box_text_for_display(box.c_str()));
        boxes_check(displayed, lines_of(tool.err));
        report_check(r, tool_text);
    }

    SCOPED_TRACE("the library");
    run_result library = analyze_file(circuit, r.freq, report_path(r, dir, circuit, "report.txt"));
    EXPECT_EQ(r.outcome, library.outcome);
    boxes_check(r.boxes, library.boxes);
    if (r.report_at == report_directory) library.report.clear();
    report_check(r, library.report);
    if (tool_runs) {
        EXPECT_EQ(tool_text, library.report) << "the tool's report differs";
    }
}

INSTANTIATE_TEST_SUITE_P(rows, bad_input_table, ::testing::ValuesIn(table()), [](const auto& info) {
    std::string name = std::to_string(info.index) + "_";
    for (char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

}  // namespace
