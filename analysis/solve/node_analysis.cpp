// Modified node analysis, DC and AC: node voltages and the currents of the
// counted sources.

#include "analysis/solve/matrix.h"
#include "analysis/solve/node_system.h"

namespace zolmet {

namespace {

// The unknowns go into v, which is node_v or node_V seen from entry 1.
template <typename T>
int modified_node_analysis(T* node_values) {
    node_values[0] = T{};
    int n = node_unknowns();
    if (n <= 0) return n < 0 ? 1 : 0;
    T** G = matrix_new<T>(n);
    if (G == nullptr) return memory_refused();
    T* v = node_values + 1;
    for (int i = 0; i < n; i++) v[i] = T{};
    if (node_system_fill([&](int i, int j) -> T& { return G[i][j]; }, v, values_as_written{}) == 1) {
        matrix_free(G, n);
        return 1;
    }
    if (fp_debug != nullptr) {
        print(fp_debug, "*** MODIFIED NODE ANALYSIS EQUATIONS\n");
        system_fprint(fp_debug, n, G, v);
    }
    int result = solve(n, G, v);
    matrix_free(G, n);
    return result;
}

}  // namespace

int DC_modified_node_analysis() { return modified_node_analysis(node_v); }
int AC_modified_node_analysis() { return modified_node_analysis(node_V); }

}  // namespace zolmet
