// Whole DC and AC runs of generated grid circuits, from reading the
// description to the last Kirchhoff law, with the report going to /dev/null,
// and a frequency sweep against the same number of whole AC runs, with the
// time of a sweep's point as the circuit grows.
//
// The circuit is a grid of terminals x,y (one digit each). Every grid edge
// holds one element: the vertical edges of column 0 are wires and column 0
// is grounded at 0,0; the horizontal edges that leave the middle column are
// voltage sources; the vertical edges of two further columns are capacitors
// and inductors; all other edges are resistors. Further resistors lie in
// parallel with horizontal resistors until the circuit has two elements per
// terminal. Wires, sources and (in DC) inductors form no loop, so there is no
// short circuit, and the node analysis stays within its 99 unknowns.
//
// At 100 terminals (99 on the grid and the ground terminal) the circuit fills
// the tables: 200 elements in AC (191 in DC, which leaves out the
// capacitors), 89 node voltages and 10 source currents, and about a hundred
// meshes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "analysis/run/sweep.h"
#include "platform/message_box.h"
#include "sparse/sweep_solver.h"

namespace {

struct grid_circuit {
    std::string text;
    int terminals;  // on the grid, the ground terminal not counted
    int elements;
};

// A grid of columns x rows whose last terminals (the top row, from the
// right) are left out so that it has exactly `terminals` of them.
grid_circuit grid(int columns, int rows, int terminals) {
    auto present = [&](int x, int y) { return y * columns + x < terminals; };
    auto name = [](int x, int y) { return std::string{char('0' + x), ',', char('0' + y)}; };
    int source_column = (columns - 1) / 2;
    int capacitor_column = columns > 2 ? 2 : -1;
    int inductor_column = columns > 4 ? columns - 3 : -1;
    grid_circuit c{"G1 0,0\n", terminals, 1};
    int count[128] = {};
    auto add = [&](char kind, int x0, int y0, int x1, int y1, const char* value) {
        c.text += kind + std::to_string(++count[int(kind)]);
        c.text += " " + name(x0, y0) + " " + name(x1, y1);
        if (value[0] != '\0') c.text += std::string(" ") + value;
        c.text += "\n";
        c.elements++;
    };
    std::vector<std::pair<int, int>> parallel;  // horizontal resistor edges, by their left end
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < columns; x++) {
            if (!present(x, y)) continue;
            if (x + 1 < columns && present(x + 1, y)) {
                if (x == source_column) {
                    add('E', x, y, x + 1, y, y % 2 == 0 ? "10,2" : "-5");
                } else {
                    add('R', x, y, x + 1, y, "100");
                    parallel.push_back({x, y});
                }
            }
            if (y + 1 < rows && present(x, y + 1)) {
                if (x == 0) add('W', x, y, x, y + 1, "");
                else if (x == capacitor_column) add('C', x, y, x, y + 1, "1e-6");
                else if (x == inductor_column) add('L', x, y, x, y + 1, "0.1");
                else add('R', x, y, x, y + 1, "220");
            }
        }
    for (size_t i = 0; i < parallel.size() && c.elements < 2 * (terminals + 1); i++) {
        auto [x, y] = parallel[i];
        add('R', x, y, x + 1, y, "470");
    }
    return c;
}

grid_circuit circuit_of_size(int terminals) {
    switch (terminals) {
    case 10: return grid(3, 3, 9);
    case 25: return grid(5, 5, 24);
    case 50: return grid(7, 7, 49);
    default: return grid(10, 10, 99);
    }
}

void no_box(const void*, const char*, const char*, unsigned) {}

// Writes the circuit's description to a new temporary file: its path, or
// "" (the benchmark skipped) when it cannot be written.
std::string description_write(benchmark::State& state, const grid_circuit& c) {
    char path[] = "/tmp/zolmet_bench_XXXXXX";
    int fd = mkstemp(path);
    bool written = fd >= 0 && write(fd, c.text.data(), c.text.size()) == static_cast<ssize_t>(c.text.size());
    if (fd >= 0) close(fd);
    if (written) return path;
    state.SkipWithError("cannot write the circuit description");
    return "";
}

// Writes the description once and runs it for as long as the benchmark asks.
void whole_run(benchmark::State& state, bool ac) {
    grid_circuit c = circuit_of_size(static_cast<int>(state.range(0)));
    std::string file = description_write(state, c);
    if (file.empty()) return;
    const char* path = file.c_str();
    zolmet::set_box_presenter(no_box);  // the capacity messages of a full circuit
    int outcome = zolmet::RUN_COMPLETE;
    for (auto _ : state) {
        outcome = ac ? zolmet::AC_analyze_circuit(path, "/dev/null", 50)
                     : zolmet::DC_analyze_circuit(path, "/dev/null");
        if (outcome != zolmet::RUN_COMPLETE) break;
    }
    zolmet::set_box_presenter(nullptr);
    unlink(path);
    if (outcome != zolmet::RUN_COMPLETE) {
        state.SkipWithError("the run ended early");
        return;
    }
    state.counters["terminals"] = zolmet::term_n;
    state.counters["elements"] = zolmet::elem_n;
    state.counters["nodes"] = zolmet::node_n;
    state.counters["branches"] = zolmet::bran_n;
    state.counters["meshes"] = zolmet::mesh_n;
}

void DC_run(benchmark::State& state) { whole_run(state, false); }
void AC_run(benchmark::State& state) { whole_run(state, true); }

BENCHMARK(DC_run)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(AC_run)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

// A 1000-point sweep of the capacity circuit from 10 Hz to 100 kHz, as
// 1000 whole AC runs (each reading the description and building the
// topology again, the report to /dev/null), as `zolmet sweep --exact` does
// it (one read and topology, then the report's two eliminations per
// frequency) and as `zolmet sweep` does it (the sweep's solver), every node
// voltage and branch current taken at each point, and the values of its
// voltage laws checked as the tool checks them.
constexpr int sweep_points = 1000;

enum sweep_way { WHOLE_RUNS, REPORT_SOLVERS, SWEEP_SOLVER };

void sweep_bench(benchmark::State& state, sweep_way way, int terminals, int points) {
    std::string file = description_write(state, circuit_of_size(terminals));
    if (file.empty()) return;
    const char* path = file.c_str();
    zolmet::set_box_presenter(no_box);
    std::vector<double> freq = zolmet::sweep_frequencies(10, 1e5, points, true);
    bool complete = true;
    double sum = 0;
    for (auto _ : state) {
        if (way != WHOLE_RUNS) complete = zolmet::AC_prepare_circuit(path) == zolmet::RUN_COMPLETE;
        zolmet::sweep_solver solver;
        for (double f : freq) {
            if (way == WHOLE_RUNS)
                complete = zolmet::AC_analyze_circuit(path, "/dev/null", f) == zolmet::RUN_COMPLETE;
            else if (way == SWEEP_SOLVER)
                complete = solver.solve(f) == zolmet::STAGE_MESH_ANALYSIS && solver.laws_finite();
            else
                complete = zolmet::AC_sweep_solve(f) == zolmet::STAGE_MESH_ANALYSIS && zolmet::AC_sweep_laws_finite();
            if (!complete) break;
            sum += zolmet::node_V[1].Re + zolmet::bran_I[0].Re;
        }
        if (!complete) break;
    }
    benchmark::DoNotOptimize(sum);
    zolmet::set_box_presenter(nullptr);
    unlink(path);
    if (!complete) state.SkipWithError("a point ended early");
    state.counters["per_point"] = benchmark::Counter(
        points, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void AC_runs_1000(benchmark::State& state) { sweep_bench(state, WHOLE_RUNS, 100, sweep_points); }
void AC_sweep_exact_1000(benchmark::State& state) { sweep_bench(state, REPORT_SOLVERS, 100, sweep_points); }
void AC_sweep_1000(benchmark::State& state) { sweep_bench(state, SWEEP_SOLVER, 100, sweep_points); }

BENCHMARK(AC_runs_1000)->Unit(benchmark::kMillisecond);
BENCHMARK(AC_sweep_exact_1000)->Unit(benchmark::kMillisecond);
BENCHMARK(AC_sweep_1000)->Unit(benchmark::kMillisecond);

// The growth of a point's time with the circuit (10, 25, 50 and 100
// terminals; per_point is the time of one), by the report's eliminations
// and by the sweep's solver: the first grows with the cube of the circuit,
// the second close to linearly.
void AC_point_exact(benchmark::State& state) {
    sweep_bench(state, REPORT_SOLVERS, static_cast<int>(state.range(0)), 100);
}
void AC_point(benchmark::State& state) { sweep_bench(state, SWEEP_SOLVER, static_cast<int>(state.range(0)), 100); }

BENCHMARK(AC_point_exact)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(AC_point)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
