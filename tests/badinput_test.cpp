// Bad input: one table of descriptions, paths and frequencies that a user
// or a broken drawing can hand the analyser, each with the outcome it must
// get. Every row runs twice, through the library and through the
// command-line tool (under a time limit, so a run that hangs fails its
// row): the same message boxes (on standard error for the tool), the same
// report, and the run outcome as the tool's exit status. The CI runs the
// suite under AddressSanitizer and UndefinedBehaviorSanitizer, so a row
// that writes past a table or reads what was never written fails there.
//
// Inputs are small fixtures in tests/badinput/ or are generated here.
// Expected reports were worked out by hand from the circuit; the boxes of
// random.cir were worked out from its bytes (one box per piece of at most
// 79 characters whose first token is refused).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <optional>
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

// The report of parallel.cir (a source, a resistor across it, a ground
// connection), which several rows must reproduce through their noise.
const char* const parallel_report = R"(*** TERMINALS
term 1,2:  [E1  1,1] [R1  1,1]
term 1,1:  [E1  1,2] [R1  1,2] [G1  _,_]
term _,_:  [G1  1,1]

*** ELEMENTS
R1   1,2 1,1  1000
E1   1,2 1,1  10
G1   1,1 _,_

*** NODES
node  0:  _,_ G1  1,1
node  1:  1,2

*** BRANCHES
bran  1:  [1,1...1,1]  1,1 E1  1,2 R1  1,1
bran  2:  [1,1..._,_]  1,1 G1  _,_

*** SPANNING TREE
1,1   2.._,_

*** MESHES
bran   :  1  2
-------+--*---
mesh  1:  +   

*** MODIFIED NODE ANALYSIS EQUATIONS
   0.001   1.000   0.000
   1.000   0.000  10.000

*** NODE VOLTAGES
node  0: +0.000000e+00  1,1
node  1: +1.000000e+01  1,2

*** MESH ANALYSIS EQUATIONS
 1000.000  10.000

*** BRANCH CURRENTS
bran  1+ +1.000000e-02  1,1 E1  1,2 R1  1,1
bran  2+ +0.000000e+00  1,1 G1  _,_

*** KIRCHHOFF CURRENT LAWS

*** KIRCHHOFF VOLTAGE LAWS
loop  1,1 1,2 1,1: -I1*R1+E1=0 

)";

// The report of a description in which nothing is stored.
const char* const empty_dc_report =
    "*** TERMINALS\n\n*** ELEMENTS\n\n*** NODES\n\n*** BRANCHES\n\n*** SPANNING TREE\n\n"
    "*** MESHES\nbran   :\n-------+\n\n*** NODE VOLTAGES\n\n*** MESH ANALYSIS EQUATIONS\n\n"
    "*** BRANCH CURRENTS\n\n*** KIRCHHOFF CURRENT LAWS\n\n*** KIRCHHOFF VOLTAGE LAWS\n\n";
const char* const empty_ac50_report =
    "*** TERMINALS\n\n*** ELEMENTS\n\n*** NODES\n\n*** BRANCHES\n\n*** SPANNING TREE\n\n"
    "*** MESHES\nbran   :\n-------+\n\n*** AC ANALYSIS, FREQ=50\n\n*** NODE VOLTAGES\n\n"
    "*** MESH ANALYSIS EQUATIONS\nreal\nimag\n\n"
    "*** BRANCH CURRENTS\n\n*** KIRCHHOFF CURRENT LAWS\n\n*** KIRCHHOFF VOLTAGE LAWS\n\n";

const char* const parallel_lines[] = {"E1 1,2 1,1 10\n", "R1 1,2 1,1 1000\n", "G1 1,1\n"};

std::string refused(const char* name) {
    return std::string("ERROR: ") + name +
           " divides by zero or overflows (check its value and the frequency)";
}

const std::string cannot_open_input = "ERROR: cannot open input file";
const std::string cannot_open_output = "ERROR: cannot open output file";
const std::string too_many_terminals = "ERROR: too many terminals";
const std::string elems_full = "ERROR: insufficient space in list elems";
const std::string too_many_elements = "ERROR: too many elements";
const std::string terms_full = "ERROR: insufficient space in list terms";
const std::string too_many_nodes = "ERROR: too many nodes";
const std::string eleml_full = "ERROR: insufficient space in list eleml";
const std::string over_100_terminals =
    "ERROR: the circuit has more than 100 terminals; it is not analysed";
const std::string over_200_elements =
    "ERROR: the circuit has more than 200 elements; it is not analysed";
const std::string over_99_unknowns =
    "ERROR: the node analysis needs more than 99 unknowns; the circuit is not analysed";

// Terminal names of the grid: "x,y" for x, y = 0 .. 9, row by row.
std::string grid_name(int i) { return {char('0' + i % 10), ',', char('0' + i / 10)}; }

// A chain of resistors through the terminals first .. first+count.
std::string chain(int count) {
    std::string text;
    auto name = [](int i) { return i < 100 ? grid_name(i) : std::string("a,0"); };
    for (int i = 0; i < count; i++)
        text += "R" + std::to_string(i + 1) + " " + name(i) + " " + name(i + 1) + " 100\n";
    return text;
}

// A source and count - 1 resistors, each from its own terminal to the
// ground terminal: every terminal is a node of its own, so the node
// analysis needs count unknowns for the nodes and one for the source.
std::string star(int count) {
    std::string text = "E1 0,9 _,_ 10\n";
    int made = 1;
    for (int i = 0; made < count; i++) {
        if (grid_name(i) == "0,9") continue;
        text += "R" + std::to_string(made) + " " + grid_name(i) + " _,_ 100\n";
        made++;
    }
    return text;
}

// The tables at capacity: a grid of 99 terminals (0,0 .. 9,9 without 9,9)
// and the ground terminal, 200 elements: the source on the edge 0,0-0,1, a
// ground connection at 0,0, resistors on the other 177 edges, inductors
// beside ten horizontal edges and resistors beside eleven vertical ones.
std::string capacity() {
    std::string text = "E1 0,1 0,0 10\nG1 0,0\n";
    int r = 0, l = 0;
    auto at = [](int x, int y) { return grid_name(y * 10 + x); };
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

// The lines of a text, each without its line end.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
    }
    return lines;
}

enum class report_at { fresh_file, missing_directory, directory };

struct bad_input {
    std::string what;
    std::function<std::string(const std::string& dir)> circuit;  // path of the description
    bool ac = false;
    double freq = 0;
    report_at report = report_at::fresh_file;
    int outcome = RUN_COMPLETE;
    std::function<std::vector<std::string>()> boxes = [] { return std::vector<std::string>{}; };
    std::optional<std::string> exact;         // the whole report
    std::optional<std::string> last_section;  // title of its last section, "" for no report
    std::vector<std::string> contains;        // passages it holds, in this order
    const char* freq_arg = nullptr;           // the tool's frequency argument as typed
    int cli_status = -1;                      // the tool's exit status when not the outcome

    bad_input(std::string w) : what(std::move(w)) {}
    bad_input& fixture(const std::string& name) {
        std::string path = fixtures + name;
        circuit = [path](const std::string&) { return path; };
        return *this;
    }
    bad_input& text(std::function<std::string()> make) {
        circuit = [make](const std::string& dir) {
            std::string path = dir + "/circuit.cir";
            file_write(path, make());
            return path;
        };
        return *this;
    }
    bad_input& text(const std::string& t) {
        return text([t] { return t; });
    }
    bad_input& circuit_dir() {
        circuit = [](const std::string& dir) { return dir; };
        return *this;
    }
    bad_input& report_in(report_at where) {
        report = where;
        return *this;
    }
    // A frequency the tool refuses as a usage error; the library is not run.
    bad_input& tool_frequency(const char* text) {
        ac = true;
        freq_arg = text;
        cli_status = 2;
        return *this;
    }
    bad_input& at(double f) {
        ac = true;
        freq = f;
        return *this;
    }
    bad_input& ended() {
        outcome = RUN_ENDED;
        return *this;
    }
    bad_input& shows(std::vector<std::string> texts) {
        boxes = [texts] { return texts; };
        return *this;
    }
    bad_input& shows_from(const std::string& name) {
        std::string path = fixtures + name;
        boxes = [path] { return lines_of(file_read(path)); };
        return *this;
    }
    bad_input& shows_many(std::vector<std::string> (*make)()) {
        boxes = make;
        return *this;
    }
    bad_input& report_is(std::string text) {
        exact = std::move(text);
        return *this;
    }
    bad_input& ends_with(std::string title) {
        last_section = std::move(title);
        return *this;
    }
    bad_input& holds(std::vector<std::string> passages) {
        contains = std::move(passages);
        return *this;
    }
};

void PrintTo(const bad_input& c, std::ostream* os) { *os << c.what; }

std::vector<std::string> many_x_boxes() {
    // "# " and 10 MiB of x: the first piece of 79 characters is a comment,
    // every later piece a line of x alone.
    const std::string warning = "WARNING: unknown element (ignored): ";
    std::vector<std::string> texts(132730, warning + std::string(79, 'x'));
    texts.push_back(warning + std::string(13, 'x'));
    return texts;
}

std::vector<bad_input> table() {
    const std::string missing = "WARNING: missing terminal or value (ignored): ";
    const std::string too_long = "WARNING: name or value too long (ignored): ";
    const std::string unknown = "WARNING: unknown element (ignored): ";
    const std::string rc = "E1 1,2 1,1 10\nR1 1,2 2,2 100\nC1 2,2 1,1 1e-6\nG1 1,1\n";
    const std::string rl = "E1 1,2 1,1 10\nR1 1,2 2,2 100\nL1 2,2 1,1 1e-3\nG1 1,1\n";
    const std::string parallel = std::string(parallel_lines[0]) + parallel_lines[1] + parallel_lines[2];
    return {
        bad_input("random bytes, DC").fixture("random.cir").shows_from("random.dc.boxes")
            .report_is(empty_dc_report),
        bad_input("random bytes, AC").fixture("random.cir").at(50).shows_from("random.ac.boxes")
            .report_is(empty_ac50_report),
        bad_input("NUL bytes inside lines end them").fixture("nul.cir").shows({missing + "R2"})
            .report_is(parallel_report),
        bad_input("a line of 10 MiB: an element, then blanks")
            .text([] { return "E1 1,2 1,1 10" + std::string(10 << 20, ' ') + "\nR1 1,2 1,1 1000\nG1 1,1\n"; })
            .report_is(parallel_report),
        bad_input("a comment line of 10 MiB: every later piece is a line of its own")
            .text([parallel] { return "# " + std::string(10 << 20, 'x') + "\n" + parallel; })
            .shows_many(many_x_boxes).report_is(parallel_report),
        bad_input("100 000 lines").text([] {
            std::string text = parallel_lines[0];
            for (int i = 2; i < 100000; i++) {
                if (i == 50000) text += parallel_lines[1];
                else text += i % 3 ? "# comment " + std::to_string(i) + "\n" : i % 2 ? " \t \n" : "\n";
            }
            return text + parallel_lines[2];
        }).report_is(parallel_report),
        bad_input("CR LF line ends, the last line without one").fixture("crlf.cir")
            .report_is(parallel_report),
        // A directory opens as a stream on some systems but reads nothing:
        // it is no description, not an empty one.
        bad_input("the description is a directory")
            .circuit_dir().ended().shows({cannot_open_input}).report_is(""),
        bad_input("the report in a directory that does not exist").fixture("parallel.cir")
            .report_in(report_at::missing_directory).ended().shows({cannot_open_output}).report_is(""),
        bad_input("the report path is a directory").fixture("parallel.cir")
            .report_in(report_at::directory).ended().shows({cannot_open_output}).report_is(""),
        bad_input("neither file can be opened").fixture("no-such-file.cir")
            .report_in(report_at::missing_directory).ended()
            .shows({cannot_open_input, cannot_open_output}).report_is(""),
        bad_input("101 terminals").text(chain(100)).ended()
            .shows({too_many_terminals, over_100_terminals}).report_is(""),
        bad_input("a line with two new terminals after the 99th").text(chain(98) + "R99 a,1 a,2 100\n")
            .ended().shows({over_100_terminals}).report_is(""),
        bad_input("201 elements").text([] {
            std::string text;
            for (int i = 1; i <= 201; i++) text += "R" + std::to_string(i) + " 1,1 2,1 100\n";
            return text;
        }).ended().shows({elems_full, too_many_elements, over_200_elements}).report_is(""),
        bad_input("100 terminals and 200 elements, DC").text(capacity())
            .shows({too_many_terminals, elems_full, too_many_elements, terms_full, eleml_full})
            .ends_with("*** KIRCHHOFF VOLTAGE LAWS"),
        bad_input("100 terminals and 200 elements, AC: 99 unknowns").text(capacity()).at(1000)
            .shows({too_many_terminals, elems_full, too_many_elements, terms_full, eleml_full})
            .ends_with("*** KIRCHHOFF VOLTAGE LAWS"),
        bad_input("names, terminals, values and tokens longer than their fields").fixture("long.cir")
            .shows({too_long + "R123456789", too_long + "V1234567", too_long + "A1234567", too_long + "R2",
                    too_long + "R3", too_long + "E2", too_long + "W1", too_long + "G1234567890"})
            .report_is(parallel_report),
        bad_input("names, values and tokens at their fields' limits").fixture("limits.cir")
            .holds({"*** ELEMENTS\n"
                    "R12345678  1,2 1,1  1234567890123456789012\n"
                    "E1   1,2 1,1  10\n"
                    "R1   1,2 1,1  5\n"
                    "R_V123456  1,2 1,1  1000\n"
                    "G1   1,1 _,_\n\n"})
            .ends_with("*** KIRCHHOFF VOLTAGE LAWS"),
        bad_input("unknown kinds").fixture("unknown.cir")
            .shows({unknown + "r1", unknown + "X9", unknown + "9R", unknown + "_R", unknown + "\xce\xa9" "1",
                    unknown + "*R1"})
            .report_is(parallel_report),
        bad_input("missing terminals and values, DC").fixture("missing.cir")
            .shows({missing + "R2", missing + "E2", missing + "W1", missing + "G2", missing + "A1",
                    missing + "L1"})
            .report_is(parallel_report),
        bad_input("missing terminals and values, AC").fixture("missing.cir").at(50)
            .shows({missing + "R2", missing + "E2", missing + "W1", missing + "G2", missing + "A1",
                    missing + "C1", missing + "L1"})
            .holds({"node  1: +1.000000e+01,+0.000000e+00  1,2\n"})
            .ends_with("*** KIRCHHOFF VOLTAGE LAWS"),
        bad_input("a resistor of 0").text("E1 1,2 1,1 10\nR1 1,2 1,1 0\nG1 1,1\n").ended()
            .shows({refused("R1")}).ends_with("*** MESHES"),
        bad_input("a resistor of abc").text("E1 1,2 1,1 10\nR1 1,2 1,1 abc\nG1 1,1\n").ended()
            .shows({refused("R1")}).ends_with("*** MESHES"),
        bad_input("a resistor of 1e-320").text("E1 1,2 1,1 10\nR1 1,2 1,1 1e-320\nG1 1,1\n").ended()
            .shows({refused("R1")}).ends_with("*** MESHES"),
        bad_input("a resistor of -5").text("E1 1,2 1,1 10\nR1 1,2 1,1 -5\nG1 1,1\n")
            .holds({"node  1: +1.000000e+01  1,2\n", "bran  1- +2.000000e+00  1,1 E1  1,2 R1  1,1\n",
                    "loop  1,1 1,2 1,1: +I1*R1+E1=0 \n"})
            .ends_with("*** KIRCHHOFF VOLTAGE LAWS"),
        bad_input("two resistors of 1e308, DC").text("E1 1,2 1,1 10\nR1 1,2 1,1 1e308\nR2 1,2 1,1 1e308\nG1 1,1\n")
            .holds({"node  1: +1.000000e+01  1,2\n", "bran  2+ +0.000000e+00  1,2 R1  1,1\n"})
            .ends_with("*** KIRCHHOFF VOLTAGE LAWS"),
        // The complex quotient squares the pivot's modulus: 1e308 squared
        // overflows although every coefficient is finite.
        bad_input("two resistors of 1e308, AC").text("E1 1,2 1,1 10\nR1 1,2 1,1 1e308\nR2 1,2 1,1 1e308\nG1 1,1\n")
            .at(50).ended().shows({"ERROR: cannot solve the linear system"})
            .ends_with("*** MESH ANALYSIS EQUATIONS"),
        bad_input("a source of 1e308").text("E1 1,2 1,1 1e308\nR1 1,2 1,1 1000\nG1 1,1\n")
            .holds({"node  1: +1.000000e+308  1,2\n", "bran  1+ +1.000000e+305  1,1 E1  1,2 R1  1,1\n"})
            .ends_with("*** KIRCHHOFF VOLTAGE LAWS"),
        bad_input("an inductor of 1e308 at 50 Hz").text("E1 1,2 1,1 10\nR1 1,2 1,1 1000\nL1 1,2 1,1 1e308\nG1 1,1\n")
            .at(50).ended().shows({refused("L1")}).ends_with("*** NODE VOLTAGES"),
        bad_input("a capacitor of 0 at 50 Hz").text("E1 1,2 1,1 10\nR1 1,2 2,2 100\nC1 2,2 1,1 0\nG1 1,1\n")
            .at(50).ended().shows({refused("C1")}).ends_with("*** NODE VOLTAGES"),
        bad_input("an inductor of 0 at 50 Hz").text("E1 1,2 1,1 10\nR1 1,2 2,2 100\nL1 2,2 1,1 0\nG1 1,1\n")
            .at(50).ended().shows({refused("L1")}).ends_with("*** MESHES"),
        bad_input("a frequency of 0 with a capacitor").text(rc).at(0).ended().shows({refused("C1")})
            .holds({"*** AC ANALYSIS, FREQ=0\n\n"}).ends_with("*** NODE VOLTAGES"),
        bad_input("a frequency of 0 with an inductor").text(rl).at(0).ended().shows({refused("L1")})
            .ends_with("*** MESHES"),
        bad_input("a frequency of 0 with resistors only").fixture("parallel.cir").at(0)
            .holds({"*** AC ANALYSIS, FREQ=0\n\n", "node  1: +1.000000e+01,+0.000000e+00  1,2\n"})
            .ends_with("*** KIRCHHOFF VOLTAGE LAWS"),
        bad_input("a negative frequency").text(rc).at(-50)
            .holds({"*** AC ANALYSIS, FREQ=-50\n\n", "node  2: +9.990140e+00,+3.138495e-01  2,2\n"})
            .ends_with("*** KIRCHHOFF VOLTAGE LAWS"),
        bad_input("a frequency of 1e308 with a capacitor").text(rc).at(1e308).ended()
            .shows({refused("C1")}).ends_with("*** MESHES"),
        bad_input("a frequency of 1e308 with an inductor").text(rl).at(1e308).ended()
            .shows({refused("L1")}).holds({"*** AC ANALYSIS, FREQ=1E+308\n\n"})
            .ends_with("*** NODE VOLTAGES"),
        bad_input("the tool: a frequency of abc").fixture("parallel.cir").tool_frequency("abc"),
        bad_input("the tool: a frequency of 1e999").fixture("parallel.cir").tool_frequency("1e999"),
        bad_input("a window with a resistor on one terminal (R5 2,1 2,1)").fixture("selfloop.cir")
            .holds({"*** KIRCHHOFF VOLTAGE LAWS\n"
                    "loop  1,1 1,2 2,2 2,1 1,1: -E1+I1*R1+I1*R2=0 \n"
                    "loop  2,1 2,1: +I3*R5=0 \n\n"}),
        bad_input("a diagonal element: the walk circles a triangle").fixture("diagonal.cir")
            .holds({"*** KIRCHHOFF VOLTAGE LAWS\n"
                    "loop  1,3 3,3 1,3: +I2*R1+I2*R2+I2*R3=0 \n\n"}),
        bad_input("100 node analysis unknowns").text(star(99)).ended()
            .shows({too_many_terminals, terms_full, too_many_nodes, over_99_unknowns}).ends_with("*** MESHES"),
        bad_input("99 node analysis unknowns").text(star(98))
            .holds({"node  1: +1.000000e+01  0,9\n"}).ends_with("*** KIRCHHOFF VOLTAGE LAWS"),
        // Found by fuzzing: each capacitor's impedance is finite at this
        // frequency (1.7e-310 Hz), their sum in the mesh matrix is not.
        bad_input("fuzz: two capacitors whose impedances overflow together").fixture("fuzz_ac_overflow.cir")
            .at(0x0.0203200000000p-1022).ended().shows({unknown + "N9", unknown + "N", refused("C1")}).ends_with("*** NODE VOLTAGES"),
        // Found by fuzzing: the same in the node analysis, two inductors in
        // parallel at 2.8e-309 Hz.
        bad_input("fuzz: two inductors whose admittances overflow together").fixture("fuzz_ac_node_overflow.cir")
            .at(0x0.2000000000000p-1022).ended().shows({missing + "E", refused("L1")}).ends_with("*** MESHES"),
    };
}

void boxes_check(const std::vector<std::string>& expected, const std::vector<std::string>& shown) {
    ASSERT_EQ(expected.size(), shown.size()) << "number of message boxes";
    for (size_t i = 0; i < expected.size(); i++) EXPECT_EQ(expected[i], shown[i]) << "box " << i;
}

std::string last_title(const std::string& report) {
    size_t at = report.rfind("*** ");
    while (at != std::string::npos && at > 0 && report[at - 1] != '\n') at = report.rfind("*** ", at - 1);
    if (at == std::string::npos) return "";
    return report.substr(at, report.find('\n', at) - at);
}

// printf writes an infinite or undefined number as inf, INF, nan or NAN;
// none of the table's inputs spells them itself.
bool prints_non_number(const std::string& report) {
    for (const char* word : {"inf", "INF", "nan", "NAN"})
        if (report.find(word) != std::string::npos) return true;
    return false;
}

void report_check(const bad_input& c, const std::string& report) {
    if (c.exact) {
        EXPECT_EQ(*c.exact, report);
    }
    if (c.last_section) {
        EXPECT_EQ(*c.last_section, last_title(report));
    }
    size_t from = 0;
    for (const std::string& passage : c.contains) {
        size_t at = report.find(passage, from);
        EXPECT_NE(at, std::string::npos) << "the report lacks, in this order:\n" << passage;
        if (at != std::string::npos) from = at + passage.size();
    }
    EXPECT_FALSE(prints_non_number(report)) << "the report prints a non-finite number";
}

std::string report_path(const bad_input& c, const std::string& dir, const char* name) {
    switch (c.report) {
    case report_at::missing_directory: return dir + "/no-such-directory/" + name;
    case report_at::directory: return dir;
    default: return dir + "/" + name;
    }
}

std::string shell_quoted(const std::string& s) { return "'" + s + "'"; }

class bad_input_table : public ::testing::TestWithParam<bad_input> {};

TEST_P(bad_input_table, gets_its_outcome_from_the_library_and_the_tool) {
    const bad_input& c = GetParam();
    std::string dir = scratch_dir();
    std::string circuit = c.circuit(dir);
    std::vector<std::string> boxes = c.boxes();

    // The tool first: a run that hangs is stopped after two minutes.
    std::string report = report_path(c, dir, "tool-report.txt");
    std::string freq_text = c.freq_arg ? c.freq_arg : [&] {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", c.freq);
        return std::string(text);
    }();
    std::string command = "timeout 120 " + shell_quoted(ZOLMET_CLI) + (c.ac ? " ac " : " dc ") + shell_quoted(circuit) +
                          " " + shell_quoted(report) + (c.ac ? " " + shell_quoted(freq_text) : "") + " >" +
                          shell_quoted(dir + "/tool-stdout") + " 2>" + shell_quoted(dir + "/tool-stderr");
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    // The tool refuses a negative frequency, which the library takes.
    bool tool_refuses = c.freq_arg || (c.ac && c.freq < 0);
    int expected_status = tool_refuses ? 2 : c.cli_status >= 0 ? c.cli_status : c.outcome;
    EXPECT_EQ(expected_status, WEXITSTATUS(status)) << command;
    std::string tool_stderr = file_read(dir + "/tool-stderr");
    if (tool_refuses) {
        EXPECT_NE(std::string::npos, tool_stderr.find("\nusage: zolmet")) << tool_stderr;
    }
    if (c.freq_arg) return;
    std::vector<std::string> tool_boxes = lines_of(tool_stderr);
    std::vector<std::string> displayed;
    for (const std::string& text : boxes) displayed.push_back(zolmet::box_text_for_display(text.c_str()));
    if (!tool_refuses) {
        SCOPED_TRACE("the tool");
        boxes_check(displayed, tool_boxes);
        report_check(c, c.report == report_at::fresh_file ? file_read(report) : "");
    }

    // Then the library, which must agree with the tool.
    SCOPED_TRACE("the library");
    std::string library_report = report_path(c, dir, "report.txt");
    box_recorder recorder;
    int outcome = c.ac ? zolmet::AC_analyze_circuit(circuit.c_str(), library_report.c_str(), c.freq)
                       : zolmet::DC_analyze_circuit(circuit.c_str(), library_report.c_str());
    EXPECT_EQ(c.outcome, outcome);
    boxes_check(boxes, recorder.texts());
    std::string text = c.report == report_at::fresh_file ? file_read(library_report) : "";
    report_check(c, text);
    if (c.report == report_at::fresh_file && !tool_refuses) {
        EXPECT_EQ(file_read(report), text) << "the tool's report differs";
    }
}

INSTANTIATE_TEST_SUITE_P(rows, bad_input_table, ::testing::ValuesIn(table()), [](const auto& info) {
    std::string name = std::to_string(info.index) + "_";
    for (char ch : info.param.what) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

}  // namespace
