#include "tracking/model/device_name.h"

#include "core/text.h"

#include <array>
#include <string_view>

namespace tracking {
namespace {

// The system takes these names for devices in every folder, whatever follows
// the first "." and however a blank or a "." ends the name.
bool IsReservedBaseName(std::string_view name) {
    const size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.remove_suffix(1);
    const std::string upper = core::AsciiUpper(base);
    static constexpr std::array<std::string_view, 6> kFixed = {"CON", "PRN",    "AUX",
                                                               "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view fixed : kFixed) {
        if (upper == fixed) return true;
    }
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
           upper[3] >= '1' && upper[3] <= '9';
}

}  // namespace

bool IsDeviceName(const std::string& path) {
    if (path.starts_with("\\\\.\\")) return true;
    std::string_view name = core::FileNamePart(path);
    // "C:\x\nul:" and "con:" name the device too.
    if (name.empty() && !path.empty() && path.back() == ':') {
        name = core::FileNamePart(std::string_view(path).substr(0, path.size() - 1));
    }
    return IsReservedBaseName(name);
}

}  // namespace tracking
