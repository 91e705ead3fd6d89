// Shortest round-trip numbers and printable description text.

#include "results/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/message_box.h"

namespace zolmet {

std::string number_text(double value) {
#ifdef __cpp_lib_to_chars
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    return number_text_printed(value);
#endif
}

// The fewest significant digits that read back as value (the nearest such
// decimal, as printf rounds correctly), then fixed or scientific notation,
// whichever is shorter, fixed on a tie, as to_chars chooses (fixed
// notation of a whole number shows all its digits).
std::string number_text_printed(double value) {
    if (!std::isfinite(value) || value == 0) {
        char plain[16];
        std::snprintf(plain, sizeof plain, "%g", value);
        return plain;
    }
    char scientific[32], tried[32];
    int kept = -1;  // the precision whose text scientific holds
    auto reads_back = [&](int precision) {
        std::snprintf(tried, sizeof tried, "%.*e", precision, value);
        if (std::strtod(tried, nullptr) != value) return false;
        std::memcpy(scientific, tried, sizeof tried);
        kept = precision;
        return true;
    };
    // A precision that reads back makes every longer one read back (the
    // nearer decimal of more digits is never farther), and 16 always does:
    // the shortest is found by halving, first among the 15 to 17 digits
    // most computed values need. (In the studio's module printf is slow.)
    int low = 0, high = 16;
    if (reads_back(14)) high = 14;
    else low = 15;
    while (low < high) {
        int middle = (low + high) / 2;
        if (reads_back(middle)) high = middle;
        else low = middle + 1;
    }
    if (kept != high) std::snprintf(scientific, sizeof scientific, "%.*e", high, value);
    std::string text = scientific;
    std::size_t e = text.find('e');
    std::string sign = value < 0 ? "-" : "";
    std::string digits = text.substr(sign.size(), e - sign.size());
    if (digits.size() > 1) digits.erase(1, 1);  // the point
    int exponent = std::atoi(text.c_str() + e + 1);
    int count = static_cast<int>(digits.size());
    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number is written out exactly, as %.0f does.
        char whole[320];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
        fixed = whole;
    } else if (exponent >= 0) fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    else fixed = "0." + std::string(-exponent - 1, '0') + digits;
    fixed = sign + fixed;
    return fixed.size() <= text.size() ? fixed : text;
}

std::string shown(std::string_view bytes) {
    std::string plain;
    for (char c : bytes) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) {
            plain += c;
            continue;
        }
        switch (c) {
        case '\r': plain += "\\r"; break;
        case '\t': plain += "\\t"; break;
        case '\0': plain += "\\0"; break;
        default: {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", u);
            plain += escape;
        }
        }
    }
    return box_text_for_display(plain.c_str());
}

std::string csv_field(const std::string& bytes) {
    std::string text = box_text_for_display(bytes.c_str());
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace zolmet
