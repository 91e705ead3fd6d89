// Numbers as the drawing shows them: rounded for reading, and exact.
#include "drawing/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zolmet {

namespace {

const char* const prefixes[] = {"f", "p", "n", "\u00b5", "m", "", "k", "M", "G", "T"};
constexpr int PREFIX_LOWEST = -15;  // the exponent of prefixes[0]

std::string printed(const char* format, int precision, double v) {
    // Called with no buffer, snprintf only measures; a negative result, meaning an error, gives an
    // empty string.
    int n = std::snprintf(nullptr, 0, format, precision, v);
    std::string text(n > 0 ? n : 0, '\0');
    // The extra byte is the terminating zero, which lands on the string's own terminator.
    std::snprintf(&text[0], text.size() + 1, format, precision, v);
    return text;
}

}  // namespace

std::string reading_number(double v, int digits, const char* unit) {
    // Zero and non-finite values leave here, because log10 below has no finite result for them.
    if (v == 0 || !std::isfinite(v)) return (v == 0 ? std::string("0") : printed("%.*g", 1, v)) + " " + unit;
    // Round first, so that 999.7 becomes 1.00 k and not 1000.
    double rounded = std::strtod(printed("%.*e", digits - 1, v).c_str(), nullptr);
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
    // Dividing by 3.0 and flooring rounds negative exponents downwards: 0.0145 has exponent -2 and
    // group -3, so it reads 14.5 m. Integer division would give group 0.
    int group = static_cast<int>(std::floor(exponent / 3.0)) * 3;
    if (group < PREFIX_LOWEST || group > PREFIX_LOWEST + 27)
        return printed("%.*e", digits - 1, v) + " " + unit;
    double mantissa = rounded / std::pow(10.0, group);
    // For 0.0145 at 3 digits, 3 - 1 - (-2 + 3) leaves 1 decimal.
    int decimals = digits - 1 - (exponent - group);
    if (decimals < 0) decimals = 0;
    return printed("%.*f", decimals, mantissa) + " " + prefixes[(group - PREFIX_LOWEST) / 3] + unit;
}

std::string reading_angle(double re, double im, int digits) {
    double degrees = std::atan2(im, re) * 180 / 3.14159265358979323846;
    std::string text = printed("%.*f", digits > 2 ? digits - 2 : 0, degrees);
    // A tiny negative angle prints as "-0.0"; printing again from positive zero drops the sign.
    if (std::strtod(text.c_str(), nullptr) == 0) text = printed("%.*f", digits > 2 ? digits - 2 : 0, 0.0);
    return "\u2220" + text + "\u00b0";
}

std::string exact_number(double v) { return printed("%+.*e", 6, v); }

}  // namespace zolmet
