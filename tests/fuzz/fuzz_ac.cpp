// A whole AC run: the first 8 bytes are the frequency (a double as stored
// in memory), the rest is the description.
#include <cmath>

#include "analysis/run/analyze.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (zolmet_fuzz::boxes_silence(), true);
    (void)ready;
    if (size < sizeof(double)) return 0;
    double freq;
    std::memcpy(&freq, data, sizeof freq);
    data += sizeof freq;
    size -= sizeof freq;
    if (zolmet_fuzz::finite_mode() &&
        (!std::isfinite(freq) ||
         zolmet_fuzz::spells_non_number(reinterpret_cast<const char*>(data), size)))
        return 0;
    const char* path = zolmet_fuzz::scratch_write(data, size);
    zolmet_fuzz::memory_report report;
    FILE* out = report.open();
    if (out == nullptr) std::abort();
    zolmet::AC_analyze_circuit_to(path, out, freq);
    if (zolmet_fuzz::finite_mode()) zolmet_fuzz::report_check(report.text());
    return 0;
}
