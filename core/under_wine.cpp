/*
 * Looks for the export in the loaded ntdll once; the static keeps the answer for later calls.
 */
#include "core/under_wine.h"

#include <windows.h>

namespace core {

bool RunningUnderWine() {
    static const bool underWine = [] {
        const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
        return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return underWine;
}

}  // namespace core
