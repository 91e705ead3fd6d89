// The circuit of the last run as a SPICE netlist, for a simulator to check
// the analyser's results or to take the circuit further.
#ifndef ZOLMET_RESULTS_SPICE_NETLIST_H
#define ZOLMET_RESULTS_SPICE_NETLIST_H

#include <string>

namespace zolmet {

// The netlist of the circuit the last run read from the description at
// path: a DC operating point (.op), or with ac an analysis at freq hertz
// (.ac lin 1 FREQ FREQ). Terminal x,y is node nx_y and the ground terminal
// node 0; each element is preceded by a comment with its description line.
// *unwritable gets the first element with a number SPICE cannot read (a
// value text past the largest double, read as infinity), -1 when there is
// none: such a netlist is not for a simulator.
std::string spice_netlist(const char* path, bool ac, double freq, int* unwritable = nullptr);

// The SPICE node of terminal t.
std::string spice_node(int t);

}  // namespace zolmet

#endif
