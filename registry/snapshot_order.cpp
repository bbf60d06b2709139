/*
 * Ranks root, key and value names for sorting and merging; the special cases come first, and what
 * they leave open goes to the locale comparison.
 */
#include "registry/snapshot_order.h"

#include "core/locale_compare.h"
#include "registry/snapshot_format.h"

namespace registry {
namespace {

int RootRank(std::string_view root) {
    if (root == "HKEY_USERS") return 0;
    if (root == "HKEY_LOCAL_MACHINE") return 1;
    return 2;
}

}  // namespace

int CompareKeyNames(std::string_view a, std::string_view b) {
    // Most comparisons in a merge are between equal names; skip the locale then.
    if (a == b) return 0;
    return core::LocaleCompare(a, b);
}

int CompareValueNames(std::string_view a, std::string_view b) {
    bool aDefault = a == kDefaultValueName;
    bool bDefault = b == kDefaultValueName;
    // If only `a` is the default, 0 - 1 gives -1 and puts it first; two defaults give 0.
    if (aDefault || bDefault) return static_cast<int>(bDefault) - static_cast<int>(aDefault);
    return CompareKeyNames(a, b);
}

int CompareRootNames(std::string_view a, std::string_view b) {
    int rankA = RootRank(a);
    int rankB = RootRank(b);
    if (rankA != rankB) return rankA < rankB ? -1 : 1;
    return CompareKeyNames(a, b);
}

}  // namespace registry
