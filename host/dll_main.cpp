// The library's load and unload on Windows: DllMain runs LIBMAIN when the
// process attaches the DLL and the unload (WEP) when it detaches it; thread attach and
// detach are of no interest.
#include <windows.h>

#include "host/ZOLMET30.h"
#include "host/session.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) return zolmet::LIBMAIN();
    if (reason == DLL_PROCESS_DETACH) zolmet::libraryUnload();
    return TRUE;
}
