// The report's number texts against snprintf, character for character, on
// millions of values: random bit patterns, circuit-sized values, rounding
// ties at the last digit, powers of 2 and 10 with their neighbours, and the
// special values. A test program of its own, kept out of the memcheck run.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "analysis/text/numbers.h"

namespace {

using namespace zolmet;

// Compares every conversion on v and counts the mismatches; the first few
// are reported with the value that gave them.
class against_snprintf {
public:
    ~against_snprintf() { EXPECT_EQ(0, mismatches_) << "of " << values_ << " values"; }

    void check(double v) {
        values_++;
        one("%7.3f", v, fixed_7_3{v});
        one("%13.6e", v, sci_13_6{v});
        one("%+13.6e", v, signed_sci_13_6{v});
        one("%-+13.6e", v, signed_sci_13_6_left{v});
        one("%G", v, general_G{v});
    }

private:
    template <typename Conversion>
    void one(const char* format, double v, Conversion c) {
        char want[NUMBER_TEXT_MAX + 1];
        char got[NUMBER_TEXT_MAX + 1];
        int n = std::snprintf(want, sizeof want, format, v);
        char* end = text_of(got, c);
        if (n == end - got && std::memcmp(want, got, n) == 0) return;
        if (mismatches_++ < 10) {
            char bits[40];
            std::snprintf(bits, sizeof bits, "%a", v);
            ADD_FAILURE() << format << " of " << bits << ": snprintf \"" << want << "\", text_of \""
                          << std::string(got, end) << "\"";
        }
    }

    long values_ = 0;
    long mismatches_ = 0;
};

double of_bits(std::uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

TEST(number_texts, special_values) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    against_snprintf check;
    for (double v : {0.0, -0.0, inf, -inf, nan, -nan, DBL_MAX, -DBL_MAX, DBL_MIN, -DBL_MIN,
                     std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
                     of_bits(0x000FFFFFFFFFFFFF), of_bits(0x7FF0000000000001), of_bits(0xFFF8000000000001),
                     -1e-9, 1e-300, 1e300, 0.0005, -0.0005, 999.9995, 9999999.5, 999999.5})
        check.check(v);
}

TEST(number_texts, random_bit_patterns) {
    std::mt19937_64 engine(12);
    against_snprintf check;
    for (int i = 0; i < 600000; i++) check.check(of_bits(engine()));
}

// Values of the sizes a circuit has, with every number of significant
// digits from the short values of a description to full computed ones.
TEST(number_texts, circuit_sized_values) {
    std::mt19937_64 engine(3);
    std::uniform_real_distribution<double> exponent(-22, 22);
    against_snprintf check;
    for (int i = 0; i < 600000; i++) {
        double v = std::pow(10.0, exponent(engine));
        if (i % 3 == 1) v = std::round(v * 1e4) / 1e4;
        if (i % 2) v = -v;
        check.check(v);
    }
}

// Exact halves at the last digit of each conversion: sixteenths for three
// decimals, halves above 10^6 for seven digits, integers ending in 5 for
// six and seven digits; ties go to the even digit.
TEST(number_texts, rounding_ties) {
    against_snprintf check;
    for (int j = 1; j < 200000; j += 2) {
        check.check(j / 16.0);
        check.check(-j / 16.0);
        check.check(1e6 + j / 2.0);
        check.check(j * 10.0 + 5);
        check.check(j * 100.0 + 50);
        check.check(j / 1024.0);
    }
}

TEST(number_texts, powers_and_neighbours) {
    against_snprintf check;
    auto with_neighbours = [&](double v) {
        for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, HUGE_VAL)}) {
            check.check(w);
            check.check(-w);
        }
    };
    for (int e = -1074; e <= 1023; e++) with_neighbours(std::ldexp(1.0, e));
    auto pow10 = [](int e) { return std::strtod(("1e" + std::to_string(e)).c_str(), nullptr); };
    for (int e = -323; e <= 308; e++) with_neighbours(pow10(e));
    for (int e = -20; e <= 20; e++)
        for (double m : {9.9999995, 9.999995, 9.9995, 0.9999995, 0.99999949999, 1.0000005})
            with_neighbours(m * pow10(e));
}

TEST(number_texts, integers) {
    std::vector<int> values = {INT32_MIN, INT32_MIN + 1, INT32_MAX};
    for (int v = -1200; v <= 1200; v++) values.push_back(v);
    for (int v : values) {
        char want[24], got[NUMBER_TEXT_MAX];
        int n = std::snprintf(want, sizeof want, "%d", v);
        EXPECT_EQ(std::string(want, n), std::string(got, text_of(got, v)));
        n = std::snprintf(want, sizeof want, "%2d", v);
        EXPECT_EQ(std::string(want, n), std::string(got, text_of(got, int_2{v})));
    }
}

}  // namespace
