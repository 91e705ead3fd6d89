// Golden reports: each tests/golden/NAME.cir is analysed for every expected
// report beside it and compared byte for byte. A circuit of examples/ keeps
// its expected reports here too (NAME.cir is then examples/NAME.cir).
//   NAME.dc.out          the DC report
//   NAME.ac-FREQ.out     the AC report at FREQ hertz
//   NAME.dc.sections, NAME.ac-FREQ.sections
//                        some whole sections of the report, in its order:
//                        the report's sections of those titles must match
//   NAME.dc.boxes, NAME.ac-FREQ.boxes
//                        the texts of the message boxes, one per line
//                        (no file: no box may be shown)
// Every expected file was worked out by hand from the circuit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/run/analyze.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using namespace zolmet_test;

struct golden_case {
    std::string name;      // NAME.dc or NAME.ac-FREQ, and .sections for some sections
    std::string circuit;   // path of the .cir
    std::string expected;  // path of the .out or .sections
    std::string boxes;     // path of the .boxes
    double freq;           // DC, or the frequency of an AC run
    bool whole;            // the whole report is expected
};

std::vector<golden_case> golden_cases() {
    std::vector<golden_case> cases;
    for (const auto& entry : fs::directory_iterator(golden_dir)) {
        fs::path p = entry.path();
        bool whole = p.extension() == ".out";
        if (!whole && p.extension() != ".sections") continue;
        std::string stem = p.stem().string();  // NAME.dc or NAME.ac-FREQ
        size_t dot = stem.rfind('.');
        std::string base = stem.substr(0, dot), mode = stem.substr(dot + 1);
        double freq = mode == "dc" ? DC : std::stod(mode.substr(3));
        fs::path circuit = p.parent_path() / (base + ".cir");
        if (!fs::exists(circuit)) circuit = fs::path(ZOLMET_EXAMPLES_DIR) / (base + ".cir");
        std::string boxes = (p.parent_path() / (stem + ".boxes")).string();
        cases.push_back({whole ? stem : stem + ".sections", circuit.string(), p.string(), boxes, freq, whole});
    }
    std::sort(cases.begin(), cases.end(), [](auto& a, auto& b) { return a.name < b.name; });
    return cases;
}

void PrintTo(const golden_case& c, std::ostream* os) { *os << c.name; }

class golden : public ::testing::TestWithParam<golden_case> {};

TEST_P(golden, report_matches_byte_for_byte) {
    const golden_case& c = GetParam();
    run_result r = analyze_file(c.circuit, c.freq);
    std::string expected = file_read(c.expected);
    EXPECT_EQ(expected, c.whole ? r.report : sections_like(r.report, expected));
    std::vector<std::string> expected_boxes;
    if (fs::exists(c.boxes)) expected_boxes = lines_of(file_read(c.boxes));
    EXPECT_EQ(expected_boxes, r.boxes);
}

INSTANTIATE_TEST_SUITE_P(reports, golden, ::testing::ValuesIn(golden_cases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
