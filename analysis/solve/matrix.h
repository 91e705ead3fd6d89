// The square matrices of the two analyses: n row pointers and n separately
// allocated rows, zeroed, in the layout the solvers expect. They live only
// during one call of an analysis.
#ifndef ZOLMET_ANALYSIS_SOLVE_MATRIX_H
#define ZOLMET_ANALYSIS_SOLVE_MATRIX_H

#include <new>

namespace zolmet {

template <typename T>
void matrix_free(T** a, int n) {
    if (a == nullptr) return;
    for (int i = 0; i < n; i++) delete[] a[i];
    delete[] a;
}

// A zeroed n x n matrix, or nullptr when memory cannot be obtained.
template <typename T>
T** matrix_new(int n) {
    T** a = new (std::nothrow) T*[n > 0 ? n : 1]();
    if (a == nullptr) return nullptr;
    for (int i = 0; i < n; i++) {
        a[i] = new (std::nothrow) T[n]();
        if (a[i] == nullptr) {
            matrix_free(a, i);
            return nullptr;
        }
    }
    return a;
}

}  // namespace zolmet

#endif
