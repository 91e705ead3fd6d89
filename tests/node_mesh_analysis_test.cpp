// Node analysis, mesh analysis and the node voltage and branch current
// listings, through whole runs: the results left in the tables, the sign and
// clean-up rules of the branch currents, and the refusals that end a run.
// Whole reports are in tests/golden/solve_*.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "tests/support.h"

namespace {

using namespace zolmet_test;

std::string golden(const std::string& name) { return zolmet_test::golden_dir + name + ".cir"; }

TEST(node_analysis, source_in_parallel_with_resistor_leaves_voltage_and_source_current) {
    zolmet::node_v[0] = 99;
    run_result r = analyze_file(golden("solve_parallel_source"));
    ASSERT_EQ(zolmet::RUN_COMPLETE, r.outcome);
    EXPECT_EQ(0, zolmet::node_v[0]);
    EXPECT_EQ(10, zolmet::node_v[1]);
    EXPECT_EQ(-5, zolmet::node_v[2]);  // the current into the source at its first terminal

    r = analyze_file(golden("solve_parallel_source"), 50);
    ASSERT_EQ(zolmet::RUN_COMPLETE, r.outcome);
    EXPECT_EQ(10, zolmet::node_V[1].Re);
    EXPECT_EQ(0, zolmet::node_V[1].Im);
    EXPECT_EQ(-5, zolmet::node_V[2].Re);
    EXPECT_EQ(0, zolmet::node_V[2].Im);
}

TEST(mesh_analysis, currents_keep_magnitude_and_direction_apart_in_dc_only) {
    run_result r = analyze_file(golden("solve_divider"));
    ASSERT_EQ(zolmet::RUN_COMPLETE, r.outcome);
    EXPECT_NEAR(-0.06, zolmet::node_v[4], 1e-15);  // the source current follows the voltages
    const double magnitude[] = {0.06, 0.03, 0.03, 0.06, 0};
    const int direction[] = {-1, +1, +1, -1, +1};
    ASSERT_EQ(5, zolmet::bran_n);
    for (int b = 0; b < 5; b++) {
        EXPECT_NEAR(magnitude[b], zolmet::bran_i[b], 1e-15) << "branch " << b + 1;
        EXPECT_EQ(direction[b], zolmet::bran_i_dir[b]) << "branch " << b + 1;
    }
    r = analyze_file(golden("solve_rcl"), 50);
    ASSERT_EQ(zolmet::RUN_COMPLETE, r.outcome);
    for (int b = 0; b < 5; b++) EXPECT_EQ(+1, zolmet::bran_i_dir[b]) << "branch " << b + 1;
}

// A source in parallel with a resistor of 1: one ring branch from 1,1
// through E1 (against it) and R1, so the branch current equals the source
// value and the node voltage too.
struct source_case {
    const char* value;
    double freq;       // DC, or the frequency of an AC run
    const char* node;  // the value part of node 1's line
    const char* bran;  // the value part of branch 1's line
};

class source_values : public ::testing::TestWithParam<source_case> {};

TEST_P(source_values, node_voltage_and_branch_current_lines) {
    const source_case& c = GetParam();
    std::string circuit = std::string("E1 1,2 1,1 ") + c.value + "\nR1 1,2 1,1 1\nG1 1,1\n";
    run_result r = analyze(circuit, c.freq);
    ASSERT_EQ(zolmet::RUN_COMPLETE, r.outcome);
    EXPECT_TRUE(r.boxes.empty());
    std::string zero = c.freq == DC ? "+0.000000e+00" : "+0.000000e+00,+0.000000e+00";
    EXPECT_EQ(std::string("*** NODE VOLTAGES\n") +
                  "node  0: " + zero + "  1,1\n"
                  "node  1: " + c.node + "  1,2\n\n",
              section(r.report, "*** NODE VOLTAGES"));
    std::string g = c.freq == DC ? "+ " : ": ";
    EXPECT_EQ(std::string("*** BRANCH CURRENTS\n") +
                  "bran  1" + c.bran + "  1,1 E1  1,2 R1  1,1\n"
                  "bran  2" + g + zero + "  1,1 G1  _,_\n\n",
              section(r.report, "*** BRANCH CURRENTS"));
}

INSTANTIATE_TEST_SUITE_P(
    table, source_values,
    ::testing::Values(
        source_case{"10", DC, "+1.000000e+01", "+ +1.000000e+01"},
        source_case{"-2", DC, "-2.000000e+00", "- +2.000000e+00"},
        // Below 1e-10 in magnitude a DC current is 0, flowing along its branch.
        source_case{"-1e-15", DC, "-1.000000e-15", "+ +0.000000e+00"},
        source_case{"1e-15", DC, "+1.000000e-15", "+ +0.000000e+00"},
        source_case{"-1e-10", DC, "-1.000000e-10", "- +1.000000e-10"},
        source_case{"1e-6", DC, "+1.000000e-06", "+ +1.000000e-06"},
        source_case{"1e-120", DC, "+1.000000e-120", "+ +0.000000e+00"},
        source_case{"5,3", DC, "+5.000000e+00", "+ +5.000000e+00"},
        source_case{"6,8", 50, "+6.000000e+00,+8.000000e+00", ": +6.000000e+00,+8.000000e+00"},
        source_case{"-3,-4", 50, "-3.000000e+00,-4.000000e+00", ": -3.000000e+00,-4.000000e+00"},
        source_case{"5", 50, "+5.000000e+00,+0.000000e+00", ": +5.000000e+00,+0.000000e+00"},
        source_case{",3", 50, "+0.000000e+00,+0.000000e+00", ": +0.000000e+00,+0.000000e+00"},
        // In AC the limit is a squared modulus of 1e-10.
        source_case{"1e-6", 50, "+1.000000e-06,+0.000000e+00", ": +0.000000e+00,+0.000000e+00"},
        source_case{"0,2e-5", 50, "+0.000000e+00,+2.000000e-05", ": +0.000000e+00,+2.000000e-05"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Their listings are golden sections: solve_no_ground and solve_ground_only.
TEST(node_analysis, fewer_than_two_nodes_write_no_system) {
    zolmet::node_v[0] = 99;
    run_result r = analyze_file(golden("solve_no_ground"));
    ASSERT_EQ(zolmet::RUN_COMPLETE, r.outcome);
    EXPECT_EQ(0, zolmet::node_v[0]);
    EXPECT_EQ("", section(r.report, "*** MODIFIED NODE ANALYSIS EQUATIONS"));

    zolmet::node_V[0] = {99, 99};
    r = analyze_file(golden("solve_ground_only"), 50);
    ASSERT_EQ(zolmet::RUN_COMPLETE, r.outcome);
    EXPECT_EQ(0, zolmet::node_V[0].Re);
    EXPECT_EQ(0, zolmet::node_V[0].Im);
    EXPECT_EQ("", section(r.report, "*** MODIFIED NODE ANALYSIS EQUATIONS"));
}

// The currents an earlier run left in the tables show nowhere.
TEST(mesh_analysis, circuit_without_loops_has_no_currents) {
    for (double freq : {DC, 50.0}) {
        analyze_file(golden("solve_divider"));
        run_result r = analyze_file(golden("solve_tree"), freq);
        ASSERT_EQ(zolmet::RUN_COMPLETE, r.outcome);
        std::string expected = file_read(golden_dir + (freq == DC ? "solve_tree.dc" : "solve_tree.ac-50") + ".sections");
        EXPECT_EQ(expected, sections_like(r.report, expected));
    }
}

// Values that would put an infinity into a system end the run before that
// system is listed, with a message naming the element.
struct refusal_case {
    const char* name;
    const char* circuit;
    double freq;
    const char* element;
    const char* last_title;  // the last section the report holds
};

class refusals : public ::testing::TestWithParam<refusal_case> {};

TEST_P(refusals, end_the_run_with_a_message_naming_the_element) {
    const refusal_case& c = GetParam();
    run_result r = analyze(c.circuit, c.freq);
    EXPECT_EQ(zolmet::RUN_ENDED, r.outcome);
    EXPECT_EQ(std::vector<std::string>{std::string("ERROR: ") + c.element +
                                       " divides by zero or overflows (check its value and the "
                                       "frequency)"},
              r.boxes);
    EXPECT_EQ(c.last_title, last_title(r.report));
    EXPECT_EQ('\n', r.report.back());
}

const char* const node_refused = "*** MESHES";
const char* const mesh_refused = "*** NODE VOLTAGES";

INSTANTIATE_TEST_SUITE_P(
    table, refusals,
    ::testing::Values(
        refusal_case{"resistor_of_0", "E1 1,2 1,1 10\nR1 1,2 1,1 0\nG1 1,1\n", DC, "R1",
                     node_refused},
        refusal_case{"resistor_without_number", "E1 1,2 1,1 10\nR7 1,2 1,1 k1\nG1 1,1\n", DC,
                     "R7", node_refused},
        refusal_case{"conductance_overflows", "E1 1,2 1,1 10\nR1 1,2 1,1 1e-320\nG1 1,1\n", DC,
                     "R1", node_refused},
        refusal_case{"conductances_overflow_together",
                     "E1 1,2 1,1 10\nR1 1,2 1,1 1e-308\nR2 1,2 1,1 1e-308\nG1 1,1\n", DC, "R2",
                     node_refused},
        refusal_case{"source_overflows", "E1 1,2 1,1 1e999\nR1 1,2 1,1 1\nG1 1,1\n", DC, "E1",
                     node_refused},
        refusal_case{"ac_source_part_overflows", "E1 1,2 1,1 1,-1e999\nR1 1,2 1,1 1\nG1 1,1\n",
                     50, "E1", node_refused},
        refusal_case{"inductor_of_0", "E1 1,2 3,2 10\nL1 3,2 1,1 0\nR1 1,2 1,1 1\nG1 1,1\n", 50,
                     "L1", node_refused},
        refusal_case{"inductor_at_frequency_0",
                     "E1 1,2 3,2 10\nL1 3,2 1,1 0.1\nR1 1,2 1,1 1\nG1 1,1\n", 0, "L1",
                     node_refused},
        // A capacitor of 0, or any capacitor at frequency 0, adds nothing to
        // the node analysis; the mesh analysis divides by it.
        refusal_case{"capacitor_of_0",
                     "E1 1,2 1,1 10\nR1 1,2 3,2 1\nC1 3,2 1,1 0\nR2 3,2 1,1 1\nG1 1,1\n", 50, "C1",
                     mesh_refused},
        refusal_case{"capacitor_at_frequency_0",
                     "E1 1,2 1,1 10\nR1 1,2 3,2 1\nC1 3,2 1,1 1e-6\nR2 3,2 1,1 1\nG1 1,1\n", 0,
                     "C1", mesh_refused},
        // A resistance that overflows conducts nothing, but its impedance is
        // infinite.
        refusal_case{"resistance_overflows",
                     "E1 1,2 1,1 10\nR1 1,2 3,2 1\nR2 3,2 1,1 1\nR3 3,2 1,1 1e999\nG1 1,1\n", DC,
                     "R3", mesh_refused},
        // Without a ground terminal only the mesh analysis sees the sum.
        refusal_case{"impedances_overflow_together",
                     "E1 1,2 1,1 10\nR1 1,2 3,2 1e308\nR2 3,2 1,1 1e308\n", DC, "R2",
                     mesh_refused}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(node_analysis, solution_that_overflows_ends_the_run_like_a_singular_system) {
    // Two sources of 1e308 in series put 2e308 on node 1,2.
    run_result r = analyze("E1 1,2 3,2 1e308\nE2 3,2 1,1 1e308\nR1 1,2 1,1 1\nG1 1,1\n");
    EXPECT_EQ(zolmet::RUN_ENDED, r.outcome);
    EXPECT_EQ(std::vector<std::string>{"ERROR: cannot solve the linear system"}, r.boxes);
    EXPECT_EQ("*** MODIFIED NODE ANALYSIS EQUATIONS", last_title(r.report));
}

// 99 terminals on the grid besides the ground terminal: 0,0 is grounded and
// each of the others is joined to it by a resistor of 1, so there are 99
// nodes. Each source lies across one of those resistors.
std::string many_nodes(int sources) {
    std::string text = "G1 0,0\n";
    std::vector<std::string> names;
    for (char x = '0'; x <= '9'; x++)
        for (char y = '0'; y <= '9'; y++)
            if (x != '0' || y != '0') names.push_back(std::string{x, ',', y});
    names.resize(98);
    for (size_t i = 0; i < names.size(); i++)
        text += "R" + std::to_string(i + 1) + " " + names[i] + " 0,0 1\n";
    for (int s = 0; s < sources; s++)
        text += "E" + std::to_string(s + 1) + " " + names[s] + " 0,0 5\n";
    return text;
}

TEST(node_analysis, at_most_99_unknowns) {
    const std::string refusal =
        "ERROR: the node analysis needs more than 99 unknowns; the circuit is not analysed";
    run_result r = analyze(many_nodes(1));  // 98 node voltages and 1 source current
    ASSERT_EQ(zolmet::RUN_COMPLETE, r.outcome);
    ASSERT_EQ(99, zolmet::node_n);
    EXPECT_NE(std::string::npos, r.report.find(": +5.000000e+00  0,1\n"));
    EXPECT_EQ(-5, zolmet::node_v[99]);  // the last entry of the table
    for (const std::string& box : r.boxes) EXPECT_NE(refusal, box);

    r = analyze(many_nodes(2));
    EXPECT_EQ(zolmet::RUN_ENDED, r.outcome);
    ASSERT_FALSE(r.boxes.empty());
    EXPECT_EQ(refusal, r.boxes.back());
    EXPECT_EQ("*** MESHES", last_title(r.report));
}

}  // namespace
