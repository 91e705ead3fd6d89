// The exported analysis calls: each installs the termination handler and
// hands its arguments, unchanged, to the run driver. The outcome reaches the
// host only through the report file and the message boxes.
#include "analysis/run/analyze.h"
#include "host/ZOLMET30.h"
#include "host/session.h"

int DCANALYZECIRCUIT(const char* filein, const char* fileout) noexcept {
    zolmet::terminate_install();
    zolmet::DC_analyze_circuit(filein, fileout);
    return 1;
}

int ACANALYZECIRCUIT(const char* filein, const char* fileout, double freq) noexcept {
    zolmet::terminate_install();
    zolmet::AC_analyze_circuit(filein, fileout, freq);
    return 1;
}
