// Numbers as the drawing shows them: rounded for reading with an SI prefix,
// and exactly as the report prints them, for the marks' attributes.
#ifndef ZOLMET_DRAWING_NUMBERS_H
#define ZOLMET_DRAWING_NUMBERS_H

#include <string>

namespace zolmet {

// v rounded to digits significant digits with a prefix and the unit:
// "14.5 mA", "3.19 V", "0 A"; outside the prefixes f to T, "1.20e-18 A".
std::string reading_number(double v, int digits, const char* unit);

// The phase of re + j im in degrees, "∠-2.7°", with digits - 2 decimals
// (none below 3 digits).
std::string reading_angle(double re, double im, int digits);

// The report's text of a value: "%+.6e" ("+3.189426e+00").
std::string exact_number(double v);

}  // namespace zolmet

#endif
