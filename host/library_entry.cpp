// The library's load and unload on systems with ELF shared libraries: the
// loader runs LIBMAIN when it maps the library and the unload (WEP) when it
// unmaps it.
#include "host/ZOLMET30.h"
#include "host/session.h"

namespace {

__attribute__((constructor)) void libraryLoad() { zolmet::LIBMAIN(); }

__attribute__((destructor)) void libraryUnmap() { zolmet::libraryUnload(); }

}  // namespace
