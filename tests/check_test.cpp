// The checker: a table of bad descriptions, each with the diagnostics it
// must give (line, column, severity, kind and a piece of the text), and the
// text and JSON forms of zolmet check.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "results/check.h"
#include "results/text.h"
#include "tests/support.h"

namespace {

using namespace zolmet_test;

// One diagnostic a case must produce. The two halves are held to different standards: the
// position, severity and code must match exactly, the message only has to contain the given piece,
// so its other wording can change without touching the table.
struct expected {
    // Compared as a whole string with what where() builds, so the spacing and the words error and
    // warning must be spelled just as there.
    std::string where;     // "LINE:COLUMN severity code", "0:0 ..." for the whole file
    // Looked up with find, so it may come from the start, middle or end of the message. An empty
    // piece would be found in any message and check nothing.
    std::string fragment;  // a piece of the message
};

// One row of the table: a circuit, the kind of run it is checked for, and the complete list of
// what the checker must say about it.
struct check_case {
    // Becomes the last part of the GoogleTest name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    std::string what;
    // The full text of the circuit file. It is a std::string with its own length because one case
    // has a NUL byte in the middle.
    std::string description;
    // The test asks for AC when this is 0 or more, so 0 is not a DC run but AC at zero hertz,
    // which capacitor_at_zero_hertz relies on to make a capacitor divide by zero.
    double freq;  // -1: a DC run
    // In the order the checker must return them, with nothing left out: an extra, missing or
    // swapped diagnostic fails the case. An empty list demands that the checker stays silent.
    std::vector<expected> diagnostics;
};

// An array rather than a pointer, so that sizeof sees past the NUL inside; the case subtracts 1 to
// drop the literal's own terminator. The space after \0 also ends the octal escape, which would
// take in a following digit. R1 1,2 1,1 5 fills columns 1 to 12, which puts the NUL at column 13.
const char nul_line[] = "E1 1,2 1,1 10\nR1 1,2 1,1 5\0 R2\nG1 1,1\n";

const std::string divider = "E1 1,2 1,1 10\nR1 1,2 2,2 470\nR2 2,2 1,1 220\nG1 1,1\n";

// Fifty points, each with a source and a resistor to ground: 50 node
// voltages and 50 source currents are more unknowns than the tables hold.
std::string unknowns_100() {
    // The common return of the sources and resistors below, grounded here so that the case does
    // not also draw a warning about ground.
    std::string text = "G1 0,0\n";
    for (int k = 0; k < 50; k++) {
        // Gives 50 distinct points in rows of ten, from 0,1 to 9,5: k = 37 gives 7,4. The second
        // coordinate starts at 1, so no point falls on the ground at 0,0, and each name keeps to
        // the three characters a terminal may have.
        std::string p = std::to_string(k % 10) + "," + std::to_string(1 + k / 10);
        // Two elements meet at each point, so no terminal dangles, and the positive resistor value
        // draws no warning of its own. The case can then expect the error about unknowns alone.
        text += "E" + std::to_string(k) + " " + p + " 0,0 1\nR" + std::to_string(k) + " " + p + " 0,0 1\n";
    }
    return text;
}

// Lines and columns count from 1: in R3 1,2 2,2 1k the value starts at column 12. Within a row the
// positions rise, with 0:0 first, and where an error and a warning share a position the error
// comes first. A new row has to keep the checker's order. Where an E follows the byte-order mark
// the literal is split, because E is a hexadecimal digit and the escape \xBF would swallow it; R,
// X and # need no split.
const std::vector<check_case> cases = {
    {"clean", divider, -1, {}},
    {"clean_ac", divider + "C1 2,2 1,1 1e-6\nL1 2,2 1,1 0.5\n", 50, {}},
    {"unknown_kind", divider + "  X9 1,1 1,2\nr3 1,2 1,1 5\n", -1,
     {{"5:3 warning unknown-kind", "unknown element X9: its kind letter X is none of G W R C L E V A"},
      {"6:1 warning unknown-kind", "kind letters are upper case"}}},
    {"missing_tokens", divider + "R3 1,2 1,1\nR4 1,2\nW2\n", -1,
     {{"5:1 warning missing-token", "R3 lacks its value"},
      {"6:1 warning missing-token", "R4 lacks its second terminal"},
      {"7:1 warning missing-token", "W2 lacks its terminals"}}},
    {"too_long", divider + "R123456789 1,2 1,1 5\nR4 1,2 1,10 5\nV1234567 1,2 1,1 1e6\n", -1,
     {{"5:1 warning too-long", "name R123456789 is too long: at most 9 characters"},
      {"6:8 warning too-long", "terminal name 1,10 is too long: at most 3"},
      {"7:1 warning too-long", "meter name V1234567 is too long: at most 7"}}},
    {"value_suffixes", divider + "R3 1,2 2,2 1k\nR4 1,2 2,2 4k7\nR5 1,2 2,2 2.2meg\nR6 1,2 2,2 10u\nR7 1,2 2,2 4R7\n", -1,
     {{"5:12 warning value-read-in-part", "R3: value 1k is read as 1: SI prefixes are not part of the format; for 1000"},
      {"6:12 warning value-read-in-part", "value 4k7 is read as 4: SI prefixes are not part of the format; for 4700"},
      {"7:12 warning value-read-in-part", "value 2.2meg is read as 2.2: SI prefixes are not part of the format; for 2200000"},
      {"8:12 warning value-read-in-part", "value 10u is read as 10: SI prefixes are not part of the format; for 1e-05"},
      {"9:12 warning value-read-in-part", "value 4R7 is read as 4: SI prefixes are not part of the format; for 4.7"}}},
    {"value_comma_and_others", divider + "R3 1,2 2,2 4,7\nR4 1,2 2,2 470#top\nR5 1,2 2,2 abc\nV1 1,2 2,2 1e6ohm\n",
     -1,
     {{"5:12 warning value-read-in-part", "value 4,7 is read as 4: only a voltage source takes a phasor re,im, and the "
                                          "decimal sign is a point; for 4.7 write 4.7"},
      {"6:12 warning value-read-in-part", "value 470#top is read as 470: a # right after the value is part of it"},
      {"7:12 error divides-by-zero", "R5 divides by zero or overflows"},
      {"7:12 warning value-read-in-part", "value abc is not a number: it is read as 0"},
      {"8:12 warning value-read-in-part", "V1: value 1e6ohm is read as 1e+06: units are not part of the value"}}},
    // The exponent of the number read is too large for an int, and for a double.
    {"value_exponent_beyond_any_double", divider + "R3 1,2 2,2 1e99999999999k\n", -1,
     {{"5:12 error divides-by-zero", "R3 divides by zero or overflows"},
      {"5:12 warning value-read-in-part", "value 1e99999999999k is read as inf: the rest, k, is not part of a number"}}},
    {"source_values", "E1 1,2 1,1 4,7\nE2 2,2 1,1 5,0\nR1 1,2 2,2 5\nG1 1,1\n", -1,
     {{"1:12 warning value-read-in-part", "value 4,7 is read as 4: a DC run reads the real part of a source only"}}},
    {"ac_values", "E1 1,2 1,1 3,4\nE2 2,2 1,1 1,2x\nR1 1,2 2,2 5\nC1 1,2 1,1 10u\nL1 2,2 1,1 1m\nG1 1,1\n", 50,
     {{"2:12 warning value-read-in-part", "read as the phasor 1,2: the rest, x, is not part of a number"},
      {"4:12 warning value-read-in-part", "C1: value 10u is read as 10"},
      {"5:12 warning value-read-in-part", "L1: value 1m is read as 1: SI prefixes are not part of the format; for 0.001"}}},
    {"names_and_terminals", divider + "R1 1,2 2,2 5\nR5 2,2 2,2 100\nR6 1;2 1,1 5\nR7 1,1 5,5 10\n", -1,
     {{"5:1 warning duplicate-name", "duplicate element name R1: R1 (line 2) has it too"},
      {"6:8 warning same-terminals", "R5 joins terminal 2,2 to itself"},
      {"7:4 warning off-grid-terminal", "terminal 1;2 is not a grid point x,y"},
      {"7:4 warning dangling-terminal", "R6 ends at 1;2, which no other element touches"},
      {"8:8 warning dangling-terminal", "R7 ends at 5,5, which no other element touches"}}},
    // An end that only elements the run leaves out touch: the message names
    // them, as a student sees them joined on the drawing.
    {"ends_only_left_out_elements_touch", "E1 1,2 1,1 10\nR1 1,2 2,2 1000\nC1 2,2 2,1 1e-6\nW1 2,1 1,1\n"
                                           "R2 1,2 3,2 5\nV1 3,2 1,1\nV2 3,2 1,1 1e6\nG1 1,1\n", -1,
     {{"2:8 warning dangling-terminal", "R1 ends at 2,2, which no other element of the run touches (C1 is open in a "
                                        "DC run): no current flows through it"},
      {"4:4 warning dangling-terminal", "W1 ends at 2,1, which no other element of the run touches (C1 is open in a "
                                        "DC run)"}}},
    {"ends_only_left_out_elements_touch_ac", "E1 1,2 1,1 10\nR1 1,2 2,2 1000\nC1 2,2 2,1 1e-6\nW1 2,1 1,1\n"
                                              "R2 1,2 3,2 5\nV1 3,2 1,1\nG1 1,1\n", 50,
     {{"5:8 warning dangling-terminal", "R2 ends at 3,2, which no other element of the run touches (V1 is an ideal "
                                        "voltmeter, left out of the run): no current flows through it"}}},
    // The reader skips the mark: the first line's element is read, and
    // checked, as it would be without it.
    {"byte_order_mark", "\xEF\xBB\xBF# a divider\n" + divider, -1,
     {{"1:1 warning byte-order-mark", "byte-order mark: the reader skips it, but other programs may read it as text"}}},
    {"byte_order_mark_before_an_element", "\xEF\xBB\xBFR1 1,2 1,1 4k7\nE1 1,2 1,1 10\nG1 1,1\n", -1,
     {{"1:1 warning byte-order-mark", "byte-order mark: the reader skips it"},
      {"1:12 warning value-read-in-part", "R1: value 4k7 is read as 4: SI prefixes are not part of the format"}}},
    {"byte_order_mark_before_an_unknown_kind", "\xEF\xBB\xBFX1 1,2 1,1 5\n" + divider, -1,
     {{"1:1 warning byte-order-mark", "byte-order mark: the reader skips it"},
      {"1:1 warning unknown-kind", "unknown element X1: its kind letter X is none"}}},
    {"carriage_return_alone", "E1 1,2 1,1 10\rR1 1,2 1,1 5\nR2 1,2 1,1 5\r\nG1 1,1\r\n", -1,
     {{"1:12 warning value-read-in-part", "value 10\\rR1 is read as 10"},
      {"1:14 warning carriage-return", "carriage return without a line feed"}}},
    {"nul_byte", std::string(nul_line, sizeof nul_line - 1), -1,
     {{"2:13 warning nul-byte", "NUL byte: the reader ignores the rest of this piece"}}},
    {"long_line", "E1 1,2 1,1 10" + std::string(66, ' ') + "R1 1,2 1,1 5\nG1 1,1\n", -1,
     {{"1:80 warning long-line", "line longer than 79 characters: the reader reads the rest, from here, as a line"}}},
    // With the mark, the pieces fall as they would without it, and so do
    // the columns: the second piece of the first line starts at column 80.
    {"long_line_after_a_byte_order_mark",
     "\xEF\xBB\xBF" "E1 1,2 1,1 10" + std::string(66, ' ') + "R1 1,2 1,1 4k7\nG1 1,1\n", -1,
     {{"1:1 warning byte-order-mark", "byte-order mark"},
      {"1:80 warning long-line", "line longer than 79 characters"},
      {"1:91 warning value-read-in-part", "R1: value 4k7 is read as 4"}}},
    {"short_circuit", "E1 1,1 3,1 10\nR1 1,1 3,1 5\nW1 1,1 3,1\nG1 1,1\n", -1,
     {{"1:1 error short-circuit",
       "short circuit: the loop 1,1 3,1 1,1 through E1 (line 1) W1 (line 3) has no impedance; the run stops here"}}},
    {"short_through_inductor_in_dc", "E1 1,1 3,1 10\nL1 3,1 1,1 0.1\nG1 1,1\n", -1,
     {{"1:1 error short-circuit", "through E1 (line 1) L1 (line 2)"}}},
    {"no_path_to_ground", divider + "R3 5,5 6,5 1\nR4 6,5 5,5 2\n", -1,
     {{"5:1 warning no-path-to-ground", "no path to ground: 5,5 6,5 get no node voltage (elements R3 (line 5) R4 (line 6))"}}},
    {"no_ground", "E1 1,2 1,1 10\nR1 1,2 1,1 5\n", -1,
     {{"0:0 warning no-ground", "no ground connection (no G element)"}}},
    {"empty", "# nothing\n\n", -1, {{"0:0 warning no-elements", "the description holds no element"}}},
    {"mesh_unsolvable", "E1 1,2 1,1 10\nR1 1,2 1,1 2\nL1 1,1 3,1 0.1\nW1 3,1 1,1\nG1 1,1\n", -1,
     {{"3:1 error unsolvable", "the mesh analysis cannot solve its system: mesh 2: its impedances add up to 0 ohms, "
                               "below the solver's limit of 1e-08 (elements L1 (line 3) W1 (line 4))"}}},
    {"node_unsolvable", "E1 1,2 1,1 10\nR1 1,2 3,2 1e9\nR2 3,2 1,1 1e9\nG1 1,1\n", -1,
     {{"2:1 error unsolvable", "the node analysis cannot solve its system: node 2 (3,2): its admittances add up to "
                               "2e-09 S, below the solver's limit of 1e-08 (elements R1 (line 2) R2 (line 3))"}}},
    // In AC the limit is a modulus of 1e-6: 1 uF at 0.1 Hz admits 6.283e-7 S,
    // less 1.6e-9 S for the inductor.
    {"node_unsolvable_in_ac", "E1 1,2 1,1 10\nC1 1,2 3,2 1e-6\nL1 3,2 1,1 1e9\nG1 1,1\n", 0.1,
     {{"2:1 error unsolvable", "node 2 (3,2): its admittances add up to 6.267"}}},
    // Admittances that cancel at a node, and ones that cancel only in the
    // whole system: the rows of 1,2 and 2,2, (2, -1) and (-1, 0.5), are
    // singular though neither diagonal entry is small.
    {"cancelling_admittances", "E1 1,2 1,1 10\nR1 1,2 3,2 1\nR2 3,2 1,1 -1\nG1 1,1\n", -1,
     {{"2:1 error unsolvable", "node 2 (3,2): its admittances add up to 0 S"},
      {"3:12 warning value-not-positive", "R2: value -1 is negative: a resistor has a positive value; the run "
                                          "computes with -1 as written"}}},
    {"unsolvable_elsewhere", "E1 1,3 1,1 10\nR9 1,3 1,1 5\nR1 1,2 1,1 1\nR2 2,2 1,1 -2\nR3 1,2 2,2 1\nG1 1,1\n", -1,
     {{"0:0 error unsolvable", "the node analysis cannot solve its system: its coefficients leave no usable pivot"},
      {"4:12 warning value-not-positive", "R2: value -2 is negative"}}},
    {"divides_by_zero", "E1 1,2 1,1 10\nR1 1,2 1,1 0\nG1 1,1\n", -1,
     {{"2:12 error divides-by-zero", "R1 divides by zero or overflows (check its value and the frequency); its value is 0"},
      {"2:12 warning value-not-positive", "R1: value 0 is zero: a resistor of 0 ohms divides by zero (for a plain "
                                          "connection use a wire W)"}}},
    // Values no real part has, in AC where capacitors and inductors keep
    // theirs (the inductor of 0 ends the run); a value that is no number is
    // named once, as not a number; a DC run reads no capacitor value, and a
    // source may be negative.
    {"values_not_positive", divider + "C1 2,2 1,1 -1e-6\nL1 2,2 1,1 0.0\nR3 1,2 2,2 -0k\nR4 1,2 2,2 x\nE2 3,2 1,1 -5\n"
                            "R5 3,2 1,1 1\n", 50,
     {{"5:12 warning value-not-positive", "C1: value -1e-6 is negative: a capacitor has a positive value; the run "
                                          "computes with -1e-06 as written"},
      {"6:12 error divides-by-zero", "L1 divides by zero or overflows"},
      {"6:12 warning value-not-positive", "L1: value 0.0 is zero: an inductor of 0 henries divides by zero"},
      {"7:12 warning value-read-in-part", "R3: value -0k is read as -0"},
      {"7:12 warning value-not-positive", "R3: value -0k is zero: a resistor of 0 ohms"},
      {"8:12 warning value-read-in-part", "R4: value x is not a number: it is read as 0"}}},
    {"capacitor_value_unread_in_dc", divider + "C1 2,2 1,1 -1e-6\n", -1, {}},
    {"capacitor_at_zero_hertz", divider + "C1 2,2 1,1 1e-6\n", 0,
     {{"5:12 error divides-by-zero", "C1 divides by zero or overflows"}}},
    {"too_many_unknowns", unknowns_100(), -1,
     {{"0:0 error too-many-unknowns", "the node analysis needs more than 99 unknowns"}}},
};

// Puts a diagnostic into the form the table uses, such as 5:12 warning value-read-in-part, so that
// a mismatch prints readably. The parentheses are needed because + binds tighter than the
// conditional.
std::string where(const zolmet::diagnostic& d) {
    return std::to_string(d.line) + ":" + std::to_string(d.column) + (d.error ? " error " : " warning ") + d.code;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// check_case. It makes a failure show the case's name instead of a dump of the struct's bytes.
void PrintTo(const check_case& c, std::ostream* os) { *os << c.what; }

// An empty fixture: it only tells TEST_P which parameter type to hand out. Each row of the table
// runs as a test of its own, so one failing row does not hide the others.
class check : public ::testing::TestWithParam<check_case> {};

// Compares in two steps: first the whole list of positions, severities and codes, then the
// messages one by one.
TEST_P(check, finds_each_problem_at_its_line_and_column) {
    const check_case& c = GetParam();
    std::string path = scratch_dir() + "/circuit.cir";
    // The NUL case needs the bytes after the NUL in the file too: the G1 line stands there, and
    // without it the checker would have no ground to find.
    file_write(path, c.description);
    // The sign of freq picks the kind of run: -1 gives false, a DC run, while 0 and 50 give true.
    std::vector<zolmet::diagnostic> found = zolmet::circuit_check(path.c_str(), c.freq >= 0, c.freq);
    std::vector<std::string> got, wanted;
    for (const auto& d : found) got.push_back(where(d));
    for (const auto& e : c.diagnostics) wanted.push_back(e.where);
    // An assertion that ends the test, because the loop below indexes both lists with the same i
    // and needs them equally long. On failure it also prints the checker's full text, messages
    // included.
    ASSERT_EQ(wanted, got) << zolmet::diagnostics_text(path.c_str(), found);
    for (std::size_t i = 0; i < found.size(); i++)
        EXPECT_NE(std::string::npos, found[i].message.find(c.diagnostics[i].fragment))
            << found[i].message << "\n  wanted: " << c.diagnostics[i].fragment;
}

// The lambda names each test after its row, so a single case can be picked with a filter, for
// example one ending in /short_circuit.
INSTANTIATE_TEST_SUITE_P(descriptions, check, ::testing::ValuesIn(cases),
                         [](const auto& info) { return info.param.what; });

// Uses a circuit with one finding about the whole file and one with a position, because the two
// are printed differently: the first has no line and column after the path, the second has 2:12.
TEST(check_output, gnu_lines_a_summary_and_the_same_as_json) {
    std::string path = scratch_dir() + "/circuit.cir";
    file_write(path, "E1 1,2 1,1 10\nR1 1,2 1,1 1k\n");
    auto found = zolmet::circuit_check(path.c_str(), false, 0);
    EXPECT_EQ(path + ": warning: no ground connection (no G element): no node voltage is computed\n" + path +
                  ":2:12: warning: R1: value 1k is read as 1: SI prefixes are not part of the format; for 1000 "
                  "write 1000\n" +
                  path + ": 0 errors, 2 warnings\n",
              zolmet::diagnostics_text(path.c_str(), found));
    // The JSON is made from the same list as the text above, so the two forms can be compared
    // entry by entry.
    auto list = nlohmann::json::parse(zolmet::diagnostics_json(path.c_str(), found));
    // Stops here on a wrong count, since the checks below index the first two entries.
    ASSERT_EQ(2u, list.size());
    EXPECT_TRUE(list[0]["line"].is_null());
    EXPECT_EQ(2, list[1]["line"]);
    EXPECT_EQ(12, list[1]["column"]);
    EXPECT_EQ("warning", list[1]["severity"]);
    EXPECT_EQ("value-read-in-part", list[1]["code"]);
    // The message must come through JSON's escaping and parsing unchanged.
    EXPECT_EQ(found[1].message, list[1]["message"]);
    // An empty list gives one plain sentence instead of a summary with zero counts.
    EXPECT_EQ(path + ": no problems found\n", zolmet::diagnostics_text(path.c_str(), {}));
}

// Columns count characters: a Greek name in UTF-8 takes two bytes a letter.
TEST(check_output, columns_count_characters) {
    std::string path = scratch_dir() + "/circuit.cir";
    // R and the two Greek letters take columns 1 to 3, the terminals start at 5 and 9, and the
    // value at 13. Counted in bytes the value would start at 15.
    file_write(path, "E1 1,2 1,1 10\nR\xCE\xB1\xCE\xB2 1,2 1,1 1k\nG1 1,1\n");
    auto found = zolmet::circuit_check(path.c_str(), false, 0);
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ("2:13 warning value-read-in-part", where(found[0]));
}

// The studio's build has no to_chars for doubles: its printf form gives
// the same texts, on values of every size and on random bit patterns.
TEST(number_text, printed_form_is_the_to_chars_form) {
    // Chosen for the edges of the format. In the shortest form 10000 stays written out, as 1e+04
    // is no shorter, while 100000 becomes 1e+05. The sum 0.1 + 0.2 needs 17 significant digits,
    // and 5e-324 is the smallest positive double. The infinities are listed by hand because the
    // random loop drops them.
    std::vector<double> values = {0.0, -0.0, 1, -1, 10000, 100000, 1e-7, 0.1 + 0.2, 4700, 2.2e6, 1e21,
                                  123456789012345680000.0, 5e-324, std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(), 0.001, 0.0015, 1.5e-5, 3e-12,
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    // The fixed seed, with a generator whose output the C++ standard defines, gives the same
    // patterns in every run, so a failure can be repeated.
    std::mt19937_64 bits(23);
    for (int i = 0; i < 50000; i++) {
        std::uint64_t b = bits();
        double v;
        // Copies the bits instead of converting the number. Random bits spread the exponents over
        // the whole range of a double, where converted integers would all be large. A pointer cast
        // would break the aliasing rules.
        std::memcpy(&v, &b, sizeof v);
        // A pattern whose exponent bits are all ones is an infinity or a NaN, about one in 2048,
        // and is skipped.
        if (std::isfinite(v)) values.push_back(v);
    }
    // Values from 4.7e-20 to 4.7e20, to step through the sizes where the form changes between
    // written out and exponent. Most random patterns need 16 or 17 digits, while many of these are
    // short.
    for (int k = -20; k <= 20; k++) values.push_back(std::pow(10.0, k) * 4.7);
    // Compares the texts, not the numbers, so a lost minus sign on -0.0 would show. The first
    // mismatch ends the test, which keeps one fault from printing thousands of lines.
    for (double v : values) ASSERT_EQ(zolmet::number_text(v), zolmet::number_text_printed(v)) << v;
}

}  // namespace
