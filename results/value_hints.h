// What a value text is read as, when the conversion reads it only in part,
// and what the user most likely meant by it; values no real part has.
#ifndef ZOLMET_RESULTS_VALUE_HINTS_H
#define ZOLMET_RESULTS_VALUE_HINTS_H

#include <string>

namespace zolmet {

// For the value text of an element of kind k (R, C, L or E) in a DC or an
// AC run: empty when the run reads the whole text, otherwise one sentence
// with the value as read and the likely meaning.
std::string value_hint(char k, bool ac, const std::string& text);

// For the value text of a resistor, capacitor or inductor (k R, C or L):
// one sentence when it is read as zero or as a negative number, which no
// such part has; empty otherwise (and for a text that holds no number,
// which value_hint already names).
std::string value_sign_hint(char k, const std::string& text);

}  // namespace zolmet

#endif
