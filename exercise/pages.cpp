// An exercise page as SVG: the drawing nested as it is, the texts around
// it in a proportional face for reading.
#include "exercise/pages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "svg/xml.h"

namespace zolmet {

namespace {

constexpr double MARGIN = 24;
constexpr double TITLE_SIZE = 17;
constexpr double TEXT_SIZE = 13;
constexpr double TEXT_LINE = 19;
// DejaVu Sans's advance is about 0.6 em at most for these texts.
constexpr double TEXT_ADVANCE = 0.6 * TEXT_SIZE;

// The number in the root element's attribute (width="412"), or 0.
double root_number(const std::string& svg, const char* attribute) {
    std::size_t root = svg.find("<svg ");
    // The leading space keeps stroke-width from matching width. When there is no root, the search
    // starts at npos and finds nothing, so both failures end in the 0 below.
    std::size_t at = svg.find(std::string(" ") + attribute + "=\"", root);
    if (root == std::string::npos || at == std::string::npos) return 0;
    // The 3 covers the space, the equals sign and the opening quote: for width, 8 characters are
    // skipped, and atof stops at the closing quote.
    return std::atof(svg.c_str() + at + std::char_traits<char>::length(attribute) + 3);
}

// The drawing without its XML declaration, placed at (x, y).
std::string nested(const std::string& svg, double x, double y) {
    std::size_t root = svg.find("<svg ");
    if (root == std::string::npos) return "";
    char place[64];
    std::snprintf(place, sizeof place, "<svg x=\"%.0f\" y=\"%.0f\" ", x, y);
    // The 5 is the length of "<svg ", already written in place, so the root's own attributes
    // follow x and y in a single start tag.
    return place + svg.substr(root + 5);
}

// Characters, not bytes, for the width.
std::size_t characters(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are left out, so a two-byte Ω counts
        // once.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

std::string exercise_page(const std::string& title, const std::string& drawing_svg,
                          const std::vector<std::string>& lines) {
    double w = root_number(drawing_svg, "width"), h = root_number(drawing_svg, "height");
    double text_width = characters(title) * TITLE_SIZE * 0.6;
    for (const std::string& line : lines) text_width = std::max(text_width, characters(line) * TEXT_ADVANCE);
    double drawing_top = MARGIN + TITLE_SIZE + 14;
    // With h = 200, drawing_top is 24 + 17 + 14 = 55 and text_top is 273; five lines then make the
    // page 273 + 95 + 24 = 392 high.
    double text_top = drawing_top + h + 18;
    double page_w = std::max(w, text_width) + 2 * MARGIN;
    double page_h = text_top + lines.size() * TEXT_LINE + MARGIN;
    char head[400];
    std::snprintf(head, sizeof head,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%.0f\" height=\"%.0f\" "
                  "viewBox=\"0 0 %.0f %.0f\">\n"
                  "<rect width=\"%.0f\" height=\"%.0f\" fill=\"#ffffff\"/>\n",
                  page_w, page_h, page_w, page_h, page_w, page_h);
    std::string svg = head;
    char text[160];
    std::snprintf(text, sizeof text,
                  "<text x=\"%.0f\" y=\"%.0f\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"%.0f\" "
                  "font-weight=\"bold\">",
                  MARGIN, MARGIN + TITLE_SIZE, TITLE_SIZE);
    // The title is appended outside the fixed buffer, so its length has no limit there.
    svg += text + xml_escaped(title) + "</text>\n";
    svg += nested(drawing_svg, MARGIN, drawing_top);
    std::snprintf(text, sizeof text, "<g font-family=\"DejaVu Sans, sans-serif\" font-size=\"%.0f\">\n", TEXT_SIZE);
    svg += text;
    for (std::size_t k = 0; k < lines.size(); k++) {
        // An SVG text's y is its baseline, hence the added TEXT_SIZE. Preserved space keeps the
        // leading blanks that indent the answers; an empty line still takes up its TEXT_LINE.
        std::snprintf(text, sizeof text, "<text x=\"%.0f\" y=\"%.0f\" xml:space=\"preserve\">", MARGIN,
                      text_top + TEXT_SIZE + k * TEXT_LINE);
        svg += text + xml_escaped(lines[k]) + "</text>\n";
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

}  // namespace zolmet
