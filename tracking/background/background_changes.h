#pragma once
// Background changes: entries that changed while nothing was installing (seen
// in a quiet look before the install) or that lie in a known background
// location. They are set aside from the report's main blocks, each with its
// reason, never dropped.

#include "core/change_record.h"
#include "tracking/background/background_list.h"
#include "tracking/records/report_block.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace tracking {

inline constexpr std::string_view kQuietLookReason = "also changed while nothing was installing";
// An entry that changed during the quiet look and not again: listed, though
// the install's comparison does not show it.
inline constexpr std::string_view kSeenInQuietLookReason =
    "seen during the quiet look, before the install";

// An entry's identity across pictures: what it is (file or folder, INI
// section, INI key or device line, registry key, registry value), where (the
// INI file) and its path, case ignored. A registry value's key path and name
// stay apart: a name may hold backslashes.
std::string EntryIdentity(const core::ChangeRecord& record);

// The name a block's changes are kept under in the quiet look: "disk",
// "registry", or "ini" and the INI file as listed.
std::string QuietLookBlockName(BlockKind kind, const std::string& iniItem = {});

// The entries that changed during the quiet look, by block, kept in a work
// file between the phases.
class QuietLookChanges {
public:
    // `block` as QuietLookBlockName gives it.
    void Add(const core::ChangeRecords& records, const std::string& block = {});
    bool Contains(const core::ChangeRecord& record) const;
    size_t Size() const { return identities_.size(); }
    // The block's records as the quiet look saw them; none for a work file of
    // an earlier version, which kept the identities alone.
    const core::ChangeRecords& RecordsOf(const std::string& block) const;

    // A first line that names the format, then one record a line. Raises IoError.
    void Save(const std::string& path) const;
    // Reads the file Save writes, or one of identities alone. Raises IoError.
    static QuietLookChanges Load(const std::string& path);

private:
    std::unordered_set<std::string> identities_;
    std::map<std::string, core::ChangeRecords> blocks_;
};

// A list line that named changes where installers do their real work, which
// stay in the report's blocks.
struct OverruledLine {
    std::string written;  // the line's kind and pattern
    size_t kept = 0;      // the changes it named there
};
using OverruledLines = std::map<size_t, OverruledLine>;  // by line number

// What one run sets aside.
struct BackgroundRules {
    std::shared_ptr<const QuietLookChanges> quietLook;  // none without a quiet look
    std::shared_ptr<const BackgroundList> list;         // none without a list

    bool Active() const { return quietLook || list; }

    // The reason a record is set aside, or empty when it stays in its block;
    // a list line overruled for it is counted in `overruled`.
    std::string ReasonFor(const core::ChangeRecord& record, OverruledLines& overruled) const;

    // Moves every record that is background from `records` to the end of
    // `setAside`, with its reason; the others keep their order. Then adds the
    // quiet look's records of `block` (QuietLookBlockName; empty: none) that
    // `records` did not hold, with kSeenInQuietLookReason.
    void SetAside(core::ChangeRecords& records, core::ChangeRecords& setAside,
                  OverruledLines& overruled, const std::string& block = {}) const;
};

}  // namespace tracking
