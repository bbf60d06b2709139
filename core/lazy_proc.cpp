#include "core/lazy_proc.h"

namespace core {

FARPROC LazyProcAddress(const char* dll, const char* name) {
    // Loaded for the life of the process: nothing ever frees these modules.
    HMODULE module = ::GetModuleHandleA(dll);
    if (!module) module = ::LoadLibraryA(dll);
    return module ? ::GetProcAddress(module, name) : nullptr;
}

}  // namespace core
