// The per-thread C locale of an analysis run (POSIX uselocale).
#include "platform/c_locale.h"

#include <clocale>

#include <locale.h>

namespace zolmet {

namespace {

// Made once and kept for the life of the process: a run only switches to it.
locale_t c_locale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

}  // namespace

// When the C locale could not be made, uselocale(0) only asks for the
// current one, so the guard changes nothing.
c_locale_scope::c_locale_scope() : previous_(uselocale(c_locale())) {}

c_locale_scope::~c_locale_scope() { uselocale(static_cast<locale_t>(previous_)); }

}  // namespace zolmet
