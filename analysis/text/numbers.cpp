// The number texts of the report. Most values of a report are rounded
// exactly in integer arithmetic: a finite double is m 2^e with a whole m, so
// its digits at a fixed decimal position are a whole number and a remainder
// that decides the rounding. Values outside the range where that fits in 64
// or 128 bits go through std::to_chars, which rounds exactly too (or, in a
// standard library without the floating point forms of std::to_chars,
// through snprintf itself).
#include "analysis/text/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace zolmet {

namespace {

// A double as sign and magnitude: |v| = m 2^e when finite.
struct parts {
    bool negative;
    bool infinite;
    bool nan;
    std::uint64_t m;
    int e;
};

parts parts_of(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    parts p{(bits >> 63) != 0, false, false, bits & ((std::uint64_t{1} << 52) - 1), 0};
    int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0x7FF) {
        p.infinite = p.m == 0;
        p.nan = p.m != 0;
    } else if (biased == 0) {
        p.e = -1074;  // subnormal
    } else {
        p.m |= std::uint64_t{1} << 52;
        p.e = biased - 1075;
    }
    return p;
}

// The decimal digits of n.
char* digits_of(char* to, std::uint64_t n) {
    char reversed[20];
    int k = 0;
    do {
        reversed[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (k > 0) *to++ = reversed[--k];
    return to;
}

const char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Exactly `count` digits of n, with leading zeros; two at a time.
char* digits_of(char* to, std::uint64_t n, int count) {
    int i = count;
    for (; i >= 2; i -= 2) {
        std::memcpy(to + i - 2, digit_pairs + 2 * (n % 100), 2);
        n /= 100;
    }
    if (i == 1) to[0] = static_cast<char>('0' + n % 10);
    return to + count;
}

// An exponent as printf writes it: its sign and at least two digits.
char* exponent_of(char* to, int k) {
    *to++ = k < 0 ? '-' : '+';
    unsigned u = static_cast<unsigned>(k < 0 ? -k : k);
    if (u < 10) *to++ = '0';
    return digits_of(to, u);
}

// Copies n characters; up to 16 (nearly every text) as one block of 16,
// which the compiler does without a call: `to` has NUMBER_TEXT_MAX of room
// and `from` is a buffer of that size.
char* copied(char* to, const char* from, std::size_t n) {
    if (n <= 16) std::memcpy(to, from, 16);
    else std::memcpy(to, from, n);
    return to + n;
}

// A conversion's text from its body (the magnitude's characters, at the
// start of a buffer of NUMBER_TEXT_MAX): the sign ('-' when negative, '+'
// when asked for), and blanks up to width (at most 16), before the text
// or, left-justified, after it.
char* padded(char* to, const parts& p, bool plus, const char* body, const char* body_end, int width,
             bool left) {
    bool sign = p.negative || plus;
    int length = static_cast<int>(body_end - body) + sign;
    int fill = width > length ? width - length : 0;
    if (!left) {
        std::memset(to, ' ', 16);
        to += fill;
    }
    if (sign) *to++ = p.negative ? '-' : '+';
    to = copied(to, body, static_cast<std::size_t>(body_end - body));
    if (left) {
        std::memset(to, ' ', 16);
        to += fill;
    }
    return to;
}

// The body of a finite magnitude in one of the conversions 'f', 'e' or 'G'
// with the given precision, the slow way.
char* exact_body(char* to, double magnitude, char conversion, int precision) {
#if defined(__cpp_lib_to_chars)
    std::chars_format format = conversion == 'f'   ? std::chars_format::fixed
                               : conversion == 'e' ? std::chars_format::scientific
                                                   : std::chars_format::general;
    char* end = std::to_chars(to, to + NUMBER_TEXT_MAX, magnitude, format, precision).ptr;
    if (conversion == 'G')
        for (char* c = to; c < end; c++)
            if (*c == 'e') *c = 'E';
    return end;
#else
    const char* format = conversion == 'f' ? "%.*f" : conversion == 'e' ? "%.*e" : "%.*G";
    return to + std::snprintf(to, NUMBER_TEXT_MAX, format, precision, magnitude);
#endif
}

char* special_body(char* to, const parts& p, bool upper) {
    const char* text = p.infinite ? (upper ? "INF" : "inf") : (upper ? "NAN" : "nan");
    std::memcpy(to, text, 3);
    return to + 3;
}

// A whole number n shifted right by s bits, rounded to nearest, ties to even.
template <typename U>
U shifted_rounded(U n, int s) {
    constexpr int BITS = 8 * sizeof(U);
    if (s == 0) return n;
    if (s >= BITS) return 0;  // n < 2^(BITS-1) <= half of 2^s
    U q = n >> s;
    U rest = n & ((U{1} << s) - 1);
    U half = U{1} << (s - 1);
    if (rest > half || (rest == half && (q & 1))) q++;
    return q;
}

// |v| in whole thousandths, rounded; false when |v| >= 2^52, where a
// thousandfold m no longer fits in 64 bits.
bool thousandths_of(const parts& p, std::uint64_t* q) {
    if (p.e >= 0) return false;
    *q = shifted_rounded<std::uint64_t>(p.m * 1000, -p.e);
    return true;
}

#ifdef __SIZEOF_INT128__
using u128 = unsigned __int128;

constexpr int POW10_MAX = 22;  // m 10^22 < 2^53 2^74 still fits in 128 bits

struct pow10_table {
    u128 value[POW10_MAX + 1];
    constexpr pow10_table() : value() {
        value[0] = 1;
        for (int i = 1; i <= POW10_MAX; i++) value[i] = value[i - 1] * 10;
    }
};
constexpr pow10_table pow10;

// The double nearest 10^j, |j| <= POW10_MAX (exact for j >= 0).
double pow10_double(int j) {
    static const double table[2 * POW10_MAX + 1] = {
        1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11,
        1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,
        1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,
        1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22};
    return table[j + POW10_MAX];
}
#endif

// The `precision` leading digits of a nonzero finite |v|, rounded to
// nearest with ties to even, as the whole number *digits of exactly
// `precision` digits, and the decimal exponent *k of the leading one
// (after the rounding, as printf counts it). False when |v| is at or above
// 10^precision or so small that the scaled value leaves 128 bits.
bool leading_digits(const parts& p, double magnitude, int precision, std::uint64_t* digits, int* k) {
#ifdef __SIZEOF_INT128__
    if (p.m < (std::uint64_t{1} << 52)) return false;  // subnormal: far below the range
    std::uint64_t low = static_cast<std::uint64_t>(pow10.value[precision - 1]);
    std::uint64_t high = low * 10;
    // |v| lies in [2^x, 2^(x+1)): its exponent is floor(x log10 2) or one
    // more, decided against the double nearest the power of ten (which for
    // negative powers may misjudge a value right at it: the range check of
    // the digits then corrects the guess).
    int x = p.e + 52;
    int guess = x >= 0 ? (x * 78913) >> 18 : -((-x * 78913 + (1 << 18) - 1) >> 18);
    if (guess + 1 >= -POW10_MAX && guess + 1 <= POW10_MAX && magnitude >= pow10_double(guess + 1)) guess++;
    for (int tries = 0; tries < 3; tries++) {
        int q = precision - 1 - guess;
        if (q < 0 || q > POW10_MAX || p.e >= 0) return false;
        u128 d = shifted_rounded<u128>(p.m * pow10.value[q], -p.e);
        if (d >= high) {
            guess++;
        } else if (d < low) {
            guess--;
        } else {
            *digits = static_cast<std::uint64_t>(d);
            *k = guess;
            return true;
        }
    }
#else
    (void)p, (void)magnitude, (void)precision, (void)digits, (void)k;
#endif
    return false;
}

// "d.dddddde+XX": the body of %.6e.
const char zero_sci_6[] = "0.000000e+00";  // zero's body in %.6e

char* sci_6_body(char* to, const parts& p, double v) {
    std::uint64_t digits;
    int k;
    if (p.m == 0) {
        std::memcpy(to, zero_sci_6, 12);
        return to + 12;
    }
    if (!leading_digits(p, std::fabs(v), 7, &digits, &k))
        return exact_body(to, std::fabs(v), 'e', 6);
    char d[7];
    digits_of(d, digits, 7);
    *to++ = d[0];
    *to++ = '.';
    std::memcpy(to, d + 1, 6);
    to += 6;
    *to++ = 'e';
    return exponent_of(to, k);
}

char* sci_13_6_nonzero(char* to, const parts& p, double v, bool plus, bool left) {
    char body[NUMBER_TEXT_MAX];
    char* end = p.infinite || p.nan ? special_body(body, p, false) : sci_6_body(body, p, v);
    return padded(to, p, plus, body, end, 13, left);
}

// Zero, most coefficients of an AC system, fills the width exactly with
// its sign (or the blank that pads it) and its body, and is written so
// at once.
char* sci_13_6_text(char* to, double v, bool plus, bool left) {
    parts p = parts_of(v);
    if (p.m != 0 || p.infinite) return sci_13_6_nonzero(to, p, v, plus, left);
    *to = p.negative ? '-' : plus ? '+' : ' ';
    std::memcpy(to + 1, zero_sci_6, 12);
    return to + 13;
}

// The body of %G: six significant digits, as fixed decimals when the
// exponent lies in -4 .. 5 and otherwise as d.dddddE+XX, trailing zeros
// of the fraction removed, and its point with them.
char* general_body(char* to, const parts& p, double v) {
    std::uint64_t digits;
    int k;
    if (p.m == 0) {
        *to++ = '0';
        return to;
    }
    if (!leading_digits(p, std::fabs(v), 6, &digits, &k)) return exact_body(to, std::fabs(v), 'G', 6);
    char d[6];
    digits_of(d, digits, 6);
    int used = 6;  // digits up to the last that is not a trailing zero
    while (used > 1 && d[used - 1] == '0') used--;
    auto fraction = [&](int from) {
        if (from >= used) return;
        *to++ = '.';
        std::memcpy(to, d + from, used - from);
        to += used - from;
    };
    if (k < -4 || k >= 6) {
        *to++ = d[0];
        fraction(1);
        *to++ = 'E';
        return exponent_of(to, k);
    }
    if (k >= 0) {
        std::memcpy(to, d, k + 1);
        to += k + 1;
        fraction(k + 1);
        return to;
    }
    *to++ = '0';
    *to++ = '.';
    for (int z = 0; z < -k - 1; z++) *to++ = '0';
    std::memcpy(to, d, used);
    return to + used;
}

// Thousandths q of a magnitude with the sign of p, right to left into the
// first 32 characters of a buffer, blanks before. Kept out of line (as is
// the next one), so that text_of's path for zero needs no frame of its own.
[[gnu::noinline]] char* thousandths_text(char* to, const parts& p, std::uint64_t q) {
    char text[NUMBER_TEXT_MAX];
    std::memset(text, ' ', 32);
    char* end = text + 32;
    char* c = end - 4;
    unsigned thousandths = static_cast<unsigned>(q % 1000);
    q /= 1000;
    c[0] = '.';
    c[1] = static_cast<char>('0' + thousandths / 100);
    std::memcpy(c + 2, digit_pairs + 2 * (thousandths % 100), 2);
    do {
        *--c = static_cast<char>('0' + q % 10);
        q /= 10;
    } while (q != 0);
    if (p.negative) *--c = '-';
    if (end - c < 7) c = end - 7;
    return copied(to, c, static_cast<std::size_t>(end - c));
}

[[gnu::noinline]] char* fixed_7_3_exact(char* to, const parts& p, double v) {
    char body[NUMBER_TEXT_MAX];
    char* end = p.infinite || p.nan ? special_body(body, p, false) : exact_body(body, std::fabs(v), 'f', 3);
    return padded(to, p, false, body, end, 7, false);
}

}  // namespace

// The most frequent text of a report (every coefficient of a DC system).
// Zero thousandths, most of the coefficients, fill the width exactly with
// their sign and are written at once; the rest go to the functions above.
char* text_of(char* to, fixed_7_3 x) {
    parts p = parts_of(x.value);
    std::uint64_t q;
    if (p.infinite || p.nan || !thousandths_of(p, &q)) return fixed_7_3_exact(to, p, x.value);
    if (q != 0) return thousandths_text(to, p, q);
    std::memcpy(to, "  0.000", 7);
    if (p.negative) to[1] = '-';
    return to + 7;
}

char* text_of(char* to, sci_13_6 x) { return sci_13_6_text(to, x.value, false, false); }

char* text_of(char* to, signed_sci_13_6 x) { return sci_13_6_text(to, x.value, true, false); }

char* text_of(char* to, signed_sci_13_6_left x) { return sci_13_6_text(to, x.value, true, true); }

char* text_of(char* to, general_G x) {
    parts p = parts_of(x.value);
    char body[NUMBER_TEXT_MAX];
    char* end = p.infinite || p.nan ? special_body(body, p, true) : general_body(body, p, x.value);
    return padded(to, p, false, body, end, 0, false);
}

char* text_of(char* to, int_2 x) {
    char body[12];
    char* end = text_of(body, x.value);
    int fill = 2 - static_cast<int>(end - body);
    for (; fill > 0; fill--) *to++ = ' ';
    std::memcpy(to, body, end - body);
    return to + (end - body);
}

char* text_of(char* to, int x) {
    if (x < 0) *to++ = '-';
    std::uint64_t magnitude = x < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(x)) : x;
    return digits_of(to, magnitude);
}

}  // namespace zolmet
