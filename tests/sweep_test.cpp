// The sweep's re-solve against whole AC runs, its frequencies, and the
// probes it finds in the tables and reads from them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "analysis/run/sweep.h"
#include "tests/support.h"

namespace {

using namespace zolmet;
using namespace zolmet_test;

// What an AC run leaves for the listings: the stage it reached, the node
// voltages and branch currents, and its message boxes.
struct ac_values {
    run_stage reached;
    std::vector<phasor> node_voltages, branch_currents;
    std::vector<std::string> boxes;
};

ac_values values_left(run_stage reached, std::vector<std::string> boxes) {
    ac_values v{reached, {}, {}, boxes};
    if (reached >= STAGE_NODE_ANALYSIS) v.node_voltages.assign(node_V, node_V + node_n);
    if (reached >= STAGE_MESH_ANALYSIS) v.branch_currents.assign(bran_I, bran_I + bran_n);
    return v;
}

// Bit for bit: the same doubles, -0 and +0 told apart.
void expect_same(const std::vector<phasor>& a, const std::vector<phasor>& b, const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    if (!a.empty()) {
        EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(phasor))) << what;
    }
}

const std::string lc_loop =
    "E1 1,2 1,1 1\n"
    "L1 1,2 2,2 10e-3\n"
    "C1 2,2 2,1 1e-6\n"
    "W1 2,1 1,1\n"
    "G1 1,1\n";

// One preparation serves every frequency, in any order, and each solve
// leaves what a whole AC run at that frequency leaves, where the run ends
// early too: at 0 Hz the inductor is refused and the LC loop has no
// solution at its resonance (no node voltages), while a huge inductance
// leaves the node voltages and fails the mesh system.
TEST(sweep, each_solve_leaves_what_the_ac_run_leaves) {
    std::string lc = scratch_dir() + "/lc.cir";
    file_write(lc, lc_loop);
    std::string huge = scratch_dir() + "/huge.cir";
    file_write(huge, "E1 1,2 1,1 1\nR1 1,2 2,2 1\nL1 2,2 2,1 1e300\nW1 2,1 1,1\nG1 1,1\n");
    const double resonance = 1 / (2 * 3.141592653589793 * std::sqrt(10e-3 * 1e-6));
    const run_stage all = STAGE_LAWS, none = STAGE_TOPOLOGY, nodes = STAGE_NODE_ANALYSIS;
    struct sweep_case {
        std::string path;
        std::vector<double> freqs;
        std::vector<run_stage> reached;  // by the AC runs; empty: every run complete
    };
    const std::vector<sweep_case> cases = {
        {ZOLMET_TEST_DIR "/golden/full_rlc.cir", {50, 1e5, 0.5, 1234.5}, {}},
        {ZOLMET_TEST_DIR "/golden/full_ladder.cir", {60, 1e-3}, {}},
        {divider, {50, 7e6}, {}},
        {ZOLMET_TEST_DIR "/golden/full_floating.cir", {100, 3}, {}},
        {ZOLMET_TEST_DIR "/golden/solve_rcl.cir", {50, 0, 2e4}, {all, none, all}},
        {ZOLMET_EXAMPLES_DIR "/filter.cir", {10, 1591.5494309189535, 1e5}, {}},
        {lc, {1000, resonance, 0, 2000}, {all, none, none, all}},
        {huge, {1e10, 1e-300}, {nodes, all}},
    };
    for (const auto& [path, freqs, expected] : cases) {
        std::vector<ac_values> runs;
        std::vector<run_stage> reached;
        for (double f : freqs) {
            run_result run = analyze_file(path, f);
            runs.push_back(values_left(last_run_stage(), run.boxes));
            reached.push_back(last_run_stage());
        }
        EXPECT_EQ(expected.empty() ? std::vector<run_stage>(freqs.size(), all) : expected, reached) << path;
        box_recorder boxes;
        ASSERT_EQ(RUN_COMPLETE, AC_prepare_circuit(path.c_str())) << path;
        std::size_t read_boxes = boxes.texts().size();  // the reader's warnings
        for (std::size_t k = freqs.size(); k-- > 0;) {
            std::size_t seen = boxes.texts().size();
            run_stage reached = AC_sweep_solve(freqs[k]);
            std::vector<std::string> all_boxes = boxes.texts();
            std::vector<std::string> shown(all_boxes.begin() + seen, all_boxes.end());
            std::string what = path + " at " + std::to_string(freqs[k]) + " Hz";
            const ac_values& run = runs[k];
            EXPECT_EQ(run.reached == STAGE_LAWS ? STAGE_MESH_ANALYSIS : run.reached, reached) << what;
            ac_values solved = values_left(reached, {});
            expect_same(run.node_voltages, solved.node_voltages, what + ": node voltages");
            expect_same(run.branch_currents, solved.branch_currents, what + ": branch currents");
            ASSERT_LE(read_boxes, run.boxes.size()) << what;
            EXPECT_EQ(std::vector<std::string>(run.boxes.begin() + read_boxes, run.boxes.end()), shown)
                << what;
        }
    }
}

TEST(sweep, preparation_ends_where_the_run_ends) {
    box_recorder boxes;
    EXPECT_EQ(RUN_ENDED, AC_prepare_circuit("no/such/circuit.cir"));
    EXPECT_EQ(RUN_ENDED, AC_prepare_circuit(ZOLMET_TEST_DIR "/golden/reader_ties.cir"));
    EXPECT_EQ(STAGE_READ, last_run_stage());
    EXPECT_EQ("ERROR: cannot open input file", boxes.texts().front());
}

TEST(sweep, frequencies_run_from_the_first_to_the_last_exactly) {
    std::vector<double> log = sweep_frequencies(10, 1e5, 9, true);
    ASSERT_EQ(9u, log.size());
    EXPECT_EQ(10, log.front());
    EXPECT_EQ(1e5, log.back());
    for (std::size_t k = 1; k < log.size(); k++) EXPECT_NEAR(std::sqrt(10.0), log[k] / log[k - 1], 1e-12);
    EXPECT_NEAR(1000, log[4], 1e-9);

    EXPECT_EQ((std::vector<double>{0, 250, 500, 750, 1000}), sweep_frequencies(0, 1000, 5, false));
    EXPECT_EQ((std::vector<double>{3, 7}), sweep_frequencies(3, 7, 2, true));
    std::vector<double> wide = sweep_frequencies(1e-300, 1e300, 7, true);
    for (std::size_t k = 0; k < wide.size(); k++)
        EXPECT_NEAR(1, wide[k] / std::pow(10.0, -300 + 100 * int(k)), 1e-12) << k;
    // FROM and TO one rounding apart (found by fuzzing): log10 and pow
    // stepped back and past TO; the frequencies stay in order and in range.
    for (bool spaced_log : {true, false}) {
        std::vector<double> close = sweep_frequencies(11111119115111111.0, 11111119115111112.0, 11, spaced_log);
        for (std::size_t k = 1; k < close.size(); k++) {
            EXPECT_LE(close[k - 1], close[k]) << k;
            EXPECT_LE(close[k], 11111119115111112.0) << k;
        }
    }
}

probe_lookup find(const char* name, bool current, probe* p) { return probe_find(name, current, p); }

// Names as the description gives them: terminals for voltages first, then
// elements, meters by their own names; what has no voltage is told apart.
TEST(sweep, probes_are_found_by_the_names_of_the_description) {
    box_recorder boxes;
    ASSERT_EQ(RUN_COMPLETE, AC_prepare_circuit(divider.c_str()));
    struct row {
        const char* name;
        bool current;
        probe_lookup lookup;
        probe_kind kind;
        const char* stored;  // the element's stored name, or the terminal
    };
    const std::vector<row> rows = {
        {"3,2", false, PROBE_FOUND, PROBE_TERMINAL_VOLTAGE, "3,2"},
        {"R1", false, PROBE_FOUND, PROBE_ELEMENT_VOLTAGE, "R1"},
        {"R1", true, PROBE_FOUND, PROBE_ELEMENT_CURRENT, "R1"},
        {"A1", true, PROBE_FOUND, PROBE_ELEMENT_CURRENT, "W_A1"},
        {"V2", false, PROBE_FOUND, PROBE_ELEMENT_VOLTAGE, "R_V2"},
        {"R_V2", true, PROBE_FOUND, PROBE_ELEMENT_CURRENT, "R_V2"},
        {"3,2", true, PROBE_UNKNOWN, PROBE_ELEMENT_CURRENT, ""},
        {"X9", false, PROBE_UNKNOWN, PROBE_ELEMENT_VOLTAGE, ""},
        {"V1", false, PROBE_UNKNOWN, PROBE_ELEMENT_VOLTAGE, ""},
        {"r1", true, PROBE_UNKNOWN, PROBE_ELEMENT_CURRENT, ""},
        {"9,9", false, PROBE_UNKNOWN, PROBE_ELEMENT_VOLTAGE, ""},
    };
    for (const row& r : rows) {
        probe p{};
        ASSERT_EQ(r.lookup, find(r.name, r.current, &p)) << r.name;
        if (r.lookup != PROBE_FOUND) continue;
        EXPECT_EQ(r.kind, p.kind) << r.name;
        const char* stored = p.kind == PROBE_TERMINAL_VOLTAGE ? term_xy[p.target] : elem_name[p.target];
        EXPECT_STREQ(r.stored, stored) << r.name;
    }

    ASSERT_EQ(RUN_COMPLETE, AC_prepare_circuit(ZOLMET_TEST_DIR "/golden/full_floating.cir"));
    probe p{};
    EXPECT_EQ(PROBE_NO_NODE, find("4,2", false, &p));
    EXPECT_EQ(PROBE_NO_NODE, find("R3", false, &p));
    EXPECT_EQ(PROBE_FOUND, find("R3", true, &p));
    EXPECT_EQ(PROBE_FOUND, find("2,2", false, &p));

    std::string twice = scratch_dir() + "/twice.cir";
    file_write(twice, "E1 1,2 1,1 1\nR1 1,2 2,2 1\nR1 2,2 2,1 1\nW1 2,1 1,1\nG1 1,1\n");
    ASSERT_EQ(RUN_COMPLETE, AC_prepare_circuit(twice.c_str()));
    EXPECT_EQ(PROBE_AMBIGUOUS, find("R1", true, &p));
}

// 10 V over two 100 ohm resistors in series, R2 written against the flow:
// currents and voltages follow each element's own terminals.
TEST(sweep, probe_values_follow_the_element_from_its_first_terminal) {
    std::string path = scratch_dir() + "/series.cir";
    file_write(path,
               "E1 1,2 1,1 10\n"
               "R1 1,2 2,2 100\n"
               "R2 2,1 2,2 100\n"
               "W1 2,1 1,1\n"
               "G1 1,1\n");
    ASSERT_EQ(RUN_COMPLETE, AC_prepare_circuit(path.c_str()));
    ASSERT_EQ(STAGE_MESH_ANALYSIS, AC_sweep_solve(50));
    struct row {
        const char* name;
        bool current;
        double re;
    };
    const std::vector<row> rows = {
        {"R1", true, 0.05}, {"R2", true, -0.05}, {"E1", true, -0.05}, {"R1", false, 5},
        {"R2", false, -5},  {"E1", false, 10},   {"2,2", false, 5},   {"2,1", false, 0},
    };
    for (const row& r : rows) {
        probe p{};
        ASSERT_EQ(PROBE_FOUND, find(r.name, r.current, &p)) << r.name;
        phasor v{};
        ASSERT_TRUE(probe_value(p, STAGE_MESH_ANALYSIS, &v)) << r.name;
        EXPECT_NEAR(r.re, v.Re, 1e-12) << r.name << (r.current ? " current" : " voltage");
        EXPECT_EQ(0, v.Im) << r.name;
        EXPECT_FALSE(std::signbit(v.Im)) << r.name << ": a zero part is +0";
        EXPECT_EQ(r.current ? false : true, probe_value(p, STAGE_NODE_ANALYSIS, &v)) << r.name;
        EXPECT_FALSE(probe_value(p, STAGE_TOPOLOGY, &v)) << r.name;
    }
}

}  // namespace
