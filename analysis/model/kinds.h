// The element kinds: what each first letter of a description line stands
// for and how the runs treat it. The reader, the topology, the checker, the
// drawing and the netlist writer all read their rules from here.
#ifndef ZOLMET_ANALYSIS_MODEL_KINDS_H
#define ZOLMET_ANALYSIS_MODEL_KINDS_H

#include <string>

namespace zolmet {

struct kind_rules {
    char letter;
    const char* title;
    const char* unit;  // of its value (UTF-8); "" when it has none
    bool kept[2];      // stored in a DC run, in an AC run (indexed by anal)
    bool valued[2];    // its value text is stored and read, in DC and in AC
    int terminals;     // 1 for ground, 2 for the others
    bool zero_impedance[2];  // joins its terminals into one node (no source)
    bool source;             // a voltage source: a zero-impedance loop through it shorts
    bool meter;              // stored as a resistor with its value, elem_meter telling it apart
    char bare_as;            // a meter without a value: stored as this kind, 0 for not at all
};

// The reader stores a meter under its name with its stored kind's letter
// and an underscore before it (R_V1, W_A1): characters a meter's name loses.
constexpr int METER_PREFIX = 2;

// In the order the messages list the letters.
constexpr kind_rules KINDS[] = {
    {'G', "ground", "", {true, true}, {false, false}, 1, {true, true}, false, false, 0},
    {'W', "wire", "", {true, true}, {false, false}, 2, {true, true}, false, false, 0},
    {'R', "resistor", "\u03a9", {true, true}, {true, true}, 2, {false, false}, false, false, 0},
    {'C', "capacitor", "F", {false, true}, {false, true}, 2, {false, false}, false, false, 0},
    {'L', "inductor", "H", {true, true}, {false, true}, 2, {true, false}, false, false, 0},
    {'E', "voltage source", "V", {true, true}, {true, true}, 2, {false, false}, true, false, 0},
    {'V', "voltmeter", "\u03a9", {true, true}, {true, true}, 2, {false, false}, false, true, 0},
    {'A', "ammeter", "\u03a9", {true, true}, {true, true}, 2, {false, false}, false, true, 'W'},
};

// The rules of the kind letter k; nullptr when k is no kind.
inline const kind_rules* kind_of(char k) {
    for (const kind_rules& r : KINDS)
        if (r.letter == k) return &r;
    return nullptr;
}

// The rules of a stored kind, which is always one of the table's.
inline const kind_rules& rules_of(char k) { return *kind_of(k); }

// The kind letters, space-separated, in the table's order.
inline std::string kind_letters() {
    std::string letters;
    for (const kind_rules& r : KINDS) letters += (letters.empty() ? "" : " ") + std::string(1, r.letter);
    return letters;
}

}  // namespace zolmet

#endif
