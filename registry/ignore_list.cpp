/*
 * Decides which registry keys to skip, by a case-sensitive substring search or a whole-path
 * comparison in upper case.
 */
#include "registry/ignore_list.h"

#include "core/text.h"

#include <algorithm>

namespace registry {

std::string UpperCaseBranch(std::string_view branch) {
    return core::AsciiUpper(branch);
}

bool IsOwnSettingsKey(std::string_view fullPath) {
    return fullPath.find(kOwnSettingsKey) != std::string_view::npos;
}

bool IsIgnoredKey(std::string_view fullPath, const std::vector<std::string>& ignoreList) {
    if (ignoreList.empty()) return false;
    // Only the path is folded here, so an item not passed through UpperCaseBranch could never
    // match.
    std::string upper = core::AsciiUpper(fullPath);
    return std::find(ignoreList.begin(), ignoreList.end(), upper) != ignoreList.end();
}

}  // namespace registry
