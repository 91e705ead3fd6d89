// The library's initialisation, the host session and the script commands
// sent to the host window, and the termination handler.
#include <cstdlib>

#include "host/ZOLMET30.h"
#include "host/session.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"

namespace zolmet {

namespace {

int alreadyInUse;                // 1 while a session is open
window_handle toolbookHandle;    // the window that receives script commands
unsigned toolbookExecMsg;        // number of the message "TBM_EXECUTE"; 0 if unregistered

// "Μήνυμα από ZOLMET.DLL" (Message from ZOLMET.DLL)
const char* const moduleBoxTitle = "\xCC\xDE\xED\xF5\xEC\xE1 \xE1\xF0\xFC ZOLMET.DLL";

// "Εξαίρεση (Exception).\n." (an exception; a second line holding a full stop)
const char* const exceptionText = "\xC5\xEE\xE1\xDF\xF1\xE5\xF3\xE7 (Exception).\n.";

}  // namespace

int LIBMAIN() {
    toolbookExecMsg = register_window_message("TBM_EXECUTE");
    return 1;
}

void toolbookExecute(const char* command) {
    send_message(toolbookHandle, toolbookExecMsg, 1, command);
}

void moduleBox(const char* text) { show_message_box(nullptr, text, moduleBoxTitle, BOX_ERROR_OK); }

// Ends with a failure status, so that a host or a shell sees the crash as one.
void myTerminate() {
    moduleBox(exceptionText);
    std::exit(TERMINATE_STATUS);
}

}  // namespace zolmet

// The run-time does its own exit processing on unload; nothing is left to do.
int WEP(int) { return 1; }

int INITSESSION(zolmet::window_handle hnd) {
    using namespace zolmet;
    if (alreadyInUse) return 0;
    alreadyInUse = 1;
    toolbookHandle = hnd;
    return 1;
}

int CLOSESESSION(void) {
    zolmet::alreadyInUse = 0;
    return 1;
}
