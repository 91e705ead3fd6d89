// The seven exports of ZOLMET30 as a test host holds them once it has found
// them by name (dlsym on Linux, GetProcAddress under wine).
#ifndef ZOLMET_TESTS_ZOLMET30_EXPORTS_H
#define ZOLMET_TESTS_ZOLMET30_EXPORTS_H

#include "host/ZOLMET30.h"

namespace zolmet_test {

struct zolmet30_exports {
    decltype(&WEP) wep;
    decltype(&INITSESSION) init_session;
    decltype(&CLOSESESSION) close_session;
    decltype(&OPENFILE) open_file;
    decltype(&SAVEFILE) save_file;
    decltype(&DCANALYZECIRCUIT) dc_analyze;
    decltype(&ACANALYZECIRCUIT) ac_analyze;
};

// Finds every export with find(name, &pointer), in the order of the
// module's definition file.
template <typename Find>
void exports_find(zolmet30_exports& lib, Find find) {
    find("WEP", &lib.wep);
    find("INITSESSION", &lib.init_session);
    find("CLOSESESSION", &lib.close_session);
    find("OPENFILE", &lib.open_file);
    find("SAVEFILE", &lib.save_file);
    find("DCANALYZECIRCUIT", &lib.dc_analyze);
    find("ACANALYZECIRCUIT", &lib.ac_analyze);
}

}  // namespace zolmet_test

#endif
