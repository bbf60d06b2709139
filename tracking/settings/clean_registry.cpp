/*
 * Handles a command-line switch that removes one registry subkey of the current user; a true
 * result means that the switch was recognised, not that something was deleted, as no registry
 * error reaches the caller.
 */
#include "tracking/settings/clean_registry.h"

#include "core/handles.h"
#include "core/locale_compare.h"

#include <windows.h>

namespace tracking {

bool CleanRegistrySwitch(const std::vector<std::string>& arguments,
                         const std::string& makerKeyPath) {
    if (arguments.empty() || !core::LocaleEqual(arguments.front(), "CleanRegistry")) return false;
    core::RegKey maker;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, makerKeyPath.c_str(), 0, KEY_READ | KEY_WRITE,
                        maker.Receive()) == ERROR_SUCCESS) {
        ::RegDeleteTreeA(maker.Get(), std::string(kCleanedSubkey).c_str());
    }
    return true;
}

}  // namespace tracking
