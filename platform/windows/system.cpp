// The platform's box and file dialog on Windows: MessageBoxA, and the
// common dialogs GetOpenFileNameA and GetSaveFileNameA.
#include <windows.h>

#include <commdlg.h>

#include <cstring>

#include "platform/system.h"

namespace zolmet {

void system_box(const void* owner, const char* text, const char* title, unsigned style) {
    MessageBoxA(static_cast<HWND>(const_cast<void*>(owner)), text, title, style);
}

// No owner, no filter list, no initial directory, no default extension and
// no flags; the file name field starts with initial_name.
bool system_file_dialog(file_dialog_kind kind, const char* title, const char* initial_name,
                        std::string* confirmed) {
    char file_name[FILE_NAME_SIZE] = {};
    std::strncpy(file_name, initial_name, FILE_NAME_SIZE - 1);
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFile = file_name;
    dialog.nMaxFile = FILE_NAME_SIZE;
    dialog.lpstrTitle = title;
    BOOL done = kind == file_dialog_kind::open ? GetOpenFileNameA(&dialog)
                                               : GetSaveFileNameA(&dialog);
    if (!done) return false;
    *confirmed = file_name;
    return true;
}

}  // namespace zolmet
