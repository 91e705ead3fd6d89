// The dense solvers, called directly: the pivot rule and its thresholds, the
// row exchange by pointer, the failure message, and the two system listings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "analysis/solve/solve.h"
#include "tests/support.h"

namespace {

using zolmet::phasor;
using zolmet_test::box_recorder;

const char* const cannot_solve = "ERROR: cannot solve the linear system";
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
const double below_1e_8 = std::nextafter(1e-8, 0.0);

// A system in the solvers' layout: row pointers into separately held rows.
// rows keeps the original pointers so that the permutation can be read back.
template <typename T>
struct linear_system {
    std::vector<std::vector<T>> storage;
    std::vector<T*> rows;  // original order
    std::vector<T*> a;     // what the solver permutes
    std::vector<T> x;

    linear_system(std::vector<std::vector<T>> A, std::vector<T> b)
        : storage(std::move(A)), x(std::move(b)) {
        for (auto& row : storage) rows.push_back(row.data());
        a = rows;
    }
    // Position k -> index of the original row now at position k.
    std::vector<int> permutation() const {
        std::vector<int> p;
        for (T* row : a)
            for (size_t i = 0; i < rows.size(); i++)
                if (rows[i] == row) p.push_back(static_cast<int>(i));
        return p;
    }
};

// One system for a solver, with the result it must give.
template <typename T>
struct solver_case {
    const char* name;
    std::vector<std::vector<T>> A;
    std::vector<T> b;
    int result;
    std::vector<T> x;              // expected solution (when solved)
    std::vector<int> permutation;  // expected rows by position (when solved)
};
using real_case = solver_case<double>;
using complex_case = solver_case<phasor>;

template <typename T>
void PrintTo(const solver_case<T>& c, std::ostream* os) {
    *os << c.name;
}

void expect_entry(double expected, double solved, size_t j) {
    EXPECT_DOUBLE_EQ(expected, solved) << "x[" << j << "]";
}

void expect_entry(phasor expected, phasor solved, size_t j) {
    EXPECT_NEAR(expected.Re, solved.Re, 1e-12) << "x[" << j << "].Re";
    EXPECT_NEAR(expected.Im, solved.Im, 1e-12) << "x[" << j << "].Im";
}

template <typename T>
void solves_or_refuses(const solver_case<T>& c, int (*solve)(int, T**, T*)) {
    linear_system<T> s(c.A, c.b);
    box_recorder boxes;
    int n = static_cast<int>(c.b.size());
    ASSERT_EQ(c.result, solve(n, s.a.data(), s.x.data()));
    if (c.result == 1) {
        EXPECT_EQ(std::vector<std::string>{cannot_solve}, boxes.texts());
        return;
    }
    EXPECT_TRUE(boxes.texts().empty());
    ASSERT_EQ(c.x.size(), s.x.size());
    for (size_t j = 0; j < c.x.size(); j++) expect_entry(c.x[j], s.x[j], j);
    EXPECT_EQ(c.permutation, s.permutation());
}

class gauss_cases : public ::testing::TestWithParam<real_case> {};

TEST_P(gauss_cases, solves_or_refuses) { solves_or_refuses(GetParam(), zolmet::gauss); }

INSTANTIATE_TEST_SUITE_P(
    table, gauss_cases,
    ::testing::Values(
        real_case{"empty", {}, {}, 0, {}, {}},
        real_case{"one", {{4}}, {2}, 0, {0.5}, {0}},
        real_case{"pivot_exactly_threshold", {{1e-8}}, {1e-8}, 0, {1}, {0}},
        real_case{"negative_pivot_at_threshold", {{-1e-8}}, {1e-8}, 0, {-1}, {0}},
        real_case{"pivot_just_below_threshold", {{below_1e_8}}, {1}, 1, {}, {}},
        real_case{"pivot_1e_7", {{1e-7}}, {2e-7}, 0, {2}, {0}},
        real_case{"zero_pivot", {{0}}, {1}, 1, {}, {}},
        real_case{"nan_pivot", {{nan}}, {1}, 1, {}, {}},
        // Overflow: an infinite pivot would give 0, an infinite solution is none.
        real_case{"infinite_pivot", {{inf}}, {1}, 1, {}, {}},
        real_case{"solution_overflows", {{1e-8}}, {1e308}, 1, {}, {}},
        // Row 1 is as large as row 0 but not larger: row 0 stays the pivot row.
        real_case{"tie_with_row_k", {{2, 1, 0}, {-2, 1, 0}, {1, 0, 1}}, {2, 0, 1}, 0,
                  {0.5, 1, 0.5}, {0, 1, 2}},
        // Rows 1 and 2 tie for the largest entry of column 0: row 1 wins;
        // column 1 then takes the row that came from row 2.
        real_case{"tie_below_row_k", {{1, 0, 0}, {2, 1, 0}, {-2, 0, 1}}, {1, 4, 0}, 0,
                  {1, 2, 2}, {1, 2, 0}},
        // Column 1 is large above the diagonal only.
        real_case{"small_below_diagonal_only", {{1, 5}, {0, 1e-9}}, {1, 1}, 1, {}, {}},
        // Well conditioned, but every coefficient is below the absolute threshold.
        real_case{"all_coefficients_tiny", {{1e-9, 0}, {0, 1e-9}}, {1e-9, 1e-9}, 1, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class AC_gauss_cases : public ::testing::TestWithParam<complex_case> {};

TEST_P(AC_gauss_cases, solves_or_refuses) { solves_or_refuses(GetParam(), zolmet::AC_gauss); }

INSTANTIATE_TEST_SUITE_P(
    table, AC_gauss_cases,
    ::testing::Values(
        complex_case{"empty", {}, {}, 0, {}, {}},
        complex_case{"one", {{{1, 1}}}, {{2, 0}}, 0, {{1, -1}}, {0}},
        // 1e-6 squared is exactly the double 1e-12.
        complex_case{"squared_modulus_exactly_threshold", {{{1e-6, 0}}}, {{1e-6, 0}}, 0, {{1, 0}},
                     {0}},
        complex_case{"imaginary_pivot_at_threshold", {{{0, 1e-6}}}, {{0, 1e-6}}, 0, {{1, 0}}, {0}},
        complex_case{"pivot_1e_7_fails", {{{1e-7, 0}}}, {{1e-7, 0}}, 1, {}, {}},
        complex_case{"imaginary_pivot_1e_7_fails", {{{0, 1e-7}}}, {{1, 0}}, 1, {}, {}},
        complex_case{"nan_pivot", {{{nan, 0}}}, {{1, 0}}, 1, {}, {}},
        // A modulus above about 1.3e154 has no finite square to divide by.
        complex_case{"squared_modulus_overflows", {{{1e155, 0}}}, {{1e155, 0}}, 1, {}, {}},
        complex_case{"solution_overflows", {{{1e-6, 0}}}, {{1e303, 0}}, 1, {}, {}},
        // j and 1 have the same squared modulus: row 0 stays the pivot row.
        complex_case{"tie_with_row_k", {{{0, 1}, {1, 0}}, {{1, 0}, {0, 0}}}, {{1, 0}, {2, 0}}, 0,
                     {{2, 0}, {1, -2}}, {0, 1}},
        // 2j and 2 tie for the largest squared modulus below row 0: row 1 wins.
        complex_case{"tie_below_row_k",
                     {{{1, 0}, {0, 0}, {0, 0}}, {{0, 2}, {1, 0}, {0, 0}}, {{2, 0}, {0, 0}, {1, 0}}},
                     {{1, 0}, {1, 2}, {3, 0}}, 0, {{1, 0}, {1, 0}, {1, 0}}, {1, 2, 0}},
        complex_case{"small_below_diagonal_only", {{{1, 0}, {5, 5}}, {{0, 0}, {0, 1e-7}}},
                     {{1, 0}, {1, 0}}, 1, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The hints name the AC limit as a modulus: the square root of the
// solver's limit on the squared modulus, exactly.
TEST(solvers, ac_pivot_limit_as_a_modulus_is_the_root_of_the_squared_one) {
    EXPECT_EQ(zolmet::PIVOT_MIN_AC_MODULUS, std::sqrt(zolmet::PIVOT_MIN_AC_SQUARED));
}

TEST(solvers, empty_system_changes_nothing) {
    double x = 7;
    phasor X{7, 8};
    box_recorder boxes;
    EXPECT_EQ(0, zolmet::gauss(0, nullptr, &x));
    EXPECT_EQ(0, zolmet::AC_gauss(0, nullptr, &X));
    EXPECT_EQ(7, x);
    EXPECT_EQ(7, X.Re);
    EXPECT_EQ(8, X.Im);
    EXPECT_TRUE(boxes.texts().empty());
}

// What a listing writes to a stream, read back as text.
template <typename Write>
std::string listing(Write write) {
    char* text = nullptr;
    size_t size = 0;
    zolmet::report_stream out(open_memstream(&text, &size));
    write(&out);
    out.close();
    std::string result(text, size);
    std::free(text);
    return result;
}

TEST(solvers, real_listing_layout) {
    EXPECT_EQ("\n", listing([](zolmet::report_stream* fp) { zolmet::linear_fprint(fp, 0, nullptr, nullptr); }));
    linear_system<double> s({{0.5, 1}, {1, 0}}, {0, 10});
    EXPECT_EQ("   0.500   1.000   0.000\n"
              "   1.000   0.000  10.000\n"
              "\n",
              listing([&](zolmet::report_stream* fp) { zolmet::linear_fprint(fp, 2, s.a.data(), s.x.data()); }));
    // Wide values widen their column; a tiny negative one keeps its sign.
    linear_system<double> wide({{1000470, -470}, {-1e-9, 0.0005}}, {-1234.5678, 0});
    EXPECT_EQ(" 1000470.000 -470.000 -1234.568\n"
              "  -0.000   0.001   0.000\n"
              "\n",
              listing([&](zolmet::report_stream* fp) {
                  zolmet::linear_fprint(fp, 2, wide.a.data(), wide.x.data());
              }));
}

TEST(solvers, complex_listing_layout) {
    EXPECT_EQ("real\nimag\n\n",
              listing([](zolmet::report_stream* fp) { zolmet::AC_linear_fprint(fp, 0, nullptr, nullptr); }));
    linear_system<phasor> s({{{1, -2}, {0, 0}}, {{-0.5, 1e-3}, {3.25e10, -1e-120}}},
                            {{0.5, 1e-3}, {-7, 0}});
    EXPECT_EQ("real\n"
              "    1.000000e+00    0.000000e+00    5.000000e-01\n"
              "   -5.000000e-01    3.250000e+10   -7.000000e+00\n"
              "imag\n"
              "   -2.000000e+00    0.000000e+00    1.000000e-03\n"
              "    1.000000e-03   -1.000000e-120    0.000000e+00\n"
              "\n",
              listing([&](zolmet::report_stream* fp) { zolmet::AC_linear_fprint(fp, 2, s.a.data(), s.x.data()); }));
}

}  // namespace
