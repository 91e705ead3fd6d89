// Shortest round-trip numbers and printable description text.

#include "results/text.h"

#include <charconv>
#include <cstdio>

#include "platform/message_box.h"

namespace zolmet {

std::string number_text(double value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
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

}  // namespace zolmet
