#pragma once
// What the install registered: Apps & features entries, services, autostart
// entries and the like, found among a run's change records by one table of
// location patterns (summary_patterns.cpp).

#include "core/change_record.h"
#include "tracking/report_block.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tracking {

struct SummaryField {
    std::string name;
    std::string value;
};

struct SummaryItem {
    std::string name;  // the key's or value's name, or the file's
    std::string path;  // the full path of the key, value or file
    core::Change change =
        core::Change::Changed;  // of the item's own record; Changed for fields only
    std::vector<SummaryField> fields;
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

    const std::vector<SummaryCategory>& Categories() const { return categories_; }
    size_t ItemCount() const;

private:
    SummaryItem& ItemAt(size_t category, const std::string& path, std::string_view name,
                        bool& created);

    std::vector<SummaryCategory> categories_;
    std::shared_ptr<struct ItemIndex> index_;
};

}  // namespace tracking
