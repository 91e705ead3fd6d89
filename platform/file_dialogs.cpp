// The file dialog service: a replaceable provider, by default the
// platform's own dialog (platform/system.h).

#include "platform/file_dialogs.h"

#include "platform/system.h"

namespace zolmet {

namespace {

file_dialog_provider provider = system_file_dialog;

}  // namespace

bool run_file_dialog(file_dialog_kind kind, const char* title, const char* initial_name,
                     std::string* confirmed) {
    return provider(kind, title, initial_name, confirmed);
}

void set_file_dialog_provider(file_dialog_provider p) { provider = p ? p : system_file_dialog; }

}  // namespace zolmet
