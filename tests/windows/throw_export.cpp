// A test-only export beside those of ZOLMET30, in a DLL of its own: it lets
// an exception escape inside the DLL's own C++ run-time, where the module's
// termination handler is installed, which no host can do from outside.
#include <stdexcept>

namespace {

[[noreturn]] void throw_exception() { throw std::runtime_error("not handled"); }

}  // namespace

extern "C" void __stdcall THROWUNHANDLED() noexcept { throw_exception(); }
