/*
 * Translates between full paths and paths with environment variables. WithFolderVariable expands
 * each variable it knows through Expanded, tests the value with IsInside and keeps the longest
 * match, so its result depends on the machine and account it runs under.
 */
#include "tracking/packaging/folder_variables.h"

#include "core/long_path.h"

#include <windows.h>

#include <array>

namespace tracking::packaging {
namespace {

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), int(a.size()), b.data(),
                            int(b.size())) == CSTR_EQUAL;
}

}  // namespace

std::string Expanded(const std::string& text) {
    const std::wstring wide = core::Wide(text);
    // The size returned includes the closing NUL, which the later resize takes off again.
    const DWORD size = ::ExpandEnvironmentStringsW(wide.c_str(), nullptr, 0);
    if (size == 0) return text;
    std::wstring out(size, L'\0');
    ::ExpandEnvironmentStringsW(wide.c_str(), out.data(), size);
    out.resize(size - 1);
    return core::Narrow(out);
}

bool IsInside(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.size() < folder.size()) return false;
    if (!SameText(path.substr(0, folder.size()), folder)) return false;
    return path.size() == folder.size() || path[folder.size()] == '\\' || folder.back() == '\\';
}

std::string WithFolderVariable(const std::string& path) {
    // The variables the package managers know; the longest value that holds
    // the path wins (%LocalAppData% before %UserProfile%).
    static constexpr std::array kVariables = {
        "%LocalAppData%", "%AppData%",     "%ProgramFiles(x86)%", "%ProgramFiles%",
        "%ProgramData%",  "%UserProfile%", "%SystemRoot%"};
    std::string best;
    size_t bestLength = 0;
    for (const char* variable : kVariables) {
        const std::string value = Expanded(variable);
        // An undefined variable expands to its own name and is passed over. On equal lengths the
        // variable listed first stays.
        if (value == variable || value.size() <= bestLength) continue;
        if (IsInside(path, value)) {
            best = variable + path.substr(value.size());
            bestLength = value.size();
        }
    }
    return bestLength == 0 ? path : best;
}

}  // namespace tracking::packaging
