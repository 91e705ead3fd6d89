// Text for SVG documents, shared by the drawing and the plots: characters
// that XML reserves written as entities.
#ifndef ZOLMET_SVG_XML_H
#define ZOLMET_SVG_XML_H

#include <string>

namespace zolmet {

// text with &, <, > and " written as &amp; &lt; &gt; &quot;, fit for an
// element's content and for an attribute value in double quotes.
inline std::string xml_escaped(const std::string& text) {
    std::string s;
    for (char c : text) {
        switch (c) {
        case '&': s += "&amp;"; break;
        case '<': s += "&lt;"; break;
        case '>': s += "&gt;"; break;
        case '"': s += "&quot;"; break;
        default: s += c;
        }
    }
    return s;
}

}  // namespace zolmet

#endif
