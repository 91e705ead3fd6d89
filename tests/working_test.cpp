// The working of a run: the built-up systems against the entries the report
// was printed from, on every golden circuit and on random ones; the terms
// as written on paper; the power balance and Kirchhoff's residuals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <dirent.h>
#include <random>
#include <regex>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "analysis/solve/solve.h"
#include "tests/support.h"
#include "working/working.h"

namespace {

using namespace zolmet;
using namespace zolmet_test;

// The systems as the stages listed them, in the order listed.
struct listed_system {
    std::vector<std::vector<cvalue>> a;
    std::vector<cvalue> b;
};
std::vector<listed_system> listed;

void listed_dc(int n, double** A, const double* b) {
    listed_system s;
    for (int i = 0; i < n; i++) {
        s.a.emplace_back(A[i], A[i] + n);
        s.b.push_back(b[i]);
    }
    listed.push_back(s);
}

void listed_ac(int n, phasor** A, const phasor* b) {
    listed_system s;
    for (int i = 0; i < n; i++) {
        s.a.emplace_back();
        for (int j = 0; j < n; j++) s.a[i].push_back({A[i][j].Re, A[i][j].Im});
        s.b.push_back({b[i].Re, b[i].Im});
    }
    listed.push_back(s);
}

// Runs the circuit with the listings watched and returns the working.
working run_watched(const std::string& path, double freq) {
    listed.clear();
    system_listed_dc = listed_dc;
    system_listed_ac = listed_ac;
    analyze_file(path, freq);
    system_listed_dc = nullptr;
    system_listed_ac = nullptr;
    return working_of_last_run(false);
}

bool same_bits(cvalue x, cvalue y) { return x.real() == y.real() && x.imag() == y.imag(); }

cvalue terms_sum(const entry& x) {
    cvalue sum = 0;
    for (const term& t : x.terms) sum += t.value;
    return sum;
}

// Every entry of the built system is the listed one, every entry that is
// not 0 appears once, and the terms add up to each entry exactly.
void expect_system(const equations& built, const listed_system& shown, const std::string& what) {
    std::size_t n = shown.b.size();
    ASSERT_EQ(built.rows.size(), n) << what;
    ASSERT_EQ(built.unknowns.size(), n) << what;
    for (std::size_t i = 0; i < n; i++) {
        std::vector<int> seen(n, 0);
        for (const entry& c : built.rows[i].coefficients) {
            ASSERT_GE(c.column, 0);
            seen[c.column]++;
            EXPECT_TRUE(same_bits(c.value, shown.a[i][c.column])) << what << " row " << i << " column " << c.column;
            EXPECT_TRUE(same_bits(terms_sum(c), c.value)) << what << " row " << i << " column " << c.column;
        }
        for (std::size_t j = 0; j < n; j++) {
            EXPECT_LE(seen[j], 1) << what;
            if (seen[j] == 0) {
                EXPECT_TRUE(shown.a[i][j] == cvalue(0)) << what << " row " << i << " column " << j;
            }
        }
        EXPECT_TRUE(same_bits(built.rows[i].rhs.value, shown.b[i])) << what << " rhs " << i;
        EXPECT_TRUE(same_bits(terms_sum(built.rows[i].rhs), built.rows[i].rhs.value)) << what << " rhs " << i;
    }
}

double largest_abs(const std::vector<cvalue>& values) {
    double m = 0;
    for (cvalue v : values) m = std::max(m, std::abs(v));
    return m;
}

// The power balance closes and Kirchhoff's lines sum to 0, each within
// 1e-9 of the largest power, current or voltage of its kind.
void expect_balances(const working& w, const std::string& what) {
    if (!w.power.built) return;
    std::vector<cvalue> powers, currents, voltages;
    for (const elem_power& p : w.power.elements) powers.push_back(p.power);
    EXPECT_LE(std::abs(w.power.residual), 1e-9 * largest_abs(powers)) << what;
    for (const law_line& line : w.laws)
        for (const law_term& t : line.terms) (line.node >= 0 ? currents : voltages).push_back(t.value);
    for (const law_line& line : w.laws)
        EXPECT_LE(std::abs(line.residual), 1e-9 * largest_abs(line.node >= 0 ? currents : voltages))
            << what << " node " << line.node << " mesh " << line.mesh;
}

double largest_abs_branch(const std::vector<branch_sum>& branches) {
    double m = 0;
    for (const branch_sum& b : branches) m = std::max(m, std::abs(b.value));
    return m;
}

// Each source's share added up is the run's own solution, within 1e-12 of
// the largest node voltage or branch current.
void expect_superposition(const working& w, const std::string& what) {
    if (!w.mesh.solved) return;
    std::vector<contribution> shares = contributions_of(w);
    const contribution& sum = shares.back();
    ASSERT_EQ(sum.source, -1) << what;
    std::vector<cvalue> run_voltages(1, 0.0);
    for (int n = 1; n < node_n; n++) run_voltages.push_back(w.node.solution[n - 1]);
    ASSERT_EQ(sum.node_voltages.size(), run_voltages.size()) << what;
    double vmax = largest_abs(run_voltages), imax = largest_abs_branch(w.branches);
    for (std::size_t n = 0; n < run_voltages.size(); n++)
        EXPECT_LE(std::abs(sum.node_voltages[n] - run_voltages[n]), 1e-12 * vmax) << what << " node " << n;
    ASSERT_EQ(sum.branches.size(), w.branches.size()) << what;
    for (std::size_t b = 0; b < w.branches.size(); b++)
        EXPECT_LE(std::abs(sum.branches[b].value - w.branches[b].value), 1e-12 * imax) << what << " branch " << b;
}

// Checks the run's working; true when the run went to its end.
bool check_run(const std::string& path, double freq, const std::string& what) {
    working w = run_watched(path, freq);
    std::size_t next = 0;
    if (w.node.built && node_n >= 2) {
        EXPECT_LT(next, listed.size()) << what;
        if (next < listed.size()) expect_system(w.node, listed[next++], what + " node");
    }
    if (w.mesh.built) {
        EXPECT_LT(next, listed.size()) << what;
        if (next < listed.size()) expect_system(w.mesh, listed[next++], what + " mesh");
    }
    expect_balances(w, what);
    expect_superposition(w, what);
    return w.power.built;
}

// Every golden circuit in the mode of each of its expected outputs.
TEST(Working, SystemsEqualTheListedOnesOnEveryGolden) {
    DIR* dir = opendir(golden_dir.c_str());
    ASSERT_NE(dir, nullptr);
    std::regex expected(R"(^(.*)\.(dc|ac-([0-9.e+-]+))\.(out|sections)$)");
    int runs = 0;
    for (dirent* d; (d = readdir(dir)) != nullptr;) {
        std::cmatch m;
        if (!std::regex_match(d->d_name, m, expected)) continue;
        double freq = m[3].matched ? std::stod(m[3].str()) : DC;
        std::string circuit = m[1].str() == "divider" ? divider : golden_dir + m[1].str() + ".cir";
        check_run(circuit, freq, d->d_name);
        runs++;
    }
    closedir(dir);
    EXPECT_GT(runs, 40);
}

// A random grid circuit: a ring of terminals with elements across and a
// grounded source, so that nodes, meshes and shared branches vary.
std::string random_circuit(unsigned seed) {
    std::mt19937 random(seed);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Resistors from 1 ohm to 100 kilohms, capacitors from 1 nF to 100 uF,
    // inductors from 0.1 mH to 1 H.
    auto value = [&](char kind) {
        int low = kind == 'R' ? 0 : kind == 'C' ? -9 : -4;
        return std::to_string(std::pow(10.0, low + pick(50) / 10.0));
    };
    std::string text = "E1 1,1 1,2 " + std::to_string(1 + pick(20)) + "," + std::to_string(pick(5)) + "\nG1 1,1\n";
    int counts[128] = {};
    const char kinds[] = "RRRRCLEW";
    int terminals = 3 + pick(5);
    for (int k = 0; k < terminals + pick(6); k++) {
        char kind = kinds[pick(8)];
        int a = 1 + pick(terminals), b = 1 + pick(terminals);
        if (a == b) continue;
        if (kind == 'W' && pick(2) == 0) kind = 'R';
        text += std::string(1, kind) + std::to_string(++counts[int(kind)] + (kind == 'E')) + " " +
                std::to_string(a) + ",2 " + std::to_string(b) + ",2";
        if (kind == 'E') text += " " + std::to_string(pick(9)) + "," + std::to_string(pick(3));
        else if (kind != 'W') text += " " + value(kind);
        text += "\n";
    }
    // Every terminal at least by a resistor to ground, so that few runs end.
    for (int t = 2; t <= terminals; t++)
        text += "R9" + std::to_string(t) + " " + std::to_string(t) + ",2 1,1 " + value('R') + "\n";
    return text;
}

TEST(Working, SystemsEqualTheListedOnesOnRandomCircuits) {
    std::string dir = scratch_dir();
    int complete = 0;
    for (unsigned seed = 1; seed <= 60; seed++) {
        std::string path = dir + "/random.cir";
        file_write(path, random_circuit(seed));
        complete += check_run(path, DC, "seed " + std::to_string(seed) + " DC");
        complete += check_run(path, 50 + seed, "seed " + std::to_string(seed) + " AC");
    }
    EXPECT_GT(complete, 80);  // most runs reach the laws, so the balances are checked
}

int terminal_named(const std::string& name) {
    for (int t = 0; t < term_n; t++)
        if (name == term_xy[t]) return t;
    return -1;
}

// The equivalent between terminals a and b of the circuit at path, from
// the run's own working; false when either has no node or both one.
bool equivalent_between(const std::string& path, double freq, const std::string& a, const std::string& b,
                        equivalent* q) {
    working w = run_watched(path, freq);
    int ta = terminal_named(a), tb = terminal_named(b);
    if (ta < 0 || tb < 0 || term_node[ta] < 0 || term_node[tb] < 0 || term_node[ta] == term_node[tb]) return false;
    return equivalent_of(w.node, term_node[ta], term_node[tb], anal == ANAL_AC, false, q);
}

// What the equivalent predicts, checked by solving another circuit: a
// resistor R99 of r from A to B carries V_AB / (Z_th + r) from A to B, on
// random circuits and terminals in DC and AC; and the short-circuit
// current is V_AB / Z_th.
TEST(Thevenin, PredictsTheCurrentOfALoad) {
    std::string dir = scratch_dir();
    std::mt19937 random(7);
    int checked = 0;
    for (unsigned seed = 1; seed <= 60; seed++) {
        std::string circuit = random_circuit(seed), path = dir + "/random.cir", loaded = dir + "/loaded.cir";
        file_write(path, circuit);
        std::string a = std::to_string(1 + random() % 4) + ",2", b = random() % 3 == 0 ? "1,1" : std::to_string(2 + random() % 4) + ",2";
        double r = std::pow(10.0, 1 + random() % 40 / 10.0);
        file_write(loaded, circuit + "R99 " + a + " " + b + " " + std::to_string(r) + "\n");
        for (double freq : {DC, 50.0 + seed}) {
            equivalent q;
            if (!equivalent_between(path, freq, a, b, &q)) continue;
            working w = run_watched(loaded, freq);
            if (!w.mesh.solved) continue;
            int load = elem_n - 1;
            for (int e = 0; e < elem_n; e++)
                if (std::string(elem_name[e]) == "R99") load = e;
            cvalue predicted = q.voltage / (q.impedance + cvalue(std::stod(std::to_string(r)), 0));
            cvalue current = elem_current_of(load, w.branches);
            EXPECT_LE(std::abs(current - predicted), 1e-8 * std::abs(predicted) + 1e-15)
                << "seed " << seed << " " << a << " " << b << " f " << freq << ": " << current << " " << predicted;
            if (q.has_current) {
                EXPECT_LE(std::abs(q.current - q.voltage / q.impedance), 1e-8 * std::abs(q.current) + 1e-15) << seed;
            }
            checked++;
        }
    }
    EXPECT_GT(checked, 40);  // most pairs have two nodes and most runs end well
}

// Textbook cases with closed forms: an unbalanced Wheatstone bridge seen
// from its detector's terminals, and an RL at one frequency seen across L.
TEST(Thevenin, TextbookClosedForms) {
    std::string dir = scratch_dir();
    // 12 V over R1 = 1k, R2 = 2k (left arm) and R3 = 3k, R4 = 4k (right arm):
    // V_AB = 12 (2/3 - 4/7), Z_th = 1k || 2k + 3k || 4k.
    file_write(dir + "/bridge.cir",
               "E1 1,2 1,1 12\nW1 1,2 2,3\nR1 2,3 2,2 1000\nR2 2,2 2,1 2000\nW2 2,3 3,3\nR3 3,3 3,2 3000\n"
               "R4 3,2 3,1 4000\nW3 1,1 2,1\nW4 2,1 3,1\nG1 1,1\n");
    equivalent q;
    ASSERT_TRUE(equivalent_between(dir + "/bridge.cir", DC, "2,2", "3,2", &q));
    double v = 12 * (2.0 / 3 - 4.0 / 7), z = 1000.0 * 2000 / 3000 + 3000.0 * 4000 / 7000;
    EXPECT_NEAR(q.voltage.real(), v, 1e-12 * std::abs(v));
    EXPECT_NEAR(q.impedance.real(), z, 1e-12 * z);
    ASSERT_TRUE(q.has_current && q.has_load);
    EXPECT_NEAR(q.current.real(), v / z, 1e-12 * std::abs(v / z));
    EXPECT_NEAR(q.power, v * v / (4 * z), 1e-12 * v * v / z);
    // 1 V over R1 = 100 ohm and L1 = 0.1 H at omega = 1000 rad/s, seen across L1:
    // V_AB = jwL / (R + jwL), Z_th = R jwL / (R + jwL), I_sc = 1 / R.
    file_write(dir + "/rl.cir", "E1 1,2 1,1 1\nR1 1,2 2,2 100\nL1 2,2 2,1 0.1\nW1 2,1 1,1\nG1 1,1\n");
    ASSERT_TRUE(equivalent_between(dir + "/rl.cir", 1000 / (2 * M_PI), "2,2", "2,1", &q));
    cvalue jwl(0, 100), r(100, 0);
    EXPECT_LE(std::abs(q.voltage - jwl / (r + jwl)), 1e-12);
    EXPECT_LE(std::abs(q.impedance - r * jwl / (r + jwl)), 1e-10);
    ASSERT_TRUE(q.has_current && q.has_load);
    EXPECT_LE(std::abs(q.current - 1.0 / r), 1e-14);
    EXPECT_LE(std::abs(q.load - std::conj(r * jwl / (r + jwl))), 1e-10);
    EXPECT_NEAR(q.power, 0.5 / (4 * 50), 1e-15);  // |V_AB|^2 = 1/2, Re Z_th = 50
    // An ideal source across A and B: no Norton form and no largest power.
    ASSERT_TRUE(equivalent_between(dir + "/rl.cir", DC, "1,2", "1,1", &q));
    EXPECT_EQ(q.voltage, cvalue(1));
    EXPECT_EQ(q.impedance, cvalue(0));
    EXPECT_FALSE(q.has_current);
    EXPECT_FALSE(q.has_load);
}

std::string terms_text(const entry& x) {
    std::string s;
    for (const term& t : x.terms) s += (s.empty() ? "" : " ") + t.as;
    return s;
}

// The terms of a ladder as written on paper: conductances, admittances and
// incidences in the node system; impedances with the sign of the shared
// branch and the sources with that of the traversal in the mesh system.
TEST(Working, TermsAreWrittenAsOnPaper) {
    working w = run_watched(golden_dir + "solve_rcl.cir", 50);
    ASSERT_TRUE(w.node.built && w.mesh.built);
    std::vector<std::string> node_terms, mesh_terms;
    for (const system_row& r : w.node.rows)
        for (const entry& c : r.coefficients) node_terms.push_back(terms_text(c));
    for (const system_row& r : w.mesh.rows) {
        for (const entry& c : r.coefficients) mesh_terms.push_back(terms_text(c));
        mesh_terms.push_back("= " + terms_text(r.rhs));
    }
    std::string all_node, all_mesh;
    for (const std::string& s : node_terms) all_node += s + "|";
    for (const std::string& s : mesh_terms) all_mesh += s + "|";
    // Worked out from the circuit: E1 on node 1 (row and column 3), R1
    // between nodes 1 and 2, C1 and L1 at node 2, L1 and R2 at node 3;
    // meshes 1 (C1 against, L1 R2 along) and 2 (R1 E1 along, C1 against).
    EXPECT_EQ(all_node, "1/R1|−1/R1|+1|−1/R1|1/R1 jωC1 −j/(ωL1)|j/(ωL1)|j/(ωL1)|−j/(ωL1) 1/R2|+1|");
    EXPECT_EQ(all_mesh, "−j/(ωC1) jωL1 R2|−j/(ωC1)|= |−j/(ωC1)|R1 −j/(ωC1)|= −E1|");
}

}  // namespace

namespace {

const std::string working_dir = ZOLMET_TEST_DIR "/working";

// The worked solutions, checked by hand: the divider (10 V over 1 kilohm
// and 4 kilohms: V2 = 8 V, 2 mA, 4 mW and 16 mW) and an RC low-pass at
// omega = 1000 rad/s (V2 = 1/(1 + j) V, S_R1 = 0.5 mW, S_C1 = -j0.5 mVA;
// across C1 Z_th = 500 - j500 ohm, I_sc = 1 mA, P_max = 0.25 mW); two
// sources of 10 V and 5 V on one node through 1 kilohm each, 1 kilohm to
// ground (V2 = 10/3 + 5/3 = 5 V, Z_th = 1k/3, I_sc = 15 mA, P_max = 18.75 mW).
TEST(Explain, WorkedSolutionsAsOnPaper) {
    struct golden_case {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"explain", "divider.cir"}, "divider.dc.explain"},
        {{"explain", "rc.cir", "159.15494309189535"}, "rc.ac-159.15494309189535.explain"},
        {{"thevenin", "two_sources.cir", "2,2", "2,1"}, "two_sources.dc.thevenin"},
        {{"thevenin", "rc.cir", "2,2", "2,1", "159.15494309189535"}, "rc.ac-159.15494309189535.thevenin"},
        {{"superpose", "two_sources.cir"}, "two_sources.dc.superpose"},
    };
    for (const golden_case& c : cases) {
        tool_run run = run_tool(c.args, working_dir);
        EXPECT_EQ(run.status, 0) << c.expected << run.err;
        EXPECT_EQ(run.out, file_read(working_dir + "/" + c.expected)) << c.expected;
    }
}

// A loop with no path to ground (E2 of 5 V over R2 of 5 ohms, 1 A) has no
// node voltages, yet its elements' voltages are known round the mesh: its
// 5 W count in the balance beside the grounded loop's 10 W.
TEST(Explain, PowerOfAPartWithoutGround) {
    std::string dir = scratch_dir();
    file_write(dir + "/apart.cir", "E1 1,2 1,1 10\nR1 1,2 1,1 10\nG1 1,1\nE2 5,2 5,1 5\nR2 5,2 5,1 5\n");
    tool_run run = run_tool({"explain", "apart.cir"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string expected =
        "Power absorbed by each element (P = V\u00b7I)\n"
        "  E1: 10 V \u00b7 \u22121 A = \u221210 W\n"
        "  R1: 10 V \u00b7 1 A = 10 W\n"
        "  E2: 5 V \u00b7 \u22121 A = \u22125 W\n"
        "  R2: 5 V \u00b7 1 A = 5 W\n"
        "  Delivered by the sources: 15 W\n"
        "  Absorbed by the rest: 15 W\n"
        "  Residual: 0 W\n";
    EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
}

// With --peak the phasors are amplitudes: every power of the RC low-pass
// is half the rms one (S_R1 = 0.25 mW, S_C1 = -j0.25 mVA).
TEST(Explain, PeakHalvesThePowers) {
    tool_run run = run_tool({"explain", "rc.cir", "159.15494309189535", "--peak"}, working_dir);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string expected =
        "Power absorbed by each element (S = V\u00b7I*/2, the phasors taken as amplitudes)\n"
        "  E1: 1 V \u00b7 (\u22120.0005 \u2212 j0.0005)* A / 2 = (\u22120.00025 + j0.00025) VA\n"
        "  R1: (0.5 + j0.5) V \u00b7 (0.0005 + j0.0005)* A / 2 = 0.00025 VA\n"
        "  C1: (0.5 \u2212 j0.5) V \u00b7 (0.0005 + j0.0005)* A / 2 = \u2212j0.00025 VA\n"
        "  Delivered by the sources: (0.00025 \u2212 j0.00025) VA\n";
    EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
}

// A run that ends early gives the working as far as it went, says so, and
// exits with 1: in DC the loop of W1 and L1 has no impedance, so the mesh
// system cannot be solved (its second row is all 0), while the node system
// can. A working with nothing in it (no source to share) says so too.
TEST(Explain, EndedRunSaysWhereItStopped) {
    std::string dir = scratch_dir();
    file_write(dir + "/loop.cir", "E1 1,2 1,1 10\nR1 1,2 1,1 10\nW1 2,2 1,1\nL1 2,2 1,1 1\nG1 1,1\n");
    tool_run run = run_tool({"explain", "loop.cir"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("ERROR: cannot solve the linear system"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("  Solution:\n    V1 = 10 V\n    I_E1 = \u22121 A\n"), std::string::npos) << run.out;
    std::string mesh_rows =
        "  Mesh 1 (branch 1 along): the voltages round it add up to 0\n"
        "    (R1)\u00b7Im1 = E1\n    (10)\u00b7Im1 = 10\n    10\u00b7Im1 = 10\n"
        "  Mesh 2 (branch 2 along): the voltages round it add up to 0\n"
        "    0 = 0\n    0 = 0\n    0 = 0\n"
        "    Every coefficient is 0: no element round this mesh has an impedance.\n"
        "  The system cannot be solved.\n";
    EXPECT_NE(run.out.find(mesh_rows), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Branch currents"), std::string::npos) << run.out;
    std::string end = "\nThe run ended in the mesh analysis, whose system cannot be solved: there are no branch "
                      "currents, laws or powers.\n";
    EXPECT_EQ(run.out.substr(run.out.size() - std::min(run.out.size(), end.size())), end);
    // Superposition there has the node voltages' shares alone, and says so.
    run = run_tool({"superpose", "loop.cir"}, dir);
    EXPECT_EQ(run.status, 1);
    end = "  V1 (1,2) = 10 = 10 V (the run: 10 V)\n\nThe run ended in the mesh analysis, before the branch currents: "
          "the shares are of the node voltages only.\n";
    EXPECT_EQ(run.out.substr(run.out.size() - std::min(run.out.size(), end.size())), end);
    // A circuit without a source has no shares, and says so.
    file_write(dir + "/passive.cir", "R1 1,2 1,1 10\nR2 1,2 1,1 20\nG1 1,1\n");
    run = run_tool({"superpose", "passive.cir"}, dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("DC analysis: each source alone, every other one set to 0 V, a short\n\nThe circuit has no "
                           "source: there is nothing to share, and every value is 0.\n\nThe sums"),
              std::string::npos)
        << run.out;
    // A node system the solver refuses (conductances of 1e-9 S): shown, with
    // no solution and nothing after it.
    run = run_tool({"explain", golden_dir + "solve_high_resistance.cir"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("    \u22121e-09\u00b7V1 + 2e-09\u00b7V2 = 0\n"), std::string::npos) << run.out;
    end = "    1\u00b7V1 = 10\n  The system cannot be solved.\n\nThe run ended in the node analysis, whose system "
          "cannot be solved: there is no working past it.\n";
    EXPECT_EQ(run.out.substr(run.out.size() - std::min(run.out.size(), end.size())), end);
}

// The command's files and usage as the other commands': -o writes what
// standard output would show, a missing description or an unwritable OUT is
// exit 1, a usage error exit 2 with the command's own usage line.
TEST(Explain, FilesAndUsage) {
    std::string dir = scratch_dir();
    file_write(dir + "/divider.cir", file_read(working_dir + "/divider.cir"));
    EXPECT_EQ(0, run_tool({"explain", "divider.cir", "-o", "divider.txt"}, dir).status);
    EXPECT_EQ(file_read(working_dir + "/divider.dc.explain"), file_read(dir + "/divider.txt"));
    EXPECT_EQ(1, run_tool({"explain", "missing.cir"}, dir).status);
    EXPECT_EQ(1, run_tool({"explain", "divider.cir", "-o", "no_such_dir/x.txt"}, dir).status);
    const std::vector<std::vector<std::string>> usage_errors = {{"explain"},
                                                                {"explain", "divider.cir", "1k"},
                                                                {"explain", "divider.cir", "50", "60"},
                                                                {"explain", "divider.cir", "-o"},
                                                                {"explain", "divider.cir", "-o", "divider.cir"},
                                                                {"explain", "divider.cir", "--json"}};
    for (const auto& args : usage_errors) {
        tool_run run = run_tool(args, dir);
        EXPECT_EQ(2, run.status) << args.back();
        EXPECT_NE(std::string::npos, run.err.find("usage: zolmet explain CIRCUIT [FREQ] [-o OUT] [--peak] [--force]\n"))
            << args.back() << ": " << run.err;
    }
    EXPECT_EQ(file_read(working_dir + "/divider.cir"), file_read(dir + "/divider.cir"));
}

// The working's zeros are written 0.0, not -0.0: a wire's power (0 V times
// its current) and the imaginary parts of DC-like AC terms.
TEST(Explain, WorkingJsonZerosAreUnsigned) {
    const std::vector<std::vector<std::string>> runs = {
        {"dc", "two_sources.cir", "report.txt", "--json", "-"},
        {"ac", "rc.cir", "report.txt", "100", "--json", "-"},
    };
    for (const std::vector<std::string>& args : runs) {
        std::string dir = scratch_dir();
        file_write(dir + "/" + args[1], file_read(working_dir + "/" + args[1]));
        tool_run run = run_tool(args, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        std::size_t working = run.out.find("\"systems\"");
        ASSERT_NE(working, std::string::npos);
        EXPECT_FALSE(std::regex_search(run.out.substr(working), std::regex("-0\\.0($|[^0-9])", std::regex::multiline)))
            << args[0];
    }
}

// Terminals the equivalent cannot be taken between, and usage errors: the
// status and the first line of standard error.
TEST(Thevenin, RefusedTerminalsAndUsage) {
    std::string dir = scratch_dir();
    file_write(dir + "/divider.cir", file_read(working_dir + "/divider.cir"));
    // R2 is in a part of its own, without a path to ground.
    file_write(dir + "/apart.cir", "E1 1,2 1,1 10\nR1 1,2 1,1 10\nR2 5,5 6,6 10\nG1 1,1\n");
    const std::string usage = "usage: zolmet thevenin CIRCUIT A B [FREQ] [-o OUT] [--json] [--peak] [--force]\n";
    struct refused_case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"thevenin", "divider.cir", "9,9", "2,1"}, 2, "zolmet thevenin: divider.cir has no terminal 9,9\n" + usage},
        {{"thevenin", "divider.cir", "2,2", "R1"}, 2, "zolmet thevenin: divider.cir has no terminal R1\n" + usage},
        {{"thevenin", "divider.cir", "2,2", "2,2"}, 2, "zolmet thevenin: A and B are the same terminal 2,2\n" + usage},
        {{"thevenin", "divider.cir", "2,2"}, 2, usage},
        {{"thevenin", "divider.cir", "2,2", "2,1", "50", "60"}, 2, usage},
        {{"thevenin", "divider.cir", "2,2", "2,1", "--probe"}, 2, "zolmet thevenin: unknown option --probe\n" + usage},
        {{"thevenin", "divider.cir", "1,1", "2,1"}, 1,
         "zolmet thevenin: A and B are on one node (node 0): between them is a short\n"},
        {{"thevenin", "apart.cir", "5,5", "1,2"}, 1, "zolmet thevenin: terminal 5,5 has no path to ground\n"},
        {{"thevenin", "missing.cir", "1,1", "2,1"}, 1, "ERROR: cannot open input file\n"},
        {{"superpose", "divider.cir", "--peak"}, 2,
         "zolmet superpose: unknown option --peak\nusage: zolmet superpose CIRCUIT [FREQ] [-o OUT] [--json] [--force]\n"},
    };
    for (const refused_case& c : cases) {
        tool_run run = run_tool(c.args, dir);
        EXPECT_EQ(c.status, run.status) << c.args[2];
        EXPECT_EQ(c.err, run.err) << c.args[2];
        EXPECT_EQ("", run.out) << c.args[2];
    }
    // -o writes what standard output shows, --json the same values in JSON.
    EXPECT_EQ(0, run_tool({"thevenin", "divider.cir", "2,2", "2,1", "-o", "t.txt"}, dir).status);
    EXPECT_EQ(run_tool({"thevenin", "divider.cir", "2,2", "2,1"}, dir).out, file_read(dir + "/t.txt"));
    tool_run json = run_tool({"thevenin", "divider.cir", "2,2", "2,1", "--json"}, dir);
    EXPECT_NE(std::string::npos, json.out.find("\"open_circuit_voltage\": 8.0,\n  \"impedance\": 800.0,\n")) << json.out;
}

}  // namespace
