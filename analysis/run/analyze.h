// One complete analysis run of a circuit description, from opening its
// files to closing them.
#ifndef ZOLMET_ANALYSIS_RUN_ANALYZE_H
#define ZOLMET_ANALYSIS_RUN_ANALYZE_H

namespace zolmet {

constexpr int RUN_COMPLETE = 0;  // the report holds every section
constexpr int RUN_ENDED = 1;     // the run ended early (message or short circuits)

// Reads file_in, writes the report to file_out (both paths used as given).
int DC_analyze_circuit(const char* file_in, const char* file_out);
int AC_analyze_circuit(const char* file_in, const char* file_out, double freq);

}  // namespace zolmet

#endif
