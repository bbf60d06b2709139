#pragma once
// The table of locations the install summary looks for.

#include <string_view>
#include <vector>

namespace tracking {

// What one match stands for: a key (with chosen values on it or on named
// subkeys as its fields), each value on a key, or a file below a folder.
// KeyByField is a key that only a field value on a named subkey makes an
// item, and only when its name holds no dot (a ProgID without a dot is told
// from the other keys beside it by its CLSID or CurVer; those with a dot are
// other lines' ProgIDs and file types). NestedKey is a key at any depth below
// the path, named by its path below it, that a value of one of the names on
// it makes an item, with that value's change (a task below TaskCache\Tree has
// an Id; a task folder has none).
enum class SummaryUnit { Key, Value, File, KeyByField, NestedKey };

struct LocationPattern {
    std::string_view category;  // a category id of kSummaryCategories
    SummaryUnit unit;
    // Key: the item key's path; Value: the path of the key holding the
    // values; File: a folder's tail ("\System32\Tasks\") met anywhere in a path.
    // Key path names are matched without regard to ASCII case; "*" stands for
    // any run of characters inside one name, "?" for one character.
    std::string_view path;
    // Key: the field values ("Name", "Subkey\Name", "@" for the default);
    // Value: the only value names that count (none: every value).
    std::vector<std::string_view> names;
};

struct CategoryTitle {
    std::string_view id;
    std::string_view title;
};

// The categories in the order the reports show them.
const std::vector<CategoryTitle>& SummaryCategories();
// Every location, grouped by category.
const std::vector<LocationPattern>& SummaryPatterns();

}  // namespace tracking
