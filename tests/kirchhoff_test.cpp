// The Kirchhoff law listings: a wire loop listed straight from the tables,
// and a property over generated grid circuits: in every AC report the value
// terms of each law line add up to zero. Small drawings whose current-law
// and voltage-law sections were worked out by hand, and the walks that must
// end without a line, are golden sections: tests/golden/law_*.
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
    zolmet::report_stream report(out);
    zolmet::fp_debug = &report;
    ASSERT_EQ(0, zolmet::circuit_create(in));
    zolmet::bran_create();
    for (int b = 0; b < zolmet::bran_n; b++) zolmet::bran_i_dir[b] = 1;
    report.flush();
    long listed = std::ftell(out);
    zolmet::KVL_fprint(&report);
    report.flush();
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
