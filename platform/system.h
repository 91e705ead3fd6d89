// The platform's own message box and file dialog, behind the replaceable
// presenter and provider: the window system's on Windows, the terminal's
// elsewhere. Each platform has its own source file for them, chosen by the
// build; nothing outside platform/ includes this header.
#ifndef ZOLMET_PLATFORM_SYSTEM_H
#define ZOLMET_PLATFORM_SYSTEM_H

#include <string>

#include "platform/file_dialogs.h"

namespace zolmet {

// A modal box with these arguments; returns once it has been closed.
void system_box(const void* owner, const char* text, const char* title, unsigned style);

// One open or save dialog, as file_dialog_provider describes it.
bool system_file_dialog(file_dialog_kind kind, const char* title, const char* initial_name,
                        std::string* confirmed);

}  // namespace zolmet

#endif
