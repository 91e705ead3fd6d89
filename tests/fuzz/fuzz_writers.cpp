// The writers over elements of arbitrary names: the first byte chooses a DC
// run (even) or an AC run at 50 Hz, the rest are up to four names split at
// NUL bytes, given to the elements of a divider. Whatever the names, the
// JSON results parse, the drawing, the Bode plot and the netlist are valid
// UTF-8 with no control byte XML refuses, the netlist writes no infinite
// number unless it says so, and each CSV field reads back as its name.
#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/model/tables.h"
#include "analysis/run/analyze.h"
#include "drawing/drawing.h"
#include "plot/bode.h"
#include "plot/svg.h"
#include "platform/message_box.h"
#include "results/check.h"
#include "results/json_results.h"
#include "results/spice_netlist.h"
#include "results/text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s:\n%s\n", what, text.c_str());
    std::abort();
}

// Valid UTF-8 whose only control bytes are tab, line feed and carriage
// return, as XML 1.0 takes it.
void xml_text_check(const char* what, const std::string& text) {
    if (!zolmet::utf8_valid(text)) fail(what, text);
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7F) fail(what, text);
    }
}

// A CSV field read back as RFC 4180 reads it.
std::string csv_read(const std::string& field) {
    if (field.empty() || field[0] != '"') {
        if (field.find_first_of(",\"\r\n") != std::string::npos) fail("an unquoted CSV field needs quotes", field);
        return field;
    }
    std::string text;
    for (std::size_t k = 1; k + 1 < field.size(); k++) {
        text += field[k];
        if (field[k] == '"') {
            if (field[k + 1] != '"') fail("a lone quote inside a CSV field", field);
            k++;
        }
    }
    return text;
}

// Whether an element card's numbers (the words after its name and two
// nodes) are all finite; comments and control lines hold none. A node may
// well be named nan (terminal an), which SPICE reads as a name.
bool number_fields_finite(const std::string& line) {
    if (line.empty() || line[0] == '*' || line[0] == '.') return true;
    std::istringstream words(line);
    std::string word;
    for (int k = 0; words >> word; k++) {
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (k >= 3 && (word.find("inf") != std::string::npos || word.find("nan") != std::string::npos)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (zolmet_fuzz::boxes_silence(), true);
    (void)ready;
    if (size == 0) return 0;
    bool ac = data[0] & 1;
    std::vector<std::string> names(1);
    for (size_t k = 1; k < size && names.size() <= 4; k++) {
        if (data[k] == 0) names.emplace_back();
        else names.back() += static_cast<char>(data[k]);
    }
    names.resize(4);
    std::string text = "E" + names[0] + " 1,2 1,1 10\nR" + names[1] + " 1,2 2,2 100\nR" + names[2] +
                       " 2,2 1,1 100\nG1 1,1\n";
    const char* path = zolmet_fuzz::scratch_write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    zolmet::circuit_check(path, ac, 50);

    std::string json = zolmet::results_json({path, ac, 50, zolmet::RUN_COMPLETE, {}, names[3].c_str()});
    if (!zolmet::utf8_valid(json) || !nlohmann::json::accept(json)) fail("the JSON results do not parse", json);

    zolmet::drawing_options picture;
    picture.circuit_name = names[3].c_str();
    picture.results = true;
    picture.freq = 50;
    xml_text_check("the drawing", zolmet::drawing_svg(picture));

    zolmet::bode_input plot{zolmet::shown(names[3]), "Magnitude (dB re 1 V)", {10, 100}, true, {}};
    for (int e = 0; e < zolmet::elem_n; e++) plot.series.push_back({zolmet::shown(zolmet::elem_name[e]), {0, 1}, {0, 1}});
    xml_text_check("the Bode plot", zolmet::bode_svg(zolmet::bode_plot(plot)));

    int unwritable = -1;
    std::string netlist = zolmet::spice_netlist(path, ac, 50, &unwritable);
    if (!zolmet::utf8_valid(netlist)) fail("the netlist is not UTF-8", netlist);
    if (unwritable < 0)
        for (std::size_t at = 0; at < netlist.size();) {
            std::size_t end = netlist.find('\n', at);
            if (!number_fields_finite(netlist.substr(at, end - at)))
                fail("the netlist writes a number SPICE cannot read", netlist);
            at = end + 1;
        }

    for (const std::string& name : names) {
        std::string field = zolmet::csv_field(name);
        if (!zolmet::utf8_valid(field) || csv_read(field) != zolmet::box_text_for_display(name.c_str()))
            fail("a CSV field does not read back as its name", field);
    }
    return 0;
}
