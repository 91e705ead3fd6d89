// The sweep's sparse solve against the report's own elimination: the same
// stage, the same messages, node voltages and branch currents to the bit,
// on every test circuit and on random ones at random frequencies.
#include <gtest/gtest.h>

#include <cmath>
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

bool same_bits(const std::vector<phasor>& a, const std::vector<phasor>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(phasor)) == 0);
}

// Where the sparse solve and the report's part, over many solves.
struct agreement {
    int solves = 0, ended_early = 0;
    std::vector<std::string> faults;

    void compare(const solve_values& exact, const solve_values& sparse, const std::string& what) {
        solves++;
        ended_early += exact.reached != STAGE_MESH_ANALYSIS;
        if (exact.reached != sparse.reached) return fault(what + ": another stage");
        if (exact.boxes != sparse.boxes) return fault(what + ": other messages");
        if (!same_bits(exact.node_voltages, sparse.node_voltages)) return fault(what + ": other node voltages");
        if (!same_bits(exact.branch_currents, sparse.branch_currents)) fault(what + ": other branch currents");
    }

    void fault(const std::string& what) {
        if (faults.size() < 20) faults.push_back(what);
    }

    // Every frequency, in the order given, by both solvers on one preparation.
    void circuit(const std::string& path, const std::vector<double>& freqs) {
        box_recorder boxes;
        if (AC_prepare_circuit(path.c_str()) != RUN_COMPLETE) return;
        sweep_solver solver;
        for (double f : freqs) {
            solve_values exact = solve_recorded(boxes, [&] { return AC_sweep_solve(f); });
            solve_values sparse = solve_recorded(boxes, [&] { return solver.solve(f); });
            compare(exact, sparse, path + " at " + std::to_string(f) + " Hz");
        }
    }

    void expect_none() const {
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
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
// and otherwise values a circuit is built with.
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
        for (int g = uniform(0, 2); g > 0; g--)
            text += "G" + std::to_string(uniform(1, 9)) + " " + name(uniform(0, columns - 1), uniform(0, rows - 1)) + "\n";
        return text;
    }

    // A frequency spread evenly over the decades from 1 mHz to 1 GHz, or
    // over the audio and radio ones (1 Hz to 1 MHz).
    double frequency(bool wild) {
        return std::pow(10.0, std::uniform_real_distribution<double>(wild ? -3 : 0, wild ? 9 : 6)(rng));
    }

private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    static std::string name(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    std::string pick(const std::vector<std::string>& from) { return from[uniform(0, static_cast<int>(from.size()) - 1)]; }

    // Tame values of a kind: ohms from 1 to 1M, farads from 1n to 100u,
    // henries from 1u to 1, volts from 1 to 100.
    std::string value(bool wild, char kind) {
        if (wild && chance(0.03)) return pick({"0", "-0", "1e999", "abc", "1e-400", "+.5e+1x", "00010"});
        std::string mantissa = pick({"1", "2.2", "4.7", "10", "33", "100", "470", "0.5", "123.456", "9.999999"});
        int low = kind == 'C' ? -9 : kind == 'L' ? -6 : 0, high = kind == 'C' ? -6 : kind == 'R' ? 3 : 0;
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

// Circuits as one builds them, each at a few random frequencies, and wild
// ones, where the two must also end early alike.
TEST(sweep_solver, agrees_with_the_report_on_random_circuits) {
    random_circuits make(26);
    agreement found;
    std::string path = scratch_dir() + "/random.cir";
    for (int i = 0; i < 600; i++) {
        file_write(path, make.next(i % 2 == 1));
        std::vector<double> freqs;
        for (int k = 0; k < 4; k++) freqs.push_back(make.frequency(i % 2 == 1));
        found.circuit(path, freqs);
    }
    EXPECT_GT(found.solves, 1000);
    EXPECT_GT(found.ended_early, 100);
    found.expect_none();
}

}  // namespace
