/*
 * Sorts a run's change records into summary categories by holding each one against a table of
 * location patterns. Registry patterns are split into names once, and a record's key path is split
 * the same way, so matching goes name by name. A record is tried against the whole table and can
 * therefore land in more than one item. The item is found or created by its path, then receives
 * the record's fields and index. Items stay in the order they were first met, while a map per
 * category remembers their positions.
 */
#include "tracking/install_summary.h"

#include "core/text.h"
#include "registry/value_data.h"
#include "tracking/summary_patterns.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

namespace tracking {
namespace {

using Names = std::vector<std::string_view>;

// Empty names are kept: "a;;b" split at ';' gives "a", "" and "b", and an empty text gives one
// empty name. The names are views, so the text behind `path` must outlive them.
Names SplitPath(std::string_view path, char separator = '\\') {
    Names names;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == separator) {
            names.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

// True when the first names of `key` match every name of the pattern.
bool PrefixMatches(const Names& pattern, const Names& key) {
    if (key.size() < pattern.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (!core::GlobMatchNoCase(pattern[i], key[i])) return false;
    }
    return true;
}

size_t FindIgnoringCase(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return std::string_view::npos;
    for (size_t i = 0; i + part.size() <= text.size(); ++i) {
        if (SameName(text.substr(i, part.size()), part)) return i;
    }
    return std::string_view::npos;
}

// Accepts a GUID in braces: 38 characters, with dashes at positions 9, 14, 19 and 24 and hex
// digits in the other places between the braces.
bool IsProductCode(std::string_view name) {
    if (name.size() != 38 || name.front() != '{' || name.back() != '}') return false;
    for (size_t i = 1; i < 37; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        const auto c = static_cast<unsigned char>(name[i]);
        if (dash ? c != '-' : !std::isxdigit(c)) return false;
    }
    return true;
}

// A deleted entry has no new data, so its last known data stands in.
const std::string& NewestData(const core::ChangeRecord& record) {
    return record.change == core::Change::Deleted ? record.oldData : record.newData;
}

std::string JoinNames(const Names& names, size_t count) {
    std::string path;
    for (size_t i = 0; i < count; ++i) {
        if (i != 0) path += '\\';
        path.append(names[i]);
    }
    return path;
}

bool Contains(const Names& list, std::string_view name) {
    return std::any_of(list.begin(), list.end(),
                       [name](std::string_view entry) { return SameName(entry, name); });
}

// Both sides must be text, since a change may also have altered the value's type.
bool IsText(const core::ChangeRecord& record) {
    return registry::DataFormOf(record.oldType, record.oldData) == registry::DataForm::Text &&
           registry::DataFormOf(record.newType, record.newData) == registry::DataForm::Text;
}

// A PATH-like value that changed: each entry added or removed, by itself.
void AddListChanges(const core::ChangeRecord& record, std::vector<SummaryField>& fields) {
    // From "A;B" to "B;C" this reports C as added and A as removed. Entries that only change
    // places or letter case give no field.
    const Names before = SplitPath(record.oldData, ';');
    const Names after = SplitPath(record.newData, ';');
    for (std::string_view entry : after) {
        if (!entry.empty() && !Contains(before, entry))
            fields.push_back({"added", std::string(entry)});
    }
    for (std::string_view entry : before) {
        if (!entry.empty() && !Contains(after, entry))
            fields.push_back({"removed", std::string(entry)});
    }
}

void AddValueFields(const core::ChangeRecord& record, std::string_view category,
                    std::vector<SummaryField>& fields) {
    switch (record.change) {
        case core::Change::Added:
            fields.push_back({"data", record.newData});
            return;
        case core::Change::Deleted:
            fields.push_back({"data", record.oldData});
            return;
        default:
            break;
    }
    fields.push_back({"old", record.oldData});
    fields.push_back({"new", record.newData});
    if (category == "environment" && IsText(record) && SameName(record.name, "Path")) {
        AddListChanges(record, fields);
    }
}

// The pointer and the names refer to the pattern table's own data without copying it, so that data
// must stay alive as long as the compiled list.
struct CompiledPattern {
    const LocationPattern* source;
    size_t category;
    Names names;  // the path's names (Key, Value)
};

// Built on the first call and kept for later ones. `category` is a position in
// SummaryCategories(), so each pattern must name a category listed there. File patterns get no
// names because they are matched by text search instead.
const std::vector<CompiledPattern>& CompiledPatterns() {
    static const std::vector<CompiledPattern> kCompiled = [] {
        std::vector<CompiledPattern> compiled;
        const auto& categories = SummaryCategories();
        for (const LocationPattern& pattern : SummaryPatterns()) {
            const auto found =
                std::find_if(categories.begin(), categories.end(),
                             [&](const CategoryTitle& c) { return c.id == pattern.category; });
            compiled.push_back(
                {&pattern, static_cast<size_t>(found - categories.begin()),
                 pattern.unit == SummaryUnit::File ? Names{} : SplitPath(pattern.path)});
        }
        return compiled;
    }();
    return kCompiled;
}

}  // namespace

// The items of each category by path, so that a record finds its item at once.
struct ItemIndex {
    // Holds positions rather than pointers, because a growing item vector moves its items.
    std::vector<std::map<std::string, size_t>> byPath;
};

// The categories must keep the order of SummaryCategories(), since compiled patterns address them
// by position; the index has one map for each.
InstallSummary::InstallSummary() {
    for (const CategoryTitle& category : SummaryCategories()) {
        categories_.push_back({std::string(category.id), std::string(category.title), {}});
    }
    index_ = std::make_shared<ItemIndex>();
    index_->byPath.resize(categories_.size());
}

size_t InstallSummary::ItemCount() const {
    size_t count = 0;
    for (const SummaryCategory& category : categories_) count += category.items.size();
    return count;
}

// The size passed to try_emplace is the position the new item is about to take; for a known path
// it is ignored. The returned reference holds only until another item is added to the same
// category.
SummaryItem& InstallSummary::ItemAt(size_t category, const std::string& path, std::string_view name,
                                    bool& created) {
    auto& byPath = index_->byPath[category];
    auto [place, isNew] = byPath.try_emplace(path, categories_[category].items.size());
    created = isNew;
    if (isNew) {
        SummaryItem& item = categories_[category].items.emplace_back();
        item.path = path;
        item.name = name;
    }
    return categories_[category].items[place->second];
}

void InstallSummary::Add(BlockKind block, const core::ChangeRecord& record, size_t index) {
    if (block == BlockKind::Ini) return;
    const bool isValue = record.kind == core::EntryKind::RegistryValue;
    // A value's path is its key's path, a backslash and the value's name. The name is cut off by
    // length, not at the last backslash, because it may contain backslashes itself: "HKLM\A\Ver"
    // with the name "Ver" leaves 10 - 3 - 1 = 6 characters, "HKLM\A".
    const Names key =
        block == BlockKind::Registry
            ? SplitPath(std::string_view(record.path)
                            .substr(0, isValue ? record.path.size() - record.name.size() - 1
                                               : record.path.size()))
            : Names{};
    for (const CompiledPattern& pattern : CompiledPatterns()) {
        const LocationPattern& source = *pattern.source;
        // A restart sign that goes away asks for no restart.
        if (source.category == "restartPending" && record.change == core::Change::Deleted)
            continue;
        bool created = false;
        if (source.unit == SummaryUnit::File) {
            if (block != BlockKind::Disk) continue;
            const size_t at = FindIgnoringCase(record.path, source.path);
            // Something must follow the matched part, so the folder itself is no item: for the
            // pattern "\Menu\", "C:\Menu\a.lnk" counts and "C:\Menu\" does not.
            if (at == std::string_view::npos || at + source.path.size() >= record.path.size())
                continue;
            SummaryItem& item =
                ItemAt(pattern.category, record.path, core::FileNamePart(record.path), created);
            item.change = record.change;
            item.records.push_back(index);
            continue;
        }
        if (block != BlockKind::Registry || !PrefixMatches(pattern.names, key)) continue;
        // How many names the key goes below the pattern; the prefix match ensures this can't wrap
        // below zero.
        const size_t depth = key.size() - pattern.names.size();
        if (source.unit == SummaryUnit::Value) {
            if (!isValue || depth != 0) continue;
            // A pattern without names takes every value directly on the key.
            if (!source.names.empty() && !Contains(source.names, record.name)) continue;
            SummaryItem& item = ItemAt(pattern.category, record.path, record.name, created);
            item.change = record.change;
            AddValueFields(record, source.category, item.fields);
            item.records.push_back(index);
            continue;
        }
        // A key: the key itself, a value on it, or a field value on a named subkey.
        std::string field;
        // For a value "Run" on the subkey "Shell" the field is "Shell\Run", and it counts only if
        // the pattern lists it in that form.
        if (isValue && depth == 1) {
            field = std::string(key.back()) + "\\" + record.name;
            if (!Contains(source.names, field)) continue;
        } else if (depth != 0) {
            continue;
        } else if (isValue && Contains(source.names, record.name)) {
            // A value on the key that isn't listed leaves `field` empty: its record is still noted
            // on the item, but no field is added.
            field = record.name;
        }
        // The path is cut to the pattern's depth, so the key's own record, its values and the
        // listed subkey values all meet in one item.
        const size_t itemNames = pattern.names.size();
        SummaryItem& item =
            ItemAt(pattern.category, JoinNames(key, itemNames), key[itemNames - 1], created);
        // Only on creation, so the code is added once and comes before the other fields.
        if (created && source.category == "appsAndFeatures" && IsProductCode(item.name)) {
            item.fields.push_back({"ProductCode", item.name});
        }
        // Values leave the item's change alone; without a record of the key itself it stays at
        // Changed.
        if (!isValue) item.change = record.change;
        if (!field.empty()) item.fields.push_back({field, NewestData(record)});
        item.records.push_back(index);
    }
}

}  // namespace tracking
