// A program that links the results and the drawing libraries and nothing
// else: they bring the analysis they read with them. It checks the
// description given, draws it and says how many findings there were (the
// divider example has one: its line of an unknown kind).
#include <cstdio>
#include <string>
#include <vector>

#include "drawing/drawing.h"
#include "results/check.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::vector<zolmet::diagnostic> found = zolmet::circuit_check(argv[1], false, 0);
    zolmet::drawing_options options;
    options.circuit_name = argv[1];
    options.results = true;
    std::string svg = zolmet::drawing_svg(options);
    std::printf("%zu findings, %s\n", found.size(), svg.find("<svg") != std::string::npos ? "a drawing" : "no drawing");
    return 0;
}
