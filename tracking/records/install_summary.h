#pragma once
// What the install registered: Apps & features entries, services, autostart
// entries and the like, found among a run's change records by one table of
// location patterns (summary_patterns.cpp).

#include "core/change_record.h"
#include "tracking/records/report_block.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tracking {

struct LocationPattern;

struct SummaryField {
    std::string name;
    std::string value;
};

// One side of a registry value that an item shows under a field's name, or
// (no path) a text of the item's own. Its data is the snapshot's until
// ShowFullData reads the full data.
struct SummaryValue {
    std::string field;  // "data", "old", "new", or the key item's field name
    std::string path;   // the value's path; empty: `text` is the field's value
    bool after = true;  // the after-pictures' side, else the before-pictures'
    uint32_t type = 0;  // the snapshot's type number (raised by 16 for a fold)
    std::string text;   // the snapshot's data text
};

struct SummaryItem {
    std::string name;  // the key's or value's name, or the file's
    std::string path;  // the full path of the key, value or file
    core::Change change =
        core::Change::Changed;         // of the item's own record; Changed for fields only
    std::vector<SummaryField> fields;  // as the reports show them, made from `values`
    std::vector<SummaryValue> values;
    std::vector<size_t> records;  // the records it came from, by their place in the run's changes
};

struct SummaryCategory {
    std::string id;
    std::string title;
    std::vector<SummaryItem> items;
};

// Collects the summary as the blocks of a run go by; holds only what it finds.
class InstallSummary {
public:
    InstallSummary();

    // Looks at one record of a block; `index` is its place among all the run's records.
    void Add(BlockKind block, const core::ChangeRecord& record, size_t index);

    // Shows the full data of every value the items show, read from the
    // registry's full-data side files of the before- and after-pictures (either
    // may be empty or name a missing file); a value neither they nor the
    // snapshots hold is shown as "digest only". Raises IoError and
    // CorruptSnapshot as registry::ReadFullData does.
    void ShowFullData(const std::string& beforeFile, const std::string& afterFile);

    const std::vector<SummaryCategory>& Categories() const { return categories_; }
    size_t ItemCount() const;

private:
    SummaryItem& ItemAt(size_t category, const std::string& path, std::string_view name,
                        bool& created);
    // Takes out the items of a file category that `path` lies below: they were folders.
    void DropFolders(size_t category, std::string_view path);
    void AddFile(size_t category, std::string_view tail, const core::ChangeRecord& record,
                 size_t index);
    void AddValue(size_t category, const LocationPattern& source, const core::ChangeRecord& record,
                  size_t index);
    void AddNestedKey(size_t category, const LocationPattern& source, size_t patternNames,
                      const std::vector<std::string_view>& key, const core::ChangeRecord& record,
                      size_t index);
    void AddKey(size_t category, const LocationPattern& source, size_t itemNames,
                const std::vector<std::string_view>& key, const core::ChangeRecord& record,
                size_t index);

    std::vector<SummaryCategory> categories_;
    std::shared_ptr<struct ItemIndex> index_;
};

}  // namespace tracking
