// The seven exports of ZOLMET30 as a test host finds them in the loaded
// library (dlsym, GetProcAddress), with the types of host/ZOLMET30.h.
#ifndef ZOLMET_TESTS_ZOLMET30_CALLS_H
#define ZOLMET_TESTS_ZOLMET30_CALLS_H

#include "host/ZOLMET30.h"

namespace zolmet_test {

struct zolmet30_calls {
    decltype(&WEP) wep;
    decltype(&INITSESSION) init_session;
    decltype(&CLOSESESSION) close_session;
    decltype(&OPENFILE) open_file;
    decltype(&SAVEFILE) save_file;
    decltype(&DCANALYZECIRCUIT) dc_analyze;
    decltype(&ACANALYZECIRCUIT) ac_analyze;
};

}  // namespace zolmet_test

#endif
