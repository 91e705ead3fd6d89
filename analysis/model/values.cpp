// Element value texts read as numbers (DC) and as phasors (AC).

#include "analysis/model/values.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/message_box.h"

namespace zolmet {

namespace {

// Length of the decimal number at the start of s, 0 when there is none.
size_t number_length(const char* s) {
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') i++;
    size_t digits = 0;
    while (std::isdigit(static_cast<unsigned char>(s[i]))) i++, digits++;
    if (s[i] == '.') {
        i++;
        while (std::isdigit(static_cast<unsigned char>(s[i]))) i++, digits++;
    }
    if (digits == 0) return 0;
    if (s[i] == 'e' || s[i] == 'E') {
        size_t j = i + 1;
        if (s[j] == '+' || s[j] == '-') j++;
        if (std::isdigit(static_cast<unsigned char>(s[j]))) {
            while (std::isdigit(static_cast<unsigned char>(s[j]))) j++;
            i = j;
        }
    }
    return i;
}

// Reads one number after white space; false when there is none.
bool read_number(const char* text, double* value, const char** end) {
    while (std::isspace(static_cast<unsigned char>(*text))) text++;
    size_t n = number_length(text);
    if (n == 0) return false;
    *value = std::strtod(std::string(text, n).c_str(), nullptr);
    *end = text + n;
    return true;
}

}  // namespace

double value_of(const char* text, const char** end) {
    double value = 0;
    const char* stop = text;
    if (!read_number(text, &value, &stop)) value = 0;
    if (end) *end = stop;
    return value;
}

phasor phasor_of(const char* text) {
    phasor p = {0, 0};
    const char* rest = text;
    if (!read_number(text, &p.Re, &rest)) return p;
    if (*rest == ',') read_number(rest + 1, &p.Im, &rest);
    return p;
}

int value_refused(int e) {
    std::string text = std::string("ERROR: ") + elem_name[e] +
                       " divides by zero or overflows (check its value and the frequency)";
    show_problem(PROBLEM_VALUE_REFUSED, e, text);
    return 1;
}

}  // namespace zolmet
