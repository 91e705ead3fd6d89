// The per-thread C locale of an analysis run on Windows: the C run-time's
// locale made the thread's own (_configthreadlocale), then set to "C".
#include "platform/c_locale.h"

#include <clocale>
#include <string>

#include <locale.h>

namespace zolmet {

namespace {

struct thread_locale {
    int mode;            // the thread's locale mode before the guard
    std::string locale;  // the thread's locale before the guard; empty if unknown
};

}  // namespace

c_locale_scope::c_locale_scope() {
    auto* before = new thread_locale{_configthreadlocale(_ENABLE_PER_THREAD_LOCALE), ""};
    if (const char* current = std::setlocale(LC_ALL, nullptr)) before->locale = current;
    std::setlocale(LC_ALL, "C");
    previous_ = before;
}

c_locale_scope::~c_locale_scope() {
    auto* before = static_cast<thread_locale*>(previous_);
    if (!before->locale.empty()) std::setlocale(LC_ALL, before->locale.c_str());
    if (before->mode != -1) _configthreadlocale(before->mode);
    delete before;
}

}  // namespace zolmet
