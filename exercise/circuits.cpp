// The shapes of the exercise circuits and their random values. Every shape
// lies on the grid with each element between neighbouring points, so that
// no conductor is drawn across a terminal it does not join.
#include "exercise/circuits.h"

#include <cmath>
#include <cstdio>

namespace zolmet {

const int E12[12] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};

std::uint64_t exercise_random::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int exercise_random::below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

std::string e12_text(int mantissa, int exponent) {
    std::string digits = std::to_string(mantissa);
    if (exponent >= 0) return digits + std::string(exponent, '0');
    // A power of a thousand, as the prefixes go (100e-9 is 100 nF), with
    // one to three digits before the point: 4.7e-9, 470e-3, 1e-6.
    int order = exponent + 1;  // the power of ten of the first digit
    int thousands = order >= 0 ? order / 3 : -((-order + 2) / 3);
    int shift = exponent - 3 * thousands;
    if (shift >= 0) digits += std::string(shift, '0');
    else digits = digits.substr(0, 1) + (digits[1] == '0' ? "" : "." + digits.substr(1));
    return thousands == 0 ? digits : digits + "e" + std::to_string(3 * thousands);
}

namespace {

// Source voltages a hand calculation likes.
const int SOURCE_VOLTS[8] = {5, 6, 9, 10, 12, 15, 18, 24};

std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// The circuit in the making: each kind's elements numbered from 1.
class builder {
public:
    builder(exercise_random& random, int level, double freq) : random_(random) {
        circuit_.level = level;
        circuit_.freq = freq;
    }
    void add(char kind, const std::string& first, const std::string& second, const std::string& value = "") {
        int& count = counts_[kind - 'A'];
        circuit_.elements.push_back({kind + std::to_string(++count), first, second, value});
    }
    // A resistance from 100 to 8200 ohms.
    std::string resistance() { return e12_text(E12[random_.below(12)], 1 + random_.below(2)); }
    std::string source() { return std::to_string(SOURCE_VOLTS[random_.below(8)]); }
    // An inductance or a capacitance whose reactance at the frequency is one
    // of the resistances, so that neither part of an impedance is negligible,
    // kept to parts a lab has (1 uH to 1 H, 100 pF to 100 uF: 22 H at 50 Hz
    // would be solvable, but no teacher would set it).
    std::string reactive(char kind) {
        double x = E12[random_.below(12)] * std::pow(10.0, 1 + random_.below(2));
        double omega = 2 * 3.14159265358979323846 * circuit_.freq;
        double v = kind == 'L' ? x / omega : 1 / (omega * x);
        double low = kind == 'L' ? 1e-6 : 100e-12, high = kind == 'L' ? 1 : 100e-6;
        return e12_nearest(std::fmin(std::fmax(v, low), high));
    }
    void ground() { add('G', at(1, 1), ""); }
    exercise_random& random() { return random_; }
    exercise_circuit done() { return circuit_; }

private:
    // v rounded to the nearest E12 value (in ratio).
    static std::string e12_nearest(double v) {
        int exponent = static_cast<int>(std::floor(std::log10(v))) - 1;
        double m = v / std::pow(10.0, exponent);
        int best = 0;
        double best_ratio = 1e300;
        for (int k = 0; k <= 12; k++) {
            double e = k < 12 ? E12[k] : 100;
            double ratio = std::fabs(std::log(m / e));
            if (ratio < best_ratio) best_ratio = ratio, best = k;
        }
        return best < 12 ? e12_text(E12[best], exponent) : e12_text(10, exponent + 1);
    }

    exercise_random& random_;
    exercise_circuit circuit_;
    int counts_[26] = {};
};

// A ladder from the source at column 1: stage k's series element from
// (k,2) to (k+1,2), its shunt from (k+1,2) down to (k+1,1), the bottom
// wire back to (k,1). A series wire puts two shunts in parallel.
void ladder(builder& b, const std::vector<char>& series, const std::vector<char>& shunts) {
    b.add('E', at(1, 2), at(1, 1), b.source());
    for (std::size_t k = 0; k < series.size(); k++) {
        int x = static_cast<int>(k) + 1;
        auto value = [&](char kind) { return kind == 'W' ? "" : kind == 'R' ? b.resistance() : b.reactive(kind); };
        b.add(series[k], at(x, 2), at(x + 1, 2), value(series[k]));
        b.add(shunts[k], at(x + 1, 2), at(x + 1, 1), value(shunts[k]));
        b.add('W', at(x + 1, 1), at(x, 1));
    }
    b.ground();
}

// Level 1: two or three stages of resistors, the first in series.
void resistor_ladder(builder& b) {
    int stages = 2 + b.random().below(2);
    std::vector<char> series = {'R'}, shunts(stages, 'R');
    for (int k = 1; k < stages; k++) series.push_back(b.random().below(3) == 0 ? 'W' : 'R');
    ladder(b, series, shunts);
}

// Level 2: a source at each end of a ladder of one or two shunts, the
// second source either way round.
void two_sources(builder& b) {
    int shunts = 1 + b.random().below(2);
    b.add('E', at(1, 2), at(1, 1), b.source());
    for (int x = 1; x <= shunts; x++) {
        b.add('R', at(x, 2), at(x + 1, 2), b.resistance());
        b.add('R', at(x + 1, 2), at(x + 1, 1), b.resistance());
        b.add('W', at(x + 1, 1), at(x, 1));
    }
    int x = shunts + 1;
    b.add('R', at(x, 2), at(x + 1, 2), b.resistance());
    bool reversed = b.random().below(2) == 1;
    b.add('E', at(x + 1, reversed ? 1 : 2), at(x + 1, reversed ? 2 : 1), b.source());
    b.add('W', at(x + 1, 1), at(x, 1));
    b.ground();
}

// Level 2: a bridge fed from the source at column 1 (through a resistor
// or straight), the bridging resistor from (2,2) to (3,2).
void bridge(builder& b) {
    b.add('E', at(1, 3), at(1, 2), b.source());
    b.add('W', at(1, 2), at(1, 1));
    if (b.random().below(2) == 0) b.add('R', at(1, 3), at(2, 3), b.resistance());
    else b.add('W', at(1, 3), at(2, 3));
    b.add('W', at(2, 3), at(3, 3));
    b.add('R', at(2, 3), at(2, 2), b.resistance());
    b.add('R', at(2, 2), at(2, 1), b.resistance());
    b.add('R', at(3, 3), at(3, 2), b.resistance());
    b.add('R', at(3, 2), at(3, 1), b.resistance());
    b.add('R', at(2, 2), at(3, 2), b.resistance());
    b.add('W', at(2, 1), at(1, 1));
    b.add('W', at(3, 1), at(2, 1));
    b.ground();
}

// Level 3: one or two stages of R, L and C, at least one resistor and at
// least one L or C among them; two stages twice as often as one, so that
// most exercises have two unknown nodes, as level 1's ladders have.
void rlc_ladder(builder& b) {
    const char kinds[3] = {'R', 'L', 'C'};
    int stages = b.random().below(3) == 0 ? 1 : 2;
    std::vector<char> series, shunts;
    for (int k = 0; k < stages; k++) {
        series.push_back(k > 0 && b.random().below(4) == 0 ? 'W' : kinds[b.random().below(3)]);
        shunts.push_back(kinds[b.random().below(3)]);
    }
    std::vector<char*> parts;
    for (int k = 0; k < stages; k++) {
        if (series[k] != 'W') parts.push_back(&series[k]);
        parts.push_back(&shunts[k]);
    }
    auto count = [&](char kind) {
        int n = 0;
        for (char* p : parts) n += *p == kind;
        return n;
    };
    if (count('R') == 0) *parts[b.random().below(static_cast<int>(parts.size()))] = 'R';
    if (count('R') == static_cast<int>(parts.size()))
        *parts[b.random().below(static_cast<int>(parts.size()))] = kinds[1 + b.random().below(2)];
    ladder(b, series, shunts);
}

}  // namespace

exercise_circuit exercise_draw(exercise_random& random, int level, double freq) {
    builder b(random, level, freq);
    if (level == 1) resistor_ladder(b);
    else if (level == 2 && random.below(2) == 0) two_sources(b);
    else if (level == 2) bridge(b);
    else rlc_ladder(b);
    return b.done();
}

std::string exercise_text(const exercise_circuit& circuit, const std::vector<std::string>& comments) {
    std::string text;
    for (const std::string& c : comments) text += "# " + c + "\n";
    for (const exercise_element& e : circuit.elements) {
        text += e.name + " " + e.first;
        if (!e.second.empty()) text += " " + e.second;
        if (!e.value.empty()) text += " " + e.value;
        text += "\n";
    }
    return text;
}

}  // namespace zolmet
