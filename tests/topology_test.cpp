// The topology listings: nodes, branches, spanning tree and meshes (with the
// no-path-to-ground warning before them), the mesh rows that live from one
// run to the next, and the capacity messages of the node and branch stages.
// Every expected listing was worked out by hand from the circuit.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "tests/support.h"

namespace {

using namespace zolmet_test;

// The topology part of a report: from the no-path-to-ground warning (or the
// node listing when there is none) up to the section after the meshes.
std::string topology_sections(const std::string& report) {
    size_t from = report.find("*** WARNING: NO PATH TO GROUND\n");
    if (from == std::string::npos) from = report.find("*** NODES\n");
    if (from == std::string::npos) return "";
    size_t meshes = report.find("*** MESHES\n", from);
    if (meshes == std::string::npos) return report.substr(from);
    size_t next = report.find("\n*** ", meshes);
    return report.substr(from, next == std::string::npos ? std::string::npos : next + 1 - from);
}

// The lines of one section, title excluded, up to its empty line.
std::vector<std::string> section_lines(const std::string& report, const std::string& title) {
    std::vector<std::string> lines;
    size_t at = report.find(title + "\n");
    if (at == std::string::npos) return lines;
    at += title.size() + 1;
    for (;;) {
        size_t end = report.find('\n', at);
        if (end == std::string::npos || end == at) break;
        lines.push_back(report.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

struct topology_case {
    const char* name;
    const char* circuit;  // description text; nullptr: the divider example
    double freq;          // -1 for DC
    const char* expected;
};

void PrintTo(const topology_case& c, std::ostream* os) { *os << c.name; }

const char* const divider_sections =
    "*** NODES\n"
    "node  0:  _,_ G1  1,1 W1  3,1\n"
    "node  1:  1,2 W_A1 2,2\n"
    "node  2:  3,2\n"
    "\n"
    "*** BRANCHES\n"
    "bran  1:  [2,2...1,1]  2,2 W_A1 1,2 E1  1,1\n"
    "bran  2:  [2,2...3,2]  2,2 R1  3,2\n"
    "bran  3:  [2,2...3,2]  2,2 R_V2 3,2\n"
    "bran  4:  [3,2...1,1]  3,2 R2  3,1 W1  1,1\n"
    "bran  5:  [1,1..._,_]  1,1 G1  _,_\n"
    "\n"
    "*** SPANNING TREE\n"
    "2,2   1..1,1   5.._,_\n"
    "      2..3,2\n"
    "\n"
    "*** MESHES\n"
    "bran   :  1  2  3  4  5\n"
    "-------+--------*--*---\n"
    "mesh  1:     -  +      \n"
    "mesh  2:  -  +     +   \n"
    "\n";

// An isolated ring of two resistors and a source, no ground: every terminal
// is in the warning, there is no node, and the ring is one branch that
// starts and ends at 1,1, alone in its tree and a link.
const char* const ungrounded_ring = "E1 1,2 1,1 5\nR1 1,2 2,2 100\nR2 2,2 1,1 200\n";
const char* const ungrounded_ring_sections =
    "*** WARNING: NO PATH TO GROUND\n"
    " 1,2 2,2 1,1\n"
    "*** NODES\n"
    "\n"
    "*** BRANCHES\n"
    "bran  1:  [1,1...1,1]  1,1 R2  2,2 R1  1,2 E1  1,1\n"
    "\n"
    "*** SPANNING TREE\n"
    "1,1\n"
    "\n"
    "*** MESHES\n"
    "bran   :  1\n"
    "-------+--*\n"
    "mesh  1:  +\n"
    "\n";

// Nodes 1 and 2 hang on ground through resistors only; node 2 is started
// from 1,2, first in the terminal order once reached. G1 shares 1,1 with R1
// alone and still forms its own branch; R2 W2 R3 close a ring at 3,1.
const char* const resistor_reached =
    "G1 1,1\nR1 1,1 2,1 100\nW1 2,1 3,1\nR2 3,1 1,2 200\nW2 1,2 2,2\nR3 2,2 3,1 300\n";
const char* const resistor_reached_sections =
    "*** NODES\n"
    "node  0:  _,_ G1  1,1\n"
    "node  1:  2,1 W1  3,1\n"
    "node  2:  1,2 W2  2,2\n"
    "\n"
    "*** BRANCHES\n"
    "bran  1:  [3,1...3,1]  3,1 R2  1,2 W2  2,2 R3  3,1\n"
    "bran  2:  [1,1...3,1]  1,1 R1  2,1 W1  3,1\n"
    "bran  3:  [1,1..._,_]  1,1 G1  _,_\n"
    "\n"
    "*** SPANNING TREE\n"
    "3,1   2..1,1   3.._,_\n"
    "\n"
    "*** MESHES\n"
    "bran   :  1  2  3\n"
    "-------+--*------\n"
    "mesh  1:  +      \n"
    "\n";

// A tree three levels deep: each line leaves blank what it shares with the
// line before. R7 runs opposite to its parallel tree branch R3, so both get
// +1 in its mesh.
const char* const deep_tree =
    "G1 1,1\nR1 1,1 2,1 10\nR2 1,1 1,2 20\nR3 2,1 3,1 30\nR4 2,1 2,2 40\n"
    "R5 3,1 4,1 50\nR6 3,1 3,2 60\nR7 3,1 2,1 70\n";
const char* const deep_tree_sections =
    "*** NODES\n"
    "node  0:  _,_ G1  1,1\n"
    "node  1:  1,2\n"
    "node  2:  2,1\n"
    "node  3:  2,2\n"
    "node  4:  3,1\n"
    "node  5:  3,2\n"
    "node  6:  4,1\n"
    "\n"
    "*** BRANCHES\n"
    "bran  1:  [1,1...1,2]  1,1 R2  1,2\n"
    "bran  2:  [2,1...2,2]  2,1 R4  2,2\n"
    "bran  3:  [3,1...3,2]  3,1 R6  3,2\n"
    "bran  4:  [1,1...2,1]  1,1 R1  2,1\n"
    "bran  5:  [3,1...2,1]  3,1 R7  2,1\n"
    "bran  6:  [2,1...3,1]  2,1 R3  3,1\n"
    "bran  7:  [3,1...4,1]  3,1 R5  4,1\n"
    "bran  8:  [1,1..._,_]  1,1 G1  _,_\n"
    "\n"
    "*** SPANNING TREE\n"
    "1,1   8.._,_\n"
    "      4..2,1   6..3,1   7..4,1\n"
    "                        3..3,2\n"
    "               2..2,2\n"
    "      1..1,2\n"
    "\n"
    "*** MESHES\n"
    "bran   :  1  2  3  4  5  6  7  8\n"
    "-------+--------------*---------\n"
    "mesh  1:              +  +      \n"
    "\n";

// Two separate parts: a source with two parallel resistors, grounded, and an
// ungrounded ring of four resistors, which gets no node, is one branch and
// is a second root that reaches nothing.
const char* const two_parts =
    "E1 1,2 1,1 5\nR1 1,2 1,1 100\nR3 3,2 4,2 10\nR4 4,2 4,1 20\nR5 4,1 3,1 30\n"
    "R6 3,1 3,2 40\nR2 1,2 1,1 200\nG1 1,1\n";
const char* const two_parts_sections =
    "*** WARNING: NO PATH TO GROUND\n"
    " 3,2 4,2 3,1 4,1\n"
    "*** NODES\n"
    "node  0:  _,_ G1  1,1\n"
    "node  1:  1,2\n"
    "\n"
    "*** BRANCHES\n"
    "bran  1:  [1,2...1,1]  1,2 E1  1,1\n"
    "bran  2:  [1,2...1,1]  1,2 R1  1,1\n"
    "bran  3:  [1,2...1,1]  1,2 R2  1,1\n"
    "bran  4:  [3,2...3,2]  3,2 R3  4,2 R4  4,1 R5  3,1 R6  3,2\n"
    "bran  5:  [1,1..._,_]  1,1 G1  _,_\n"
    "\n"
    "*** SPANNING TREE\n"
    "1,2   1..1,1   5.._,_\n"
    "3,2\n"
    "\n"
    "*** MESHES\n"
    "bran   :  1  2  3  4  5\n"
    "-------+-----*--*--*---\n"
    "mesh  1:  -  +         \n"
    "mesh  2:  -     +      \n"
    "mesh  3:           +   \n"
    "\n";

// Two parallel wires: no short circuit (the loop holds no source); one wire
// joins 2,1 to node 0; each wire is a link, W1 running the way of its tree
// branch (-1 there), W2 against it (+1).
const char* const parallel_wires = "E1 1,2 1,1 5\nW1 1,1 2,1\nW2 2,1 1,1\nR1 1,2 2,1 100\nG1 1,1\n";
const char* const parallel_wires_sections =
    "*** NODES\n"
    "node  0:  _,_ G1  1,1 W1  2,1\n"
    "node  1:  1,2\n"
    "\n"
    "*** BRANCHES\n"
    "bran  1:  [1,1...2,1]  1,1 E1  1,2 R1  2,1\n"
    "bran  2:  [1,1...2,1]  1,1 W1  2,1\n"
    "bran  3:  [2,1...1,1]  2,1 W2  1,1\n"
    "bran  4:  [1,1..._,_]  1,1 G1  _,_\n"
    "\n"
    "*** SPANNING TREE\n"
    "1,1   1..2,1\n"
    "      4.._,_\n"
    "\n"
    "*** MESHES\n"
    "bran   :  1  2  3  4\n"
    "-------+-----*--*---\n"
    "mesh  1:  -  +      \n"
    "mesh  2:  +     +   \n"
    "\n";

// An inductor joins its terminals into one node in DC only; its branch is
// the same in both runs.
const char* const inductor_series = "R1 1,2 1,1 10\nL1 1,2 2,2 0.1\nR2 2,2 1,1 20\nG1 1,1\n";
const char* const inductor_series_tail =
    "*** BRANCHES\n"
    "bran  1:  [1,1...1,1]  1,1 R2  2,2 L1  1,2 R1  1,1\n"
    "bran  2:  [1,1..._,_]  1,1 G1  _,_\n"
    "\n"
    "*** SPANNING TREE\n"
    "1,1   2.._,_\n"
    "\n"
    "*** MESHES\n"
    "bran   :  1  2\n"
    "-------+--*---\n"
    "mesh  1:  +   \n"
    "\n";
const std::string inductor_series_dc = std::string("*** NODES\n"
                                                   "node  0:  _,_ G1  1,1\n"
                                                   "node  1:  1,2 L1  2,2\n"
                                                   "\n") +
                                       inductor_series_tail;
const std::string inductor_series_ac = std::string("*** NODES\n"
                                                   "node  0:  _,_ G1  1,1\n"
                                                   "node  1:  1,2\n"
                                                   "node  2:  2,2\n"
                                                   "\n") +
                                       inductor_series_tail;

// An inductor parallel to a source is a short circuit in DC only; in AC the
// two form a ring closing at 1,1.
const char* const source_inductor = "E1 1,1 2,1 10\nL1 2,1 1,1 0.01\nG1 1,1\n";
const char* const source_inductor_ac =
    "*** NODES\n"
    "node  0:  _,_ G1  1,1\n"
    "node  1:  2,1\n"
    "\n"
    "*** BRANCHES\n"
    "bran  1:  [1,1...1,1]  1,1 E1  2,1 L1  1,1\n"
    "bran  2:  [1,1..._,_]  1,1 G1  _,_\n"
    "\n"
    "*** SPANNING TREE\n"
    "1,1   2.._,_\n"
    "\n"
    "*** MESHES\n"
    "bran   :  1  2\n"
    "-------+--*---\n"
    "mesh  1:  +   \n"
    "\n";

class topology_listings : public ::testing::TestWithParam<topology_case> {};

TEST_P(topology_listings, match_the_hand_derived_sections) {
    const topology_case& c = GetParam();
    run_result r = c.circuit == nullptr ? analyze_file(ZOLMET_EXAMPLES_DIR "/divider.cir", c.freq)
                                        : analyze(c.circuit, c.freq);
    EXPECT_EQ(c.expected, topology_sections(r.report));
    EXPECT_EQ(std::string::npos, r.report.find("*** SHORT CIRCUITS"));
}

INSTANTIATE_TEST_SUITE_P(
    circuits, topology_listings,
    ::testing::Values(
        topology_case{"divider", nullptr, -1, divider_sections},
        topology_case{"ungrounded_ring", ungrounded_ring, -1, ungrounded_ring_sections},
        topology_case{"resistor_reached", resistor_reached, -1, resistor_reached_sections},
        topology_case{"deep_tree", deep_tree, -1, deep_tree_sections},
        topology_case{"two_parts", two_parts, -1, two_parts_sections},
        topology_case{"parallel_wires", parallel_wires, -1, parallel_wires_sections},
        topology_case{"inductor_series_dc", inductor_series, -1, inductor_series_dc.c_str()},
        topology_case{"inductor_series_ac", inductor_series, 50, inductor_series_ac.c_str()},
        topology_case{"source_inductor_ac", source_inductor, 50, source_inductor_ac}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(topology, divider_shows_only_the_readers_warning) {
    run_result r = analyze_file(ZOLMET_EXAMPLES_DIR "/divider.cir");
    EXPECT_EQ(zolmet::RUN_COMPLETE, r.outcome);
    EXPECT_EQ(std::vector<std::string>{"WARNING: unknown element (ignored): X9"}, r.boxes);
}

TEST(topology, inductor_parallel_to_a_source_ends_the_dc_run_only) {
    run_result dc = analyze(source_inductor);
    EXPECT_EQ(zolmet::RUN_ENDED, dc.outcome);
    EXPECT_NE(std::string::npos, dc.report.find("*** SHORT CIRCUITS\nshort 1,1 2,1 1,1\n\n"));
    run_result ac = analyze(source_inductor, 50);
    EXPECT_EQ(zolmet::RUN_COMPLETE, ac.outcome);
    EXPECT_TRUE(ac.boxes.empty());
}

// A path as deep as the terminals allow: a chain 0,1 - 1,1 - ... - k,1
// (single characters 0-9, A-Z, a-z) with a stub resistor from every inner
// chain terminal i,1 to i,2. The stubs sort first, so branch i is the stub
// at i,1 and branch k+j the chain resistor from j,1; the root is 1,1.
TEST(topology, deep_path_is_indented_level_by_level) {
    const std::string chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int k = 50;  // 51 chain terminals and 49 stubs: 100 terminals
    auto chain = [&](int i) { return std::string(1, chars[i]) + ",1"; };
    auto stub = [&](int i) { return std::string(1, chars[i]) + ",2"; };
    std::string circuit = "R0 " + chain(0) + " " + chain(1) + " 1\n";
    for (int i = 1; i < k; i++) {
        circuit += "RS" + std::to_string(i) + " " + chain(i) + " " + stub(i) + " 1\n";
        circuit += "R" + std::to_string(i) + " " + chain(i) + " " + chain(i + 1) + " 1\n";
    }
    auto step = [](int bran, const std::string& name) {
        char text[16];
        std::snprintf(text, sizeof text, "  %2d..", bran);
        return text + name;
    };
    std::vector<std::string> expected;
    expected.push_back(chain(1) + step(k, chain(0)));
    expected.push_back(std::string(3, ' ') + step(1, stub(1)));
    for (int i = 2; i < k; i++)
        expected.push_back(std::string((i - 2) * 9 + 3, ' ') + step(k + i - 1, chain(i)) + step(i, stub(i)));
    expected.push_back(std::string((k - 2) * 9 + 3, ' ') + step(2 * k - 1, chain(k)));

    run_result r = analyze(circuit);
    EXPECT_EQ(expected, section_lines(r.report, "*** SPANNING TREE"));
    EXPECT_EQ(std::vector<std::string>{"ERROR: too many terminals"}, r.boxes);
}

// 99 terminals each grounded by its own G element, and the ground terminal:
// the one node takes the 100th cell of the node lists.
TEST(topology, hundred_grounded_terminals_fill_the_node_lists_once) {
    std::string circuit, node_line = "node  0:  _,_";
    for (int i = 0; i < 99; i++) {
        std::string name = "G" + std::to_string(i + 1);
        std::string term = std::string(1, "ABCDEFGHIJ"[i / 10]) + "," + "0123456789"[i % 10];
        circuit += name + " " + term + "\n";
        char cell[16];
        std::snprintf(cell, sizeof cell, " %-3s %s", name.c_str(), term.c_str());
        node_line += cell;
    }
    run_result r = analyze(circuit);
    EXPECT_EQ(std::vector<std::string>{node_line}, section_lines(r.report, "*** NODES"));
    EXPECT_EQ((std::vector<std::string>{"ERROR: too many terminals",
                                        "ERROR: insufficient space in list terms"}),
              r.boxes);
}

// G1 and 199 resistors, all between 1,1 and 2,1: no element is in series
// with another, so the 200 elements make 200 branches.
TEST(topology, two_hundred_lone_elements_fill_the_branch_lists) {
    std::string circuit = "G1 1,1\n";
    for (int i = 2; i <= 200; i++) circuit += "R" + std::to_string(i) + " 1,1 2,1 100\n";
    run_result r = analyze(circuit);
    std::vector<std::string> branches = section_lines(r.report, "*** BRANCHES");
    ASSERT_EQ(200u, branches.size());
    for (int b = 0; b < 199; b++) {
        char head[32];
        std::snprintf(head, sizeof head, "bran %2d:  [1,1...2,1]  1,1 R", b + 1);
        EXPECT_EQ(head, branches[b].substr(0, std::string(head).size()));
    }
    EXPECT_EQ("bran 200:  [1,1..._,_]  1,1 G1  _,_", branches[199]);
    EXPECT_EQ((std::vector<std::string>{"ERROR: insufficient space in list elems",
                                        "ERROR: too many elements",
                                        "ERROR: insufficient space in list eleml",
                                        "ERROR: too many branches"}),
              r.boxes);
}

std::vector<int> mesh_row(int l) {
    return std::vector<int>(zolmet::mesh_B[l], zolmet::mesh_B[l] + zolmet::bran_n);
}

// The mesh rows outlive their run; a run that ends at the short circuits
// leaves them alone, and the next run that builds meshes releases them
// before it allocates its own.
TEST(topology, mesh_rows_live_until_the_next_mesh_stage) {
    analyze(two_parts);
    ASSERT_EQ(3, zolmet::mesh_n);
    EXPECT_EQ((std::vector<int>{-1, 1, 0, 0, 0}), mesh_row(0));
    EXPECT_EQ((std::vector<int>{-1, 0, 1, 0, 0}), mesh_row(1));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 0}), mesh_row(2));
    zolmet::direc* rows[3] = {zolmet::mesh_B[0], zolmet::mesh_B[1], zolmet::mesh_B[2]};

    run_result shorted = analyze("E1 1,1 3,1 5\nW1 1,1 3,1\n");
    EXPECT_EQ(zolmet::RUN_ENDED, shorted.outcome);
    ASSERT_EQ(3, zolmet::mesh_n);
    for (int l = 0; l < 3; l++) EXPECT_EQ(rows[l], zolmet::mesh_B[l]);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 0}), mesh_row(2));

    analyze(resistor_reached);
    ASSERT_EQ(1, zolmet::mesh_n);
    EXPECT_EQ((std::vector<int>{1, 0, 0}), mesh_row(0));
    EXPECT_EQ(nullptr, zolmet::mesh_B[1]);  // released rows are cleared
    EXPECT_EQ(nullptr, zolmet::mesh_B[2]);

    analyze("G1 1,1\nR1 1,1 2,1 5\n");  // a tree without links
    EXPECT_EQ(0, zolmet::mesh_n);
    EXPECT_EQ(nullptr, zolmet::mesh_B[0]);
}

}  // namespace
