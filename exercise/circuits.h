// Exercise circuits: small descriptions a student can solve by hand, drawn
// at random from a few shapes (a resistor ladder, two sources, a bridge,
// an R, L and C ladder) with values from the E12 series, the same circuit
// for the same seed on every machine.
#ifndef ZOLMET_EXERCISE_CIRCUITS_H
#define ZOLMET_EXERCISE_CIRCUITS_H

#include <cstdint>
#include <string>
#include <vector>

namespace zolmet {

// A random number generator whose sequence is fixed by its seed alone
// (splitmix64: the standard library's distributions differ between
// implementations, and the sheets must not).
class exercise_random {
public:
    explicit exercise_random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // A whole number from 0 to n - 1 (n at least 1).
    int below(int n);

private:
    std::uint64_t state_;
};

struct exercise_element {
    std::string name;   // "R1"
    std::string first;  // terminal "x,y"
    std::string second; // "" for a ground connection
    std::string value;  // description text; "" for wires and grounds
};

struct exercise_circuit {
    int level = 1;    // 1 series-parallel, 2 two sources or a bridge, 3 AC
    double freq = 0;  // level 3: the frequency of its AC run, in hertz
    std::vector<exercise_element> elements;
};

// The E12 series, 10 to 82.
extern const int E12[12];

// One circuit of the level (1 to 3; level 3 at freq hertz), not yet known
// to be sound: the caller runs it and draws again when it is not.
exercise_circuit exercise_draw(exercise_random& random, int level, double freq);

// The description: the comment lines (each without its "# "), then one line
// per element.
std::string exercise_text(const exercise_circuit& circuit, const std::vector<std::string>& comments);

// A value as description text: mantissa (10 to 82) times ten to the power
// exponent, "4700", "47e-3", "100e-9", "2.2e-9", "1e-6" (powers of a
// thousand below 1).
std::string e12_text(int mantissa, int exponent);

}  // namespace zolmet

#endif
