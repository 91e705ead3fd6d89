// The sweep's solver against the report's own eliminations: the same stage
// and messages, and node voltages and branch currents that print as the
// report prints them, on every test circuit and on random ones at random
// frequencies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <random>
#include <string>
#include <vector>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "analysis/run/sweep.h"
#include "sparse/sweep_solver.h"
#include "tests/support.h"

namespace {

using namespace zolmet;
using namespace zolmet_test;

// What one solve leaves: its stage, its messages, the node voltages and the
// branch currents as far as it reached.
struct solve_values {
    run_stage reached;
    std::vector<std::string> boxes;
    std::vector<phasor> node_voltages, branch_currents;
};

template <typename Solve>
solve_values solve_recorded(box_recorder& boxes, Solve solve) {
    boxes.clear();
    solve_values v{solve(), {}, {}, {}};
    v.boxes = boxes.texts();
    if (v.reached >= STAGE_NODE_ANALYSIS) v.node_voltages.assign(node_V, node_V + node_n);
    if (v.reached >= STAGE_MESH_ANALYSIS) v.branch_currents.assign(bran_I, bran_I + bran_n);
    return v;
}

// A number as the report prints it.
std::string printed(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%+13.6e", x);
    return text;
}

double modulus(phasor z) { return std::hypot(z.Re, z.Im); }

// Where the sweep's solve and the report's part, over many solves. Printed
// values that differ are told apart by how far: two zeros of other signs
// (-0.000000e+00 against +0.000000e+00); within 1e-12 of the value they lie
// on a rounding boundary of the print; within 1e-9 of the phasor's
// modulus the digit that differs is below what either solve carries (a
// small part beside a large one), and so within 1e-9 of the largest value
// of its kind at that point (a voltage or current that is all but 0); more
// is a fault, or in wild circuits, whose values span sixty decades,
// rounding noise of the report itself, which is counted.
struct agreement {
    bool wild = false;
    int solves = 0, ended_early = 0, exact_nodes = 0, exact_meshes = 0, values = 0;
    int zero_sign = 0, boundary = 0, below_phasor = 0, below_largest = 0, noise = 0, verdicts = 0;
    std::vector<std::string> faults;

    void fault(const std::string& what) {
        if (faults.size() < 20) faults.push_back(what);
    }

    void part_compare(double exact, double fast, double phasor_scale, double largest, const std::string& what) {
        values++;
        if (printed(exact) == printed(fast)) return;
        double apart = std::fabs(exact - fast);
        if (exact == 0 && fast == 0)
            zero_sign++;
        else if (apart <= 1e-12 * std::fabs(exact))
            boundary++;
        else if (apart <= 1e-9 * phasor_scale)
            below_phasor++;
        else if (apart <= 1e-9 * largest)
            below_largest++;
        else if (wild)
            noise++;
        else
            fault(what + ": " + printed(exact) + " against " + printed(fast));
    }

    void values_compare(const std::vector<phasor>& exact, const std::vector<phasor>& fast, const std::string& what) {
        if (exact.size() != fast.size()) return fault(what + ": another count");
        double largest = 0;
        for (phasor v : exact) largest = std::fmax(largest, modulus(v));
        for (std::size_t k = 0; k < exact.size(); k++) {
            double scale = std::fmax(modulus(exact[k]), modulus(fast[k]));
            std::string at = what + " " + std::to_string(k);
            part_compare(exact[k].Re, fast[k].Re, scale, largest, at + " re");
            part_compare(exact[k].Im, fast[k].Im, scale, largest, at + " im");
        }
    }

    void compare(const solve_values& exact, const solve_values& fast, const std::string& what) {
        solves++;
        ended_early += exact.reached != STAGE_MESH_ANALYSIS;
        if (exact.reached != fast.reached) {
            if (!wild) return fault(what + ": another stage");
            verdicts++;
            return;
        }
        if (exact.boxes != fast.boxes) return fault(what + ": other messages");
        values_compare(exact.node_voltages, fast.node_voltages, what + ": node");
        values_compare(exact.branch_currents, fast.branch_currents, what + ": branch");
    }

    // Every frequency, in the order given, by both solvers on one preparation.
    void circuit(const std::string& path, const std::vector<double>& freqs) {
        box_recorder boxes;
        if (AC_prepare_circuit(path.c_str()) != RUN_COMPLETE) return;
        sweep_solver solver;
        for (double f : freqs) {
            solve_values exact = solve_recorded(boxes, [&] { return AC_sweep_solve(f); });
            solve_values fast = solve_recorded(boxes, [&] { return solver.solve(f); });
            char at[64];
            std::snprintf(at, sizeof at, " at %.17g Hz", f);
            compare(exact, fast, path + at);
        }
        exact_nodes += solver.exact_node_solves();
        exact_meshes += solver.exact_mesh_solves();
    }

    void expect_none() const {
        std::string listed;
        for (const std::string& f : faults) listed += f + "\n";
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults (at most 20 kept):\n" << listed;
        std::printf("%d solves (%d ended early, %d by the report's node elimination), %d values printed; "
                    "printed otherwise: %d zeros of the other sign, %d on a rounding boundary, %d within 1e-9 of "
                    "the phasor, %d within 1e-9 of the largest, %d by the report's noise; %d ended otherwise\n",
                    solves, ended_early, exact_nodes, values, zero_sign, boundary, below_phasor, below_largest, noise,
                    verdicts);
    }
};

std::vector<std::string> circuits_in(const std::string& dir) {
    std::vector<std::string> found;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".cir") == 0) found.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    return found;
}

// Random grids of terminals with every kind of element, meters and ground
// connections; `wild` draws values from 1e-30 to 1e30, negative, zero and
// malformed ones, so that unsolvable systems and refused values come up,
// and otherwise values of parts a circuit is built with, grounded.
class random_circuits {
public:
    explicit random_circuits(unsigned seed) : rng(seed) {}

    std::string next(bool wild) {
        std::string text;
        int counts[128] = {};
        int columns = uniform(1, 10), rows = uniform(1, 10);
        auto add = [&](char kind, const std::string& a, const std::string& b, const std::string& value) {
            text += kind + std::to_string(++counts[static_cast<int>(kind)]) + " " + a + " " + b;
            text += value.empty() ? "\n" : " " + value + "\n";
        };
        const std::string kinds = "RRRRCLEWVA";
        for (int y = 0; y < rows; y++) {
            for (int x = 0; x < columns; x++) {
                for (int d = 0; d < 2; d++) {
                    int x1 = x + (d == 0), y1 = y + (d == 1);
                    if (x1 >= columns || y1 >= rows || chance(0.15)) continue;
                    std::string a = name(x, y), b = name(x1, y1);
                    if (chance(0.5)) std::swap(a, b);
                    char kind = kinds[uniform(0, static_cast<int>(kinds.size()) - 1)];
                    if (kind == 'E')
                        add(kind, a, b, value(wild, kind) + (chance(0.5) ? "," + value(wild, kind) : ""));
                    else if (kind == 'W')
                        add(kind, a, b, "");
                    else if (kind == 'V' || kind == 'A')
                        add(kind, a, b, chance(0.5) ? value(wild, 'R') : "");
                    else
                        add(kind, a, b, value(wild, kind));
                    if (chance(0.1)) add('R', a, b, value(wild, 'R'));
                }
            }
        }
        for (int g = uniform(wild ? 0 : 1, 2); g > 0; g--)
            text += "G" + std::to_string(uniform(1, 9)) + " " + name(uniform(0, columns - 1), uniform(0, rows - 1)) + "\n";
        return text;
    }

    // A frequency spread evenly over the decades from 1 mHz to 1 GHz, or
    // from 10 Hz to 100 kHz.
    double frequency(bool wild) {
        return std::pow(10.0, std::uniform_real_distribution<double>(wild ? -3 : 1, wild ? 9 : 5)(rng));
    }

private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    static std::string name(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    std::string pick(const std::vector<std::string>& from) { return from[uniform(0, static_cast<int>(from.size()) - 1)]; }

    // Tame values of a kind: ohms from 10 to 100k, farads from 1n to 10u,
    // henries from 1m to 1, volts from 1 to 100.
    std::string value(bool wild, char kind) {
        if (wild && chance(0.03)) return pick({"0", "-0", "1e999", "abc", "1e-400", "+.5e+1x", "00010"});
        std::string mantissa = pick({"1", "2.2", "4.7", "10", "33", "100", "470", "0.5", "123.456", "9.999999"});
        int low = kind == 'C' ? -9 : kind == 'L' ? -3 : kind == 'R' ? 1 : 0;
        int high = kind == 'C' ? -7 : kind == 'L' ? -2 : kind == 'R' ? 3 : 0;
        int e = wild ? pick({0, 0, 0, 1, 2, 3, -3, -6, -9, uniform(-30, 30)}) : uniform(low, high);
        std::string sign = wild && chance(0.1) ? "-" : "";
        return sign + mantissa + (e != 0 ? "e" + std::to_string(e) : "");
    }
    int pick(const std::vector<int>& from) { return from[uniform(0, static_cast<int>(from.size()) - 1)]; }

    std::mt19937 rng;
};

// The test circuits at the frequencies of their reports and across the
// decades, 0 Hz (the inductors refused) among them.
TEST(sweep_solver, agrees_with_the_report_on_every_test_circuit) {
    agreement found;
    std::vector<std::string> paths = circuits_in(ZOLMET_TEST_DIR "/golden");
    for (const std::string& p : circuits_in(ZOLMET_EXAMPLES_DIR)) paths.push_back(p);
    std::vector<double> freqs = {50, 60, 100, 0, 1e-3, 1, 1591.5494309189535, 1e3, 1e5, 1e9, 1e-300, 1e300};
    for (const std::string& path : paths) found.circuit(path, freqs);
    EXPECT_GT(found.solves, 400);
    EXPECT_GT(found.ended_early, 20);
    found.expect_none();
}

// The benchmark's circuit at capacity (100 terminals, 200 elements) over
// its sweep's decades: every point the fast way, the mesh system too.
TEST(sweep_solver, capacity_circuit_takes_the_fast_way) {
    agreement found;
    std::vector<double> freqs = sweep_frequencies(10, 1e5, 41, true);
    found.circuit(ZOLMET_TEST_DIR "/../bench/spice/capacity.cir", freqs);
    EXPECT_EQ(41, found.solves);
    EXPECT_EQ(0, found.exact_nodes + found.exact_meshes);
    found.expect_none();
}

// Near the report's pivot limit (a squared modulus of 1e-12, a node's
// admittance of 1 uS) the report's elimination decides: a divider of two
// large resistors, and an RC whose capacitor's admittance crosses the limit
// with the frequency, each a little either side of it and of ten times it,
// where the sweep's own factorization hands the point to the report's.
TEST(sweep_solver, says_singular_where_the_report_does_near_its_pivot_limit) {
    agreement found;
    std::string path = scratch_dir() + "/limit.cir";
    for (std::string ohms : {"9.9e4", "1.01e5", "4.9e5", "5.1e5", "9.9e5", "1e6", "1.01e6", "1.99e6", "2e6", "2.01e6",
                             "1e7"}) {
        file_write(path, "E1 1,2 1,1 1\nR1 1,2 2,2 " + ohms + "\nR2 2,2 2,1 " + ohms + "\nW1 1,1 2,1\nG1 1,1\n");
        found.circuit(path, {0, 50, 1e3});
        // The capacitor's admittance is 1 uS at 159.15 Hz, 10 uS at 1591.5 Hz.
        file_write(path, "E1 1,2 1,1 1\nR1 1,2 2,2 " + ohms + "\nC1 2,2 2,1 1e-9\nW1 1,1 2,1\nG1 1,1\n");
        found.circuit(path, {100, 150, 159, 159.2, 170, 1500, 1591, 1592, 1e4});
    }
    EXPECT_GE(found.ended_early, 10);
    EXPECT_LT(found.ended_early, found.solves - 100);
    EXPECT_GT(found.exact_nodes, 50);
    found.expect_none();
}

// The frequencies planned ahead and solved in batches on three threads:
// the same stages, messages and bits as one solve after the other, on the
// capacity circuit, every test circuit and random ones, a frequency out of
// the plan's order among them.
TEST(sweep_solver, planned_solves_give_the_same_bits) {
    std::vector<std::string> paths = circuits_in(ZOLMET_TEST_DIR "/golden");
    paths.push_back(ZOLMET_TEST_DIR "/../bench/spice/capacity.cir");
    random_circuits make(7);
    for (int i = 0; i < 20; i++) {
        paths.push_back(scratch_dir() + "/planned" + std::to_string(i) + ".cir");
        file_write(paths.back(), make.next(i % 2 == 1));
    }
    box_recorder boxes;
    int compared = 0;
    for (const std::string& path : paths) {
        if (AC_prepare_circuit(path.c_str()) != RUN_COMPLETE) continue;
        // More than a batch (512), one frequency not where the plan expects
        // it: solved on its own.
        std::vector<double> freqs = sweep_frequencies(1e-3, 1e9, 600, true);
        freqs[550] = 0;
        sweep_solver one, planned;
        planned.plan(sweep_frequencies(1e-3, 1e9, 600, true), 3);
        for (double f : freqs) {
            solve_values a = solve_recorded(boxes, [&] { return one.solve(f); });
            solve_values b = solve_recorded(boxes, [&] { return planned.solve(f); });
            ASSERT_EQ(a.reached, b.reached) << path << " at " << f;
            ASSERT_EQ(a.boxes, b.boxes) << path << " at " << f;
            ASSERT_EQ(a.node_voltages.size(), b.node_voltages.size());
            ASSERT_EQ(a.branch_currents.size(), b.branch_currents.size());
            auto same = [](const std::vector<phasor>& x, const std::vector<phasor>& y) {
                return x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(phasor)) == 0;
            };
            ASSERT_TRUE(same(a.node_voltages, b.node_voltages)) << path << " at " << f;
            ASSERT_TRUE(same(a.branch_currents, b.branch_currents)) << path << " at " << f;
            compared++;
        }
    }
    EXPECT_GT(compared, 20 * 600);
}

// Circuits as one builds them, each at a few random frequencies, and wild
// ones. In those the report's elimination may round a pivot of a system it
// could solve to nothing and end there, or round the last digits of a
// value, where the sweep's refined solve does not: rarely.
TEST(sweep_solver, agrees_with_the_report_on_random_circuits) {
    random_circuits make(26);
    agreement tame, wild;
    wild.wild = true;
    std::string path = scratch_dir() + "/random.cir";
    for (int i = 0; i < 600; i++) {
        agreement& found = i % 2 == 0 ? tame : wild;
        file_write(path, make.next(found.wild));
        std::vector<double> freqs;
        for (int k = 0; k < 4; k++) freqs.push_back(make.frequency(found.wild));
        found.circuit(path, freqs);
    }
    for (agreement* found : {&tame, &wild}) {
        EXPECT_GT(found->solves, 1000);
        EXPECT_GT(found->ended_early, 50);
        found->expect_none();
    }
    EXPECT_LT(tame.exact_nodes, tame.solves / 2) << "the fast way is taken";
    EXPECT_LE(wild.verdicts, wild.solves / 100);
    EXPECT_LE(wild.noise, wild.values / 100);
}
}  // namespace
