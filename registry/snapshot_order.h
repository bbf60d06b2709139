#pragma once
// The one order of a registry snapshot. The recorder sorts with it and the
// comparer merges with it, so the two can never disagree:
//   - the roots in the order they are recorded: HKEY_USERS, HKEY_LOCAL_MACHINE;
//   - within a key, all values before all subkeys;
//   - subkeys by name, and values by name with the default value "@" first,
//     both with the locale comparison (case ignored).

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

// Negative, zero or positive. Names that are byte for byte equal are equal
// without asking the locale.
int CompareKeyNames(std::string_view a, std::string_view b);
// As CompareKeyNames, except that "@" (the default value) sorts first.
int CompareValueNames(std::string_view a, std::string_view b);
// Root names: HKEY_USERS before HKEY_LOCAL_MACHINE, any other after both by name.
int CompareRootNames(std::string_view a, std::string_view b);

using NameOrder = int (*)(std::string_view, std::string_view);

// Stable sort of items by the name that `nameOf` gives, in `order`; then drops
// every item whose name compares equal to the one before it (the first listed stays).
template <typename Item, typename NameOf>
void SortUnique(std::vector<Item>& items, NameOrder order, NameOf nameOf) {
    // The registry mostly lists names in order already: one pass then settles it.
    bool inOrder = true;
    for (size_t i = 1; i < items.size() && inOrder; ++i) {
        inOrder = order(nameOf(items[i - 1]), nameOf(items[i])) < 0;
    }
    if (inOrder) return;
    auto less = [&](const Item& a, const Item& b) { return order(nameOf(a), nameOf(b)) < 0; };
    auto same = [&](const Item& a, const Item& b) { return order(nameOf(a), nameOf(b)) == 0; };
    std::stable_sort(items.begin(), items.end(), less);
    items.erase(std::unique(items.begin(), items.end(), same), items.end());
}

}  // namespace registry
