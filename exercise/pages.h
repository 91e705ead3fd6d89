// The pages of an exercise sheet: the circuit's drawing with a title above
// and lines of text below (the question, or the answers), as one SVG
// document.
#ifndef ZOLMET_EXERCISE_PAGES_H
#define ZOLMET_EXERCISE_PAGES_H

#include <string>
#include <vector>

namespace zolmet {

// The page: title, then the drawing (an SVG document of the drawing's own,
// its width and height in whole units), then the lines.
std::string exercise_page(const std::string& title, const std::string& drawing_svg,
                          const std::vector<std::string>& lines);

}  // namespace zolmet

#endif
