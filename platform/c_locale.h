// The C locale for the calling thread while an analysis runs, whatever
// locale the host process has chosen: numbers are read and written with a
// decimal point, and the process's own locale is never changed.
#ifndef ZOLMET_PLATFORM_C_LOCALE_H
#define ZOLMET_PLATFORM_C_LOCALE_H

namespace zolmet {

// Switches the calling thread to the C locale for the guard's lifetime and
// gives it back the locale it had (its own or the process's) at the end.
// Other threads and the process's locale (setlocale) are not touched.
class c_locale_scope {
public:
    c_locale_scope();
    ~c_locale_scope();
    c_locale_scope(const c_locale_scope&) = delete;
    c_locale_scope& operator=(const c_locale_scope&) = delete;

private:
    void* previous_;  // the thread's locale before the guard
};

}  // namespace zolmet

#endif
