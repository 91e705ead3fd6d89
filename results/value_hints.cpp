// Value texts that the decimal conversion reads only in part: SI prefixes
// (1k, 4k7, 2.2meg, 10u), units, decimal commas, comments written against
// the value, and texts that are no number at all.

#include "results/value_hints.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "analysis/model/values.h"
#include "results/text.h"

namespace zolmet {

namespace {

struct prefix {
    const char* text;
    int exponent;  // of ten
};

// Longer spellings first; "M" is mega to most people (SPICE reads milli).
// "R" stands for the decimal point of a resistance (4R7), as on parts.
const prefix prefixes[] = {{"meg", 6}, {"MEG", 6}, {"Meg", 6}, {"T", 12}, {"G", 9},   {"M", 6},
                           {"k", 3},   {"K", 3},   {"m", -3},  {"u", -6}, {"\xC2\xB5", -6},
                           {"n", -9},  {"p", -12}, {"f", -15}, {"R", 0}};

const char* const units[] = {"ohms", "ohm", "Ohm", "\xCE\xA9", "F", "H", "V", "A"};

bool starts(std::string_view s, const char* word) { return s.substr(0, std::strlen(word)) == word; }

bool all_digits(std::string_view s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

// A unit, alone, ends the text.
bool unit_only(std::string_view rest) {
    if (rest.empty()) return true;
    for (const char* unit : units)
        if (rest == unit) return true;
    return false;
}

// The number meant by number + rest when rest is an SI prefix (with the
// digits after it standing for decimals, as in 4k7) and perhaps a unit.
bool prefixed_meaning(char k, std::string_view number, std::string_view rest, double* meant) {
    for (const prefix& p : prefixes) {
        if (!starts(rest, p.text) || (p.exponent == 0 && k != 'R')) continue;
        std::string_view after = rest.substr(std::strlen(p.text));
        std::size_t digits = 0;
        while (digits < after.size() && std::isdigit(static_cast<unsigned char>(after[digits]))) digits++;
        std::string mantissa(number);
        bool plain_integer = number.find_first_of(".eE") == std::string_view::npos;
        if (digits > 0 && plain_integer) mantissa += "." + std::string(after.substr(0, digits));
        else digits = 0;
        if (!unit_only(after.substr(digits))) return false;
        // In decimal, so that 10u is exactly the double of 1e-5. An exponent
        // beyond any double's (strtol saturates there) means no number.
        std::size_t e = mantissa.find_first_of("eE");
        long exponent = e == std::string::npos ? 0 : std::strtol(mantissa.c_str() + e + 1, nullptr, 10);
        if (exponent < -1000 || exponent > 1000) return false;
        *meant = value_of((mantissa.substr(0, e) + "e" + std::to_string(exponent + p.exponent)).c_str());
        return true;
    }
    return false;
}

std::string hint_for_rest(char k, std::string_view text, std::string_view number, std::string_view rest,
                          double read) {
    std::string start = "value " + shown(text) + " is read as " + number_text(read);
    double meant;
    if (number.empty()) return "value " + shown(text) + " is not a number: it is read as 0";
    if (rest[0] == ',' && all_digits(rest.substr(1)))
        return start + ": only a voltage source takes a phasor re,im, and the decimal sign is a point; for " +
               std::string(number) + "." + std::string(rest.substr(1)) + " write " + std::string(number) + "." +
               std::string(rest.substr(1));
    if (prefixed_meaning(k, number, rest, &meant))
        return start + ": SI prefixes are not part of the format; for " + number_text(meant) + " write " +
               number_text(meant);
    if (unit_only(rest)) return start + ": units are not part of the value; write " + number_text(read);
    if (rest.find('#') != std::string_view::npos)
        return start + ": a # right after the value is part of it; put a blank before the comment";
    return start + ": the rest, " + shown(rest) + ", is not part of a number";
}

struct part_words {
    char kind;
    const char* part;   // "a resistor"
    const char* zero;   // what a zero value does and what to write instead
};

const part_words parts[] = {
    {'R', "a resistor", "a resistor of 0 ohms divides by zero (for a plain connection use a wire W)"},
    {'C', "a capacitor", "a capacitor of 0 farads divides by zero (for an open circuit leave it out)"},
    {'L', "an inductor", "an inductor of 0 henries divides by zero (for a plain connection use a wire W)"},
};

}  // namespace

std::string value_sign_hint(char k, const std::string& text) {
    const char* end = text.c_str();
    double read = value_of(text.c_str(), &end);
    if (end == text.c_str() || read > 0 || read != read) return "";
    for (const part_words& w : parts) {
        if (w.kind != k) continue;
        if (read == 0) return "value " + shown(text) + " is zero: " + w.zero;
        return "value " + shown(text) + " is negative: " + w.part +
               " has a positive value; the run computes with " + number_text(read) + " as written";
    }
    return "";
}

std::string value_hint(char k, bool ac, const std::string& text) {
    const char* end = text.c_str();
    double read = value_of(text.c_str(), &end);
    std::string_view rest = end;
    std::string_view number(text.c_str(), end - text.c_str());
    if (rest.empty()) return "";
    if (k == 'E' && rest[0] == ',') {
        const char* im_end = end + 1;
        double im = value_of(end + 1, &im_end);
        bool im_whole = im_end != end + 1 && *im_end == '\0';
        if (ac && im_whole) return "";
        if (!ac && im_whole && im == 0) return "";
        if (!ac && im_whole) {
            std::string hint = "value " + shown(text) + " is read as " + number_text(read) +
                               ": a DC run reads the real part of a source only";
            if (all_digits(rest.substr(1)))
                hint += " (for " + std::string(number) + "." + std::string(rest.substr(1)) + " write it with a point)";
            return hint;
        }
        if (ac) return "value " + shown(text) + " is read as the phasor " + number_text(read) + "," +
                       number_text(im) + ": the rest, " + shown(im_end) + ", is not part of a number";
    }
    return hint_for_rest(k, text, number, rest, read);
}

}  // namespace zolmet
