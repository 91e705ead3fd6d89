// The drawing file dialogs: the open or save dialog for a drawing, and on
// confirmation the script command that has the host open or save it.
//
// The confirmed name is pasted between double quotes into a command that
// the host runs, so a name holding a double quote, a line end or any other
// control character could change what the command does: such a name is
// refused, as is a name that does not fit the dialog's file name field. A
// refused name gets a box and the result 0, and no command is sent.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/ZOLMET30.h"
#include "host/session.h"
#include "platform/file_dialogs.h"

namespace zolmet {

namespace {

#define OPEN_COMMAND "send openDrawing \"%s\" to this background"
#define SAVE_COMMAND "send saveDrawing \"%s\" to this page"

// A command and its terminating zero, for any name the file name field
// holds: the longer command's fixed text (its format less "%s") and the
// longest name of the field.
constexpr std::size_t COMMAND_SIZE =
    (sizeof OPEN_COMMAND > sizeof SAVE_COMMAND ? sizeof OPEN_COMMAND : sizeof SAVE_COMMAND) - 3 +
    FILE_NAME_SIZE;

struct drawing_dialog {
    file_dialog_kind kind;
    const char* title;
    const char* command_format;  // %s: the file name
    char* buffer;                // COMMAND_SIZE characters; keeps the last command sent
};

// "Διάβασμα απ'το δίσκο" (Reading from the disk)
const char* const openTitle = "\xC4\xE9\xDC\xE2\xE1\xF3\xEC\xE1 \xE1\xF0'\xF4\xEF \xE4\xDF\xF3\xEA\xEF";

// "Αποθήκευση στο δίσκο" (Saving to the disk)
const char* const saveTitle = "\xC1\xF0\xEF\xE8\xDE\xEA\xE5\xF5\xF3\xE7 \xF3\xF4\xEF \xE4\xDF\xF3\xEA\xEF";

// "Μη αποδεκτό όνομα αρχείου: περιέχει εισαγωγικά ή χαρακτήρα ελέγχου
// (File name not accepted: it holds a double quote or a control character)."
const char* const unsafeNameText =
    "\xCC\xE7 \xE1\xF0\xEF\xE4\xE5\xEA\xF4\xFC \xFC\xED\xEF\xEC\xE1 \xE1\xF1\xF7\xE5\xDF\xEF\xF5: "
    "\xF0\xE5\xF1\xE9\xDD\xF7\xE5\xE9 \xE5\xE9\xF3\xE1\xE3\xF9\xE3\xE9\xEA\xDC \xDE "
    "\xF7\xE1\xF1\xE1\xEA\xF4\xDE\xF1\xE1 \xE5\xEB\xDD\xE3\xF7\xEF\xF5 "
    "(File name not accepted: it holds a double quote or a control character).";

// "Μη αποδεκτό όνομα αρχείου: είναι πολύ μεγάλο
// (File name not accepted: it is too long)."
const char* const longNameText =
    "\xCC\xE7 \xE1\xF0\xEF\xE4\xE5\xEA\xF4\xFC \xFC\xED\xEF\xEC\xE1 \xE1\xF1\xF7\xE5\xDF\xEF\xF5: "
    "\xE5\xDF\xED\xE1\xE9 \xF0\xEF\xEB\xFD \xEC\xE5\xE3\xDC\xEB\xEF "
    "(File name not accepted: it is too long).";

// A double quote, a control character (a line end, a zero byte included)
// or DEL. Bytes from 0x80 up belong to the names of the host's code page.
bool unsafeInCommand(const std::string& name) {
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u == '"' || u < 0x20 || u == 0x7F) return true;
    }
    return false;
}

int refuseName(const char* text) {
    moduleBox(text);
    return 0;
}

// Shows the dialog with fn (or "*.cir") in its file name field and, when a
// usable file is confirmed, sends the host the command for it. 1 when the
// command was sent; 0 when cancelled or refused.
int runDrawingDialog(const drawing_dialog& dialog, const char* fn) {
    char file_name[FILE_NAME_SIZE] = {};
    const char* initial = fn != nullptr && fn[0] != '\0' ? fn : "*.cir";
    if (std::strlen(initial) >= FILE_NAME_SIZE) return refuseName(longNameText);
    std::strcpy(file_name, initial);

    std::string confirmed;
    if (!run_file_dialog(dialog.kind, dialog.title, file_name, &confirmed)) return 0;
    if (unsafeInCommand(confirmed)) return refuseName(unsafeNameText);
    if (confirmed.find('.') == std::string::npos) confirmed += ".cir";
    if (confirmed.size() >= FILE_NAME_SIZE) return refuseName(longNameText);
    std::strcpy(file_name, confirmed.c_str());

    std::snprintf(dialog.buffer, COMMAND_SIZE, dialog.command_format, file_name);
    toolbookExecute(dialog.buffer);
    return 1;
}

char openBuffer[COMMAND_SIZE];
char saveBuffer[COMMAND_SIZE];

const drawing_dialog openDialog = {file_dialog_kind::open, openTitle, OPEN_COMMAND, openBuffer};
const drawing_dialog saveDialog = {file_dialog_kind::save, saveTitle, SAVE_COMMAND, saveBuffer};

}  // namespace

}  // namespace zolmet

int OPENFILE(const char* fn) noexcept { return zolmet::runDrawingDialog(zolmet::openDialog, fn); }

int SAVEFILE(const char* fn) noexcept { return zolmet::runDrawingDialog(zolmet::saveDialog, fn); }
