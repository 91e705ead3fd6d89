// The checker, the JSON results and the SPICE netlist of an arbitrary
// description: the first byte chooses a DC run (even) or an AC run at 50 Hz.
#include "results/check.h"
#include "results/json_results.h"
#include "results/spice_netlist.h"
#include "analysis/run/analyze.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (zolmet_fuzz::boxes_silence(), true);
    (void)ready;
    if (size == 0) return 0;
    bool ac = data[0] & 1;
    const char* path = zolmet_fuzz::scratch_write(data + 1, size - 1);
    std::vector<zolmet::diagnostic> found = zolmet::circuit_check(path, ac, 50);
    zolmet::diagnostics_text(path, found);
    zolmet::diagnostics_json(path, found);
    // The tables are the check's run: the writers read them as after a run.
    zolmet::results_json({path, ac, 50, zolmet::RUN_COMPLETE, {}});
    zolmet::spice_netlist(path, ac, 50);
    return 0;
}
