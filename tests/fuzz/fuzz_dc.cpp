// A whole DC run of an arbitrary description, report kept in memory.
#include "analysis/run/analyze.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression calls boxes_silence() once per process, on the first input.
    static bool ready = (zolmet_fuzz::boxes_silence(), true);
    (void)ready;
    // Filtered before the run, so report_check() below sees only reports of descriptions that
    // passed.
    if (zolmet_fuzz::finite_mode() &&
        zolmet_fuzz::spells_non_number(reinterpret_cast<const char*>(data), size))
        return 0;
    const char* path = zolmet_fuzz::scratch_write(data, size);
    zolmet_fuzz::memory_report report;
    FILE* out = report.open();
    // Returning 0 here would pass for a completed run; abort() stops the fuzzer.
    if (out == nullptr) std::abort();
    zolmet::DC_analyze_circuit_to(path, out);
    if (zolmet_fuzz::finite_mode()) zolmet_fuzz::report_check(report.text());
    return 0;
}
