// The topology stages: deep spanning trees, the mesh rows that live from one
// run to the next, and the capacity messages of the node and branch stages.
// The listings of nodes, branches, spanning tree and meshes (with the
// no-path-to-ground warning before them) are golden sections,
// tests/golden/topo_*.sections, worked out by hand from their circuits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "tests/support.h"

namespace {

using namespace zolmet_test;

const std::string source_inductor = golden_dir + "topo_short_inductor.cir";
const std::string two_parts = golden_dir + "topo_two_parts.cir";
const std::string resistor_reached = golden_dir + "topo_resistor_reached.cir";

TEST(topology, inductor_parallel_to_a_source_ends_the_dc_run_only) {
    run_result dc = analyze_file(source_inductor);
    EXPECT_EQ(zolmet::RUN_ENDED, dc.outcome);
    EXPECT_NE(std::string::npos, dc.report.find("*** SHORT CIRCUITS\nshort 1,1 2,1 1,1\n\n"));
    run_result ac = analyze_file(source_inductor, 50);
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
    analyze_file(two_parts);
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

    analyze_file(resistor_reached);
    ASSERT_EQ(1, zolmet::mesh_n);
    EXPECT_EQ((std::vector<int>{1, 0, 0}), mesh_row(0));
    EXPECT_EQ(nullptr, zolmet::mesh_B[1]);  // released rows are cleared
    EXPECT_EQ(nullptr, zolmet::mesh_B[2]);

    analyze("G1 1,1\nR1 1,1 2,1 5\n");  // a tree without links
    EXPECT_EQ(0, zolmet::mesh_n);
    EXPECT_EQ(nullptr, zolmet::mesh_B[0]);
}

}  // namespace
