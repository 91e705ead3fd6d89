// The number texts of the report: one function for each printf conversion
// the listings use, giving exactly the characters snprintf gives in the C
// locale (round to nearest, ties to even), only faster.
#ifndef ZOLMET_ANALYSIS_TEXT_NUMBERS_H
#define ZOLMET_ANALYSIS_TEXT_NUMBERS_H

namespace zolmet {

// Room that every text_of needs at `to`: the longest text is "%7.3f" of
// -DBL_MAX, 309 digits with sign and decimals.
constexpr int NUMBER_TEXT_MAX = 320;

// One conversion each; the comment gives its printf format.
struct fixed_7_3 { double value; };             // "%7.3f"
struct sci_13_6 { double value; };              // "%13.6e"
struct signed_sci_13_6 { double value; };       // "%+13.6e"
struct signed_sci_13_6_left { double value; };  // "%-+13.6e"
struct general_G { double value; };             // "%G"
struct int_2 { int value; };                    // "%2d"

// Writes the text of the conversion at `to`, which has room for
// NUMBER_TEXT_MAX characters, and returns the end of the text (no
// terminating zero). The characters after the end are scratch: short
// texts are copied in blocks of 16.
char* text_of(char* to, fixed_7_3 x);
char* text_of(char* to, sci_13_6 x);
char* text_of(char* to, signed_sci_13_6 x);
char* text_of(char* to, signed_sci_13_6_left x);
char* text_of(char* to, general_G x);
char* text_of(char* to, int_2 x);
char* text_of(char* to, int x);  // "%d"

}  // namespace zolmet

#endif
