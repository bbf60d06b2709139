#pragma once
// The "CleanRegistry" command-line switch.

#include <string>
#include <string_view>
#include <vector>

namespace tracking {

inline constexpr std::string_view kMakerKeyPath = "Software\\Kestrelworks";
inline constexpr std::string_view kCleanedSubkey = "Sentrx";

// When the first argument (after the program) is "CleanRegistry", case
// ignored, deletes the subkey "Sentrx" of HKEY_CURRENT_USER\makerKeyPath with
// everything below it (nothing when the key does not open) and returns true;
// the settings key stays. Otherwise returns false and touches nothing.
bool CleanRegistrySwitch(const std::vector<std::string>& arguments,
                         const std::string& makerKeyPath = std::string(kMakerKeyPath));

}  // namespace tracking
