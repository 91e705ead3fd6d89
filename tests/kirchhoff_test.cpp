// The Kirchhoff law listings: small drawings whose current-law and
// voltage-law sections were worked out by hand, the walks that must end
// without a line, and a property over generated grid circuits: in every AC
// report the value terms of each law line add up to zero.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/model/reader.h"
#include "analysis/model/tables.h"
#include "analysis/report/report.h"
#include "analysis/run/analyze.h"
#include "analysis/topology/topology.h"
#include "tests/support.h"

namespace {

using namespace zolmet_test;

const std::string KCL = "*** KIRCHHOFF CURRENT LAWS";
const std::string KVL = "*** KIRCHHOFF VOLTAGE LAWS";

struct law_case {
    const char* name;
    const char* circuit;
    double freq;      // -1 for DC
    const char* kcl;  // expected current-law lines and the closing empty line; nullptr: not checked
    const char* kvl;  // expected voltage-law lines and the closing empty line; nullptr: not checked
};

// Terminal 3,1: branch 1 (wires and E2 from 1,1 over the top) ends there,
// branch 2 (over row 0) and branch 3 (R3, E3) start there. In DC the
// current of branch 3 flows against its direction (E3 outweighs E2); in AC
// the currents are 0.5, 0.25-0.1j and 0.25+0.1j.
const char* const kcl_example_dc =
    "W0 1,1 1,2\nW1 1,2 3,2\nE2 3,1 3,2 10\nW3 3,1 3,0\nR2 3,0 1,0 10\nW2 1,0 1,1\n"
    "R3 3,1 2,1 10\nE3 2,1 1,1 15\nG1 1,1\n";
const char* const kcl_example_ac =
    "W0 1,1 1,2\nW1 1,2 3,2\nE2 3,1 3,2 0.25,-0.1\nW3 3,1 3,0\nR2 3,0 1,0 1\nW2 1,0 1,1\n"
    "R3 3,1 2,1 1\nE3 2,1 1,1 0,-0.2\nG1 1,1\n";

// Window 1,1 1,3 3,3 3,1: E1 on the left side crossed from its second
// terminal to its first, R1 on branch 2 (3,3 is split by the stub R9).
const char* const kvl_example_dc =
    "E1 1,3 1,1 10\nW1 1,3 3,3\nR1 3,3 3,1 5\nW2 3,1 1,1\nR9 3,3 4,3 1\nG1 1,1\n";
// The same corners as one branch from 1,1 round to 1,1; omega*C1 = 0.2 at
// 50 Hz, so the current is -1-1j.
const char* const kvl_example_ac =
    "E1 1,1 1,3 10,0\nR1 1,3 3,3 5\nC1 3,3 3,1 6.366197723675814e-4\nW1 3,1 1,1\nG1 1,1\n";
// omega*L1 = 5 at 50 Hz: current 2 against the branch in DC, -1+1j in AC.
const char* const inductor_loop =
    "E1 1,1 1,3 10\nR1 1,3 3,3 5\nL1 3,3 3,1 0.015915494309189534\nW1 3,1 1,1\nG1 1,1\n";
// A ring branch whose ends are at 2,3, in the middle of the top side.
const char* const ring_mid_side =
    "E1 1,1 1,3 10\nW2 1,3 2,3\nR1 2,3 3,3 5\nW3 3,3 3,1\nW4 3,1 1,1\nG1 2,3\n";
// R9 stands up from 2,1 across the top side to 2,4: it is first in the
// element order, its walk comes back over itself, and the window's walk,
// which would turn into it at 2,1, leaves it alone because it is marked.
const char* const dead_end =
    "E1 1,1 1,3 10\nR1 1,3 3,3 5\nR2 3,3 3,1 5\nW1 3,1 2,1\nW2 2,1 1,1\nR9 2,1 2,4 1\nG1 1,1\n";
// R5 has both terminals at 2,2. The first walk arrives at 2,2 heading along
// x and goes straight on through R5 again and again: it never returns, so
// the window writes no line; R5's own walk is a loop of one branch.
const char* const self_loop =
    "E1 1,1 1,2 10\nR1 1,2 2,2 10\nR5 2,2 2,2 100\nR2 2,2 3,2 10\nR3 3,2 3,1 10\nW1 3,1 1,1\n"
    "G1 1,1\n";
// The diagonal stub R9 from the corner 1,3 into the window starts the
// first walk at its free end 2,2; at 1,3 the walk takes the top side and
// then circles the window for ever without coming back to 2,2.
const char* const diagonal =
    "R9 1,3 2,2 1\nW3 1,2 1,3\nE1 1,1 1,2 10\nR1 1,3 3,3 5\nW1 3,3 3,1\nW2 3,1 1,1\nG1 1,1\n";
// The diagonal R3 runs from its first terminal 3,1 to 2,2 (x smaller, y
// larger), and the first walk arrives along it at 3,1. There R2 leaves
// along x: written from 3,1 its preference remainder is -1, so it is never
// taken and the walk turns back (no line); written from 4,1 the remainder
// is 3 and the walk closes the window.
const char* const diagonal_remainder_negative =
    "E1 2,2 4,2 10\nR1 4,2 4,1 5\nR2 3,1 4,1 5\nR3 3,1 2,2 10\nR8 3,1 3,0 1\nG1 2,2\n";
const char* const diagonal_remainder_positive =
    "E1 2,2 4,2 10\nR1 4,2 4,1 5\nR2 4,1 3,1 5\nR3 3,1 2,2 10\nR8 3,1 3,0 1\nG1 2,2\n";
// R5 has both terminals at the window's corner 2,1: a walk that takes it
// keeps taking it and never comes back, yet the window gets its line, and
// R5's own walk is a loop of one branch.
const char* const corner_self_loop =
    "E1 1,2 1,1 10\nR1 1,2 2,2 1000\nR2 2,2 2,1 1000\nW1 2,1 1,1\nR5 2,1 2,1 100\nG1 1,1\n";
// A triangle with a diagonal side above a source: the walk from E1 goes
// round the triangle and never comes back to 1,0, so only the triangle's
// own walk writes a line.
const char* const triangle =
    "E1 1,3 1,0 10\nR1 1,3 3,3 100\nR2 3,3 1,2 100\nR3 1,2 1,3 100\nG1 1,0\n";
// A source and a resistor without any loop.
const char* const no_loop = "E1 1,1 1,2 5\nR1 1,2 2,2 10\nG1 1,1\n";
// Eight resistors with long names on one branch: the value text of the
// loop line is far longer than 199 characters and is written whole.
const char* const long_line =
    "E1 1,1 1,3 12,12\nRtopside1 1,3 2,3 1\nRtopside2 2,3 3,3 2\nRtopside3 3,3 4,3 3\n"
    "Rtopside4 4,3 5,3 4\nRtopside5 5,3 6,3 5\nRtopside6 6,3 7,3 6\nRtopside7 7,3 8,3 7\n"
    "Rtopside8 8,3 9,3 8\nW1 9,3 9,1\nW2 9,1 1,1\nG1 1,1\n";

const law_case law_cases[] = {
    {"current_law_example_dc", kcl_example_dc, -1, "term 3,1 +I1-I2+I3=0\n\n", nullptr},
    {"current_law_example_ac", kcl_example_ac, 50,
     "term 3,1 +I1-I2-I3=0  I1=0.5,0 -I2=-0.25,0.1 -I3=-0.25,-0.1\n\n", nullptr},
    {"voltage_law_example_dc", kvl_example_dc, -1, "term 3,3 +I1-I2-I3=0\nterm 4,3 +I3=0\n\n",
     "loop  1,1 1,3 3,3 3,1 1,1: -E1+I2*R1=0 \n\n"},
    {"voltage_law_example_ac", kvl_example_ac, 50, "\n",
     "loop  1,1 1,3 3,3 3,1 1,1: +E1+VR1+VC1=0   E1=10,0  VR1=-5,-5  VC1=-5,5\n\n"},
    {"inductor_dc", inductor_loop, -1, "\n", "loop  1,1 1,3 3,3 3,1 1,1: +E1-I1*R1=0 \n\n"},
    {"inductor_ac", inductor_loop, 50, "\n",
     "loop  1,1 1,3 3,3 3,1 1,1: +E1+VR1+VL1=0   E1=10,0  VR1=-5,5  VL1=-5,-5\n\n"},
    {"ring_from_mid_side", ring_mid_side, -1, "\n",
     "loop  2,3 3,3 3,1 1,1 1,3 2,3: -I1*R1+E1=0 \n\n"},
    {"dead_end_marked", dead_end, -1, "term 2,4 +I1=0\nterm 2,1 -I1-I2+I3=0\n\n",
     "loop  1,1 1,3 3,3 3,1 1,1: +E1-I2*R1-I2*R2=0 \n\n"},
    {"self_loop_walk_bounded", self_loop, -1, "term 2,2 -I1+I2=0\n\n",
     "loop  2,2 2,2: +I3*R5=0 \n\n"},
    {"diagonal_walk_bounded", diagonal, -1, "term 1,3 -I1-I2+I3=0\nterm 2,2 +I1=0\n\n",
     "loop  1,1 1,3 3,3 3,1 1,1: +E1-I3*R1=0 \n\n"},
    {"self_loop_on_a_corner", corner_self_loop, -1, nullptr,
     "loop  1,1 1,2 2,2 2,1 1,1: -E1+I1*R1+I1*R2=0 \nloop  2,1 2,1: +I3*R5=0 \n\n"},
    {"diagonal_side_circles_the_triangle", triangle, -1, nullptr, "loop  1,3 3,3 1,3: +I2*R1+I2*R2+I2*R3=0 \n\n"},
    {"negative_remainder_never_taken", diagonal_remainder_negative, -1, nullptr, "\n"},
    {"same_heading_other_way_round", diagonal_remainder_positive, -1, nullptr,
     "loop  2,2 3,1 4,1 4,2 2,2: +I1*R3+I2*R2+I2*R1-E1=0 \n\n"},
    {"no_loop", no_loop, -1, "term 2,2 +I1=0\n\n", "\n"},
    {"long_ac_line", long_line, 50, "\n",
     "loop  1,1 1,3 9,3 9,1 1,1: "
     "+E1+VRtopside1+VRtopside2+VRtopside3+VRtopside4+VRtopside5+VRtopside6+VRtopside7"
     "+VRtopside8=0   E1=12,12  VRtopside1=-0.333333,-0.333333  VRtopside2=-0.666667,-0.666667"
     "  VRtopside3=-1,-1  VRtopside4=-1.33333,-1.33333  VRtopside5=-1.66667,-1.66667"
     "  VRtopside6=-2,-2  VRtopside7=-2.33333,-2.33333  VRtopside8=-2.66667,-2.66667\n\n"},
};

void PrintTo(const law_case& c, std::ostream* os) { *os << c.name; }

class law_listing : public ::testing::TestWithParam<law_case> {};

TEST_P(law_listing, sections_match) {
    const law_case& c = GetParam();
    run_result r = analyze(c.circuit, c.freq);
    ASSERT_EQ(zolmet::RUN_COMPLETE, r.outcome) << r.report;
    EXPECT_TRUE(r.boxes.empty());
    if (c.kcl) {
        EXPECT_EQ(KCL + "\n" + c.kcl, section(r.report, KCL));
    }
    if (c.kvl) {
        EXPECT_EQ(KVL + "\n" + c.kvl, section(r.report, KVL));
    }
}

INSTANTIATE_TEST_SUITE_P(drawings, law_listing, ::testing::ValuesIn(law_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A loop of wires only cannot reach the listing in a run (its mesh makes
// the mesh system singular), so the listing is called on the tables the
// reader and the branch stage leave: the symbolic part is empty.
TEST(voltage_law_listing, wire_loop_has_empty_symbolic_part) {
    box_recorder boxes;
    FILE* in = std::tmpfile();
    FILE* out = std::tmpfile();
    ASSERT_NE(nullptr, in);
    ASSERT_NE(nullptr, out);
    std::fputs("W1 1,1 1,2\nW2 1,2 2,2\nW3 2,2 2,1\nW4 2,1 1,1\nG1 1,1\n", in);
    std::rewind(in);
    zolmet::anal = zolmet::ANAL_DC;
    zolmet::fp_debug = out;
    ASSERT_EQ(0, zolmet::circuit_create(in));
    zolmet::bran_create();
    for (int b = 0; b < zolmet::bran_n; b++) zolmet::bran_i_dir[b] = 1;
    long listed = std::ftell(out);
    zolmet::KVL_fprint(out);
    std::fseek(out, listed, SEEK_SET);
    std::string text;
    for (int ch; (ch = std::fgetc(out)) != EOF;) text += static_cast<char>(ch);
    std::fclose(in);
    std::fclose(out);
    EXPECT_EQ("loop  1,1 1,2 2,2 2,1 1,1: =0 \n\n", text);
    EXPECT_TRUE(boxes.texts().empty());
}

// Property: over generated grid circuits, every AC current-law line and
// every AC voltage-law line has value terms that add up to zero within
// the precision they are printed with.

// A small deterministic generator, the same on every platform.
struct draw {
    std::mt19937 engine;
    explicit draw(unsigned seed) : engine(seed) {}
    unsigned below(unsigned n) { return static_cast<unsigned>(engine() % n); }
};

// Elements on the edges of a 4 x 3 grid, each present with probability
// 0.6: mostly resistors, capacitors and inductors of 1 to 100 ohms of
// impedance at 50 Hz, some sources and wires; ground at 1,1.
std::string grid_circuit(unsigned seed) {
    draw d(seed);
    const double omega = 6.283185307179586 * 50;
    std::ostringstream text;
    text.precision(6);
    int count = 0;
    bool grounded = false;
    for (int x = 1; x <= 4; x++) {
        for (int y = 1; y <= 3; y++) {
            for (int dir = 0; dir < 2; dir++) {
                int x1 = x + (dir == 0), y1 = y + (dir == 1);
                if (x1 > 4 || y1 > 3 || d.below(10) >= 6) continue;
                std::string a = std::to_string(x) + "," + std::to_string(y);
                std::string b = std::to_string(x1) + "," + std::to_string(y1);
                if (d.below(2)) std::swap(a, b);
                double ohms = 1 + d.below(100);
                unsigned kind = d.below(20);
                count++;
                const char* kinds = "RRRRRRRRRCCCCLLLLEEW";
                text << kinds[kind] << count << " " << a << " " << b;
                if (kinds[kind] == 'R') text << " " << ohms;
                if (kinds[kind] == 'C') text << " " << 1 / (omega * ohms);
                if (kinds[kind] == 'L') text << " " << ohms / omega;
                if (kinds[kind] == 'E') {
                    int re = int(d.below(21)) - 10;
                    int im = int(d.below(21)) - 10;
                    text << " " << re << "," << im;
                }
                text << "\n";
                grounded = grounded || a == "1,1" || b == "1,1";
            }
        }
    }
    if (grounded) text << "G1 1,1\n";
    return text.str();
}

// The value terms of one law line ("NAME=re,im" after the "=0" of the
// symbolic part) must add up to zero, each part within a tolerance of
// 1e-5 times the number of terms times the largest part: %G keeps six
// significant digits, so each printed part is off by at most 5e-6 of it.
void expect_terms_cancel(const std::string& line, const std::string& circuit) {
    size_t eq = line.find("=0");
    ASSERT_NE(std::string::npos, eq) << line;
    std::istringstream terms(line.substr(eq + 2));
    double re = 0, im = 0, largest = 0;
    int n = 0;
    for (std::string term; terms >> term;) {
        size_t value = term.find('=');
        ASSERT_NE(std::string::npos, value) << line;
        char* end = nullptr;
        double part_re = std::strtod(term.c_str() + value + 1, &end);
        ASSERT_EQ(',', *end) << line;
        double part_im = std::strtod(end + 1, &end);
        ASSERT_EQ('\0', *end) << line;
        re += part_re;
        im += part_im;
        largest = std::fmax(largest, std::fmax(std::fabs(part_re), std::fabs(part_im)));
        n++;
    }
    double tolerance = 1e-5 * n * largest + 1e-12;
    EXPECT_LE(std::fabs(re), tolerance) << line << "\n" << circuit;
    EXPECT_LE(std::fabs(im), tolerance) << line << "\n" << circuit;
}

TEST(law_values, add_up_to_zero_in_generated_grid_circuits) {
    int complete = 0, checked = 0;
    for (unsigned seed = 1; seed <= 40; seed++) {
        std::string circuit = grid_circuit(seed);
        run_result r = analyze(circuit, 50);
        if (r.outcome != zolmet::RUN_COMPLETE) continue;  // short circuit or singular system
        complete++;
        for (const std::string& title : {KCL, KVL}) {
            for (const std::string& line : lines_of(section(r.report, title))) {
                // The title, the closing empty line and a wire loop have no value term.
                if (line.find('=') == line.rfind('=')) continue;
                expect_terms_cancel(line, circuit);
                checked++;
            }
        }
    }
    // The property is only worth something when most circuits were analysed.
    EXPECT_GE(complete, 25);
    EXPECT_GE(checked, 200);
}

}  // namespace
