// Conversion of the value texts of elements into numbers.
#ifndef ZOLMET_ANALYSIS_MODEL_VALUES_H
#define ZOLMET_ANALYSIS_MODEL_VALUES_H

#include "analysis/model/tables.h"

namespace zolmet {

// The standard decimal conversion: leading white space skipped, then the
// longest prefix of the form [sign] digits [. digits] [e [sign] digits];
// 0 when there is no such prefix. Hexadecimal forms, inf and nan are not
// numbers here. When end is given, it receives the first unused character.
double value_of(const char* text, const char** end = nullptr);

// A source phasor written as "re,im": both parts start at 0, the real part
// is read, and the imaginary part only when a comma follows it at once.
phasor phasor_of(const char* text);

// An element whose value (with the frequency) gives no finite coefficient,
// or no finite listed value: the message that names it, and 1 (the run
// ends, rather than fill a system or the report with infinities).
int value_refused(int e);

}  // namespace zolmet

#endif
