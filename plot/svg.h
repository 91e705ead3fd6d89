// The SVG writer of the plots: a layout of plain shapes into an SVG 1.1
// document that browsers and rsvg-convert show alike.
#ifndef ZOLMET_PLOT_SVG_H
#define ZOLMET_PLOT_SVG_H

#include <string>

#include "plot/bode.h"

namespace zolmet {

std::string bode_svg(const bode_layout& plot);

}  // namespace zolmet

#endif
