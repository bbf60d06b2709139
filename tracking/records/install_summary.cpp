/*
 * Sorts the change records of an install into titled categories of items, led by a table of
 * location patterns. Add tries a record against each pattern and passes it to the method for the
 * pattern's unit, which finds or creates the item through index_, adds values and record numbers,
 * and has registry items' fields rebuilt by MakeFields. Some keys are held back until a value on a
 * subkey shows that they matter. ShowFullData comes after the last Add: it rebuilds the fields
 * with data read from two files, and a later Add would rebuild its item's fields without that
 * data.
 */
#include "tracking/records/install_summary.h"

#include "core/file_exists.h"
#include "core/text.h"
#include "registry/value_data.h"
#include "tracking/records/summary_data.h"
#include "tracking/records/summary_patterns.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <unordered_set>

namespace tracking {
namespace {

using Names = std::vector<std::string_view>;

// The names are views into `path`, which must outlive them. Empty names are kept: "a\\b" with two
// separators gives "a", "" and "b", and an empty path gives one empty name.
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

// Folds ASCII letters alone, whatever the locale; other bytes, such as those of UTF-8 sequences,
// must match exactly.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

// True when the first names of `key` match every name of the pattern.
bool PrefixMatches(const Names& pattern, const Names& key) {
    // A longer key is accepted, so callers compare the lengths themselves when depth matters.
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

// Braces, 32 hexadecimal digits and four dashes make 38 characters. The groups of 8, 4, 4, 4 and
// 12 digits put the dashes at 9, 14, 19 and 24.
bool IsProductCode(std::string_view name) {
    if (name.size() != 38 || name.front() != '{' || name.back() != '}') return false;
    for (size_t i = 1; i < 37; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        // isxdigit is undefined for negative values, which a plain char above 127 can be.
        const auto c = static_cast<unsigned char>(name[i]);
        if (dash ? c != '-' : !std::isxdigit(c)) return false;
    }
    return true;
}

// A deleted record has its last known data on the old side; for other changes the new side is the
// current one.
const std::string& NewestData(const core::ChangeRecord& record) {
    return record.change == core::Change::Deleted ? record.oldData : record.newData;
}

uint32_t NewestType(const core::ChangeRecord& record) {
    return record.change == core::Change::Deleted ? record.oldType : record.newType;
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

// A PATH-like value that changed: each entry added or removed, by itself.
void AddListChanges(std::string_view oldList, std::string_view newList,
                    std::vector<SummaryField>& fields) {
    // Entries are compared as sets and without regard to ASCII case, so a mere reordering shows
    // nothing. "C:\A;C:\B" becoming "c:\a;C:\C" gives added "C:\C" and removed "C:\B".
    const Names before = SplitPath(oldList, ';');
    const Names after = SplitPath(newList, ';');
    for (std::string_view entry : after) {
        if (!entry.empty() && !Contains(before, entry))
            fields.push_back({"added", std::string(entry)});
    }
    for (std::string_view entry : before) {
        if (!entry.empty() && !Contains(after, entry))
            fields.push_back({"removed", std::string(entry)});
    }
}

// The value's sides an item shows, under the fields "data" (added or
// deleted) or "old" and "new".
void AddValueSides(const core::ChangeRecord& record, std::vector<SummaryValue>& values) {
    // `after` picks the type and data here and is stored with the value, so that MakeFields later
    // looks in the matching set of full data.
    auto side = [&record](const char* field, bool after) {
        return SummaryValue{field, record.path, after, after ? record.newType : record.oldType,
                            after ? record.newData : record.oldData};
    };
    switch (record.change) {
        case core::Change::Added:
            values.push_back(side("data", true));
            return;
        case core::Change::Deleted:
            values.push_back(side("data", false));
            return;
        default:
            values.push_back(side("old", false));
            values.push_back(side("new", true));
    }
}

// The fields an item shows: each value's data as far as it is known, and for
// a changed PATH the folders added and removed.
void MakeFields(SummaryItem& item, std::string_view category, const registry::FullValues& before,
                const registry::FullValues& after) {
    // Starting from nothing lets this run after each added value and again from ShowFullData
    // without doubling fields.
    item.fields.clear();
    std::optional<std::string> oldList, newList;
    for (const SummaryValue& value : item.values) {
        // A value without a path is literal text, such as the product code AddKey puts in, and has
        // no registry data to look up.
        if (value.path.empty()) {
            item.fields.push_back({value.field, value.text});
            continue;
        }
        const std::optional<registry::FullValue> data =
            SummaryDataOf(value.after ? after : before, value.path, value.type, value.text);
        if (!data) {
            item.fields.push_back({value.field, std::string(kDigestOnly)});
            continue;
        }
        // One value can show as several fields, all under the same field name.
        for (std::string& shown : ShownData(*data))
            item.fields.push_back({value.field, std::move(shown)});
        if (value.field == "old") oldList = StringOf(*data);
        if (value.field == "new") newList = StringOf(*data);
    }
    // Needs both sides, so a Path value that was added or deleted, whose side is called "data",
    // gets no list of folders.
    if (category == "environment" && SameName(item.name, "Path") && oldList && newList)
        AddListChanges(*oldList, *newList, item.fields);
}

const registry::FullValues& NoFullData() {
    static const registry::FullValues kNone;
    return kNone;
}

struct CompiledPattern {
    const LocationPattern* source;
    size_t category;
    Names names;  // the path's names (Key, Value)
};

const std::vector<CompiledPattern>& CompiledPatterns() {
    // Built once, at first use. It keeps addresses of the patterns and views of their paths, so
    // the table behind SummaryPatterns() must last as long as the program uses this one.
    static const std::vector<CompiledPattern> kCompiled = [] {
        std::vector<CompiledPattern> compiled;
        const auto& categories = SummaryCategories();
        for (const LocationPattern& pattern : SummaryPatterns()) {
            const auto found =
                std::find_if(categories.begin(), categories.end(),
                             [&](const CategoryTitle& c) { return c.id == pattern.category; });
            // The category becomes a position in SummaryCategories(), so each pattern has to name
            // a category listed there.
            compiled.push_back(
                {&pattern, static_cast<size_t>(found - categories.begin()),
                 pattern.unit == SummaryUnit::File ? Names{} : SplitPath(pattern.path)});
        }
        return compiled;
    }();
    return kCompiled;
}

}  // namespace

// A key of a KeyByField line that is no item yet: what it gathered meanwhile.
struct HeldKey {
    bool keyRecord = false;  // the key's own record was seen, with this change
    core::Change change = core::Change::Changed;
    std::vector<size_t> records;
    std::vector<SummaryValue> values;
};

// The items of each category by path, so that a record finds its item at once.
struct ItemIndex {
    // Each number is a position in that category's items and must be renewed whenever an item is
    // erased.
    std::vector<std::map<std::string, size_t>> byPath;
    std::map<std::pair<size_t, std::string>, HeldKey> held;  // by category and path
};

InstallSummary::InstallSummary() {
    // Keeps the order of SummaryCategories(), so a compiled pattern's category number fits both
    // categories_ and byPath.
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

SummaryItem& InstallSummary::ItemAt(size_t category, const std::string& path, std::string_view name,
                                    bool& created) {
    auto& byPath = index_->byPath[category];
    // The present item count is the position a new item will take; for a known path try_emplace
    // changes nothing. The returned reference holds until the category's items next grow or
    // shrink.
    auto [place, isNew] = byPath.try_emplace(path, categories_[category].items.size());
    created = isNew;
    if (isNew) {
        SummaryItem& item = categories_[category].items.emplace_back();
        item.path = path;
        item.name = name;
    }
    return categories_[category].items[place->second];
}

void InstallSummary::DropFolders(size_t category, std::string_view path) {
    auto& byPath = index_->byPath[category];
    auto& items = categories_[category].items;
    bool dropped = false;
    // Tries each parent path in turn: for "C:\a\b" these are "C:" and "C:\a". With folders
    // arriving before their contents at most one parent is an item, since each addition drops the
    // one above it.
    for (size_t slash = path.find('\\'); slash != std::string_view::npos;
         slash = path.find('\\', slash + 1)) {
        const auto found = byPath.find(std::string(path.substr(0, slash)));
        if (found == byPath.end()) continue;
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(found->second));
        byPath.erase(found);
        dropped = true;
    }
    if (!dropped) return;
    // Erasing moved the later items down, so their stored positions are written anew.
    for (size_t i = 0; i < items.size(); ++i) byPath[items[i].path] = i;
}

void InstallSummary::AddFile(size_t category, std::string_view tail,
                             const core::ChangeRecord& record, size_t index) {
    // The name is what follows the tail: with tail "\X\" the path "C:\X\a\b" matches at 2 and
    // gives "a\b". A path that ends with the tail is the folder itself and is skipped.
    const size_t at = FindIgnoringCase(record.path, tail);
    if (at == std::string_view::npos || at + tail.size() >= record.path.size()) return;
    // The disk block lists a folder before what it holds: an item that this
    // record lies below was a folder, not a file.
    DropFolders(category, record.path);
    bool created = false;
    // Named by its path below the folder: a task in a task folder is "Folder\Task".
    SummaryItem& item = ItemAt(category, record.path,
                               std::string_view(record.path).substr(at + tail.size()), created);
    item.change = record.change;
    item.records.push_back(index);
}

void InstallSummary::AddValue(size_t category, const LocationPattern& source,
                              const core::ChangeRecord& record, size_t index) {
    // An empty list of names accepts every value here, unlike in AddNestedKey, where it accepts
    // none.
    if (!source.names.empty() && !Contains(source.names, record.name)) return;
    bool created = false;
    SummaryItem& item = ItemAt(category, record.path, record.name, created);
    item.change = record.change;
    AddValueSides(record, item.values);
    // No full data is at hand while records are added, so the fields rest on what the record
    // itself holds until ShowFullData.
    MakeFields(item, source.category, NoFullData(), NoFullData());
    item.records.push_back(index);
}

void InstallSummary::AddNestedKey(size_t category, const LocationPattern& source,
                                  size_t patternNames, const std::vector<std::string_view>& key,
                                  const core::ChangeRecord& record, size_t index) {
    if (!Contains(source.names, record.name)) return;
    // A value's path is its key, a backslash and its name; cutting by the name's length also copes
    // with a name that contains backslashes.
    const std::string_view keyPath =
        std::string_view(record.path).substr(0, record.path.size() - record.name.size() - 1);
    // The item is named by the part below the pattern: two pattern names and the key "A\B\C\D"
    // give "C\D". Add calls this for longer keys only, so the remainder is not empty.
    const std::string name(keyPath.substr(JoinNames(key, patternNames).size() + 1));
    bool created = false;
    // Keyed by the key's path, so the listed values of one key gather in one item.
    SummaryItem& item = ItemAt(category, std::string(keyPath), name, created);
    item.change = record.change;
    item.values.push_back({record.name, record.path, record.change != core::Change::Deleted,
                           NewestType(record), NewestData(record)});
    MakeFields(item, source.category, NoFullData(), NoFullData());
    item.records.push_back(index);
}

void InstallSummary::AddKey(size_t category, const LocationPattern& source, size_t itemNames,
                            const std::vector<std::string_view>& key,
                            const core::ChangeRecord& record, size_t index) {
    const bool isValue = record.kind == core::EntryKind::RegistryValue;
    // Number of names below the item's key; it cannot wrap, because PrefixMatches has refused
    // shorter keys.
    const size_t depth = key.size() - itemNames;
    // The key itself, a value on it, or a field value on a named subkey.
    std::string field;
    if (isValue && depth == 1) {
        // A value on a direct subkey is looked up as "Subkey\Value", the form the pattern's names
        // must use for it.
        field = std::string(key.back()) + "\\" + record.name;
        if (!Contains(source.names, field)) return;
    } else if (depth != 0) {
        // Subkeys themselves, and whatever lies deeper, add nothing to the item.
        return;
    } else if (isValue && Contains(source.names, record.name)) {
        // Other values on the key leave the field empty: they show no data, but their record still
        // counts for the item.
        field = record.name;
    }
    const std::string path = JoinNames(key, itemNames);
    const std::string_view name = key[itemNames - 1];
    HeldKey held;
    if (source.unit == SummaryUnit::KeyByField) {
        if (name.find('.') != std::string_view::npos) return;
        const auto heldAt = index_->held.find({category, path});
        // While no item exists, records on the key itself are only gathered. A listed value on a
        // direct subkey gets past this point and creates the item; a key that gets none stays out
        // of the summary.
        if (depth == 0 && index_->byPath[category].count(path) == 0) {
            HeldKey& holding = index_->held[{category, path}];
            if (!isValue) holding.keyRecord = true, holding.change = record.change;
            if (!field.empty())
                holding.values.push_back({field, record.path,
                                          record.change != core::Change::Deleted,
                                          NewestType(record), NewestData(record)});
            holding.records.push_back(index);
            return;
        }
        if (heldAt != index_->held.end()) {
            // Taken out of the index at once, since from now on records on this key go straight to
            // the item.
            held = std::move(heldAt->second);
            index_->held.erase(heldAt);
        }
    }
    bool created = false;
    SummaryItem& item = ItemAt(category, path, name, created);
    if (created) {
        if (source.category == "appsAndFeatures" && IsProductCode(item.name))
            item.values.push_back({"ProductCode", "", true, 0, item.name});
        // The key's own record may have come before the item existed; its change is applied now,
        // and the held records and values go in ahead of the current one.
        if (held.keyRecord) item.change = held.change;
        item.records = std::move(held.records);
        for (SummaryValue& value : held.values) item.values.push_back(std::move(value));
    }
    // The change shown is that of the key itself, so a value's record does not alter it.
    if (!isValue) item.change = record.change;
    if (!field.empty()) {
        item.values.push_back({field, record.path, record.change != core::Change::Deleted,
                               NewestType(record), NewestData(record)});
    }
    MakeFields(item, source.category, NoFullData(), NoFullData());
    item.records.push_back(index);
}

void InstallSummary::Add(BlockKind block, const core::ChangeRecord& record, size_t index) {
    if (block == BlockKind::Ini) return;
    const bool isValue = record.kind == core::EntryKind::RegistryValue;
    // The names are views into record.path. For a value its own name is cut off, so that patterns
    // meet the key alone.
    const Names key =
        block == BlockKind::Registry
            ? SplitPath(std::string_view(record.path)
                            .substr(0, isValue ? record.path.size() - record.name.size() - 1
                                               : record.path.size()))
            : Names{};
    // The search goes on after a match, so one record can appear in several categories.
    for (const CompiledPattern& pattern : CompiledPatterns()) {
        const LocationPattern& source = *pattern.source;
        // A restart sign that goes away asks for no restart.
        if (source.category == "restartPending" && record.change == core::Change::Deleted)
            continue;
        if (source.unit == SummaryUnit::File) {
            if (block == BlockKind::Disk) AddFile(pattern.category, source.path, record, index);
            continue;
        }
        if (block != BlockKind::Registry || !PrefixMatches(pattern.names, key)) continue;
        if (source.unit == SummaryUnit::Value) {
            // The value must lie directly on the matched key, not on a subkey of it.
            if (isValue && key.size() == pattern.names.size())
                AddValue(pattern.category, source, record, index);
            continue;
        }
        if (source.unit == SummaryUnit::NestedKey) {
            if (isValue && key.size() > pattern.names.size())
                AddNestedKey(pattern.category, source, pattern.names.size(), key, record, index);
            continue;
        }
        AddKey(pattern.category, source, pattern.names.size(), key, record, index);
    }
}

void InstallSummary::ShowFullData(const std::string& beforeFile, const std::string& afterFile) {
    // Indexed by SummaryValue::after: 0 holds the paths wanted from the file before the install, 1
    // those from the file after it. Gathering them first means that each file is read once at
    // most.
    std::unordered_set<std::string> wanted[2];
    for (const SummaryCategory& category : categories_) {
        for (const SummaryItem& item : category.items) {
            for (const SummaryValue& value : item.values) {
                if (!value.path.empty()) wanted[value.after].insert(value.path);
            }
        }
    }
    auto read = [&wanted](const std::string& file, bool after) {
        // A file that is absent or not needed gives an empty set, and MakeFields then works from
        // the data the records hold.
        if (wanted[after].empty() || file.empty() || !core::IsExistingFile(file))
            return registry::FullValues();
        return registry::ReadFullData(file, wanted[after]);
    };
    const registry::FullValues before = read(beforeFile, false);
    const registry::FullValues after = read(afterFile, true);
    for (SummaryCategory& category : categories_) {
        // Every item is rebuilt from its stored values, including the added and removed folders of
        // a changed Path, which can now come from the full data.
        for (SummaryItem& item : category.items) MakeFields(item, category.id, before, after);
    }
}

}  // namespace tracking
