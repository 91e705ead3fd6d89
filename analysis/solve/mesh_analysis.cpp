// Mesh analysis, DC and AC: one voltage balance per mesh, solved for the
// mesh currents, which give the branch currents.

#include "analysis/solve/forms.h"
#include "analysis/solve/matrix.h"

namespace zolmet {

namespace {

void scale(double& a, int sign) { a = sign * a; }
void scale(phasor& a, int sign) {
    a.Re = sign * a.Re;
    a.Im = sign * a.Im;
}

// Small values become 0; DC currents keep their magnitude in bran_i and
// their sign in bran_i_dir.
void currents_store(const double* current) {
    for (int b = 0; b < bran_n; b++) {
        double i = current[b];
        if (!(std::fabs(i) >= 1e-10)) i = 0;
        bran_i_dir[b] = i < 0 ? -1 : +1;
        bran_i[b] = i < 0 ? -i : i;
    }
}

void currents_store(const phasor* current) { AC_currents_store(current); }

// One voltage balance per mesh, the mesh currents as unknowns; each branch
// current is then the signed sum of the currents of its meshes.
template <typename T>
int mesh_analysis() {
    int n = mesh_n;
    T** Z = matrix_new<T>(n);
    T* I = new (std::nothrow) T[n > 0 ? n : 1]();
    T* current = new (std::nothrow) T[bran_n > 0 ? bran_n : 1]();
    auto release = [&] {
        matrix_free(Z, n);
        delete[] I;
        delete[] current;
    };
    if (Z == nullptr || I == nullptr || current == nullptr) {
        release();
        return memory_refused();
    }
    for (int e = 0; e < elem_n; e++) {
        char k = elem_kind(e);
        if (k == 'G' || k == 'W') continue;
        int b = elem_bran[e];
        T z;
        if (impedance(e, &z)) {
            // An impedance that is not finite, or finite ones whose sum is
            // not. Only the terms of the meshes through the branch change:
            // the others would add 0 z to sums that are never -0.
            bool finite = is_finite(z);
            int through[MESH_MAX];
            int through_n = 0;
            for (int l = 0; l < n; l++)
                if (mesh_B[l][b] != 0) through[through_n++] = l;
            for (int i1 = 0; i1 < through_n; i1++) {
                for (int i2 = 0; i2 < through_n; i2++) {
                    int l1 = through[i1], l2 = through[i2];
                    add_to(Z[l1][l2], z, mesh_B[l1][b] * mesh_B[l2][b]);
                    finite = finite && is_finite(Z[l1][l2]);
                }
            }
            if (!finite) {
                release();
                return value_refused(e);
            }
        } else if (k == 'E') {
            T d;
            source_value(e, &d);
            bool finite = is_finite(d);
            scale(d, elem_dir[e]);
            for (int l = 0; l < n; l++) {
                add_to(I[l], d, -mesh_B[l][b]);
                finite = finite && is_finite(I[l]);
            }
            if (!finite) {
                release();
                return value_refused(e);
            }
        }
    }
    if (fp_debug != nullptr) {
        print(fp_debug, "*** MESH ANALYSIS EQUATIONS\n");
        system_fprint(fp_debug, n, Z, I);
    }
    if (solve(n, Z, I) == 1) {
        release();
        return 1;
    }
    for (int b = 0; b < bran_n; b++)
        for (int l = 0; l < n; l++) add_to(current[b], I[l], mesh_B[l][b]);
    currents_store(current);
    release();
    return 0;
}

}  // namespace

void AC_currents_store(const phasor* current) {
    for (int b = 0; b < bran_n; b++) {
        phasor i = current[b];
        if (i.Re * i.Re + i.Im * i.Im < 1e-10) i = {0, 0};
        bran_I[b] = i;
        bran_i_dir[b] = +1;
    }
}

int DC_mesh_analysis() { return mesh_analysis<double>(); }
int AC_mesh_analysis() { return mesh_analysis<phasor>(); }

}  // namespace zolmet
