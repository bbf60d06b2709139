/*
 * Orders two entry names, leaving those that differ to the locale comparison.
 */
#include "files/entry_order.h"

#include "core/locale_compare.h"

namespace files {

int CompareNames(std::string_view a, std::string_view b) {
    if (a == b) return 0;
    return core::LocaleCompare(a, b);
}

}  // namespace files
