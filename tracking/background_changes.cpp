/*
 * Separates background changes from the installer's. Changes seen in a quiet look are kept as
 * identity strings, which can be saved to a text file and loaded again. A record is set aside when
 * its identity is among them or when the run's list names it without being overruled.
 */
#include "tracking/background_changes.h"

#include "core/io_error.h"
#include "core/text.h"
#include "core/text_file.h"
#include "core/work_files.h"

#include <algorithm>

namespace tracking {
namespace {

// SYSTEM.INI's DEVICE= lines share one key name: each line is its own entry.
bool IsDeviceLine(const core::ChangeRecord& record, const std::string& upperPath) {
    return record.kind == core::EntryKind::IniKey && upperPath == "[386ENH]DEVICE";
}

}  // namespace

std::string ShippedBackgroundListPath() {
    return core::ProgramDir() + std::string(kShippedBackgroundList);
}

void ChooseBackground(RunDescription& run, unsigned long quietLookSeconds,
                      const std::string& listName) {
    run.quietLookSeconds = quietLookSeconds;
    run.backgroundListName = listName;
    // Dropped before loading, so a failed load leaves no earlier list in the run.
    run.backgroundList.reset();
    if (listName.empty()) return;
    try {
        run.backgroundList = std::make_shared<BackgroundList>(BackgroundList::Load(listName));
    } catch (const core::IoError& e) {
        // Only read failures are reworded here; a bad line's BackgroundListError passes through,
        // so callers meet one type for both.
        throw BackgroundListError("the list of background locations " + listName +
                                  " cannot be read: " + e.what());
    }
}

// The data is left out, so a value that changes again with other data keeps its identity; only
// DEVICE lines include theirs.
std::string EntryIdentity(const core::ChangeRecord& record) {
    std::string identity(core::EntryKindName(record.kind));
    identity += '\t';
    const std::string path = core::UpperCase(record.path);
    if (record.kind == core::EntryKind::IniSection || record.kind == core::EntryKind::IniKey) {
        identity += core::UpperCase(record.root) + '\t';
    }
    if (record.kind == core::EntryKind::RegistryValue && path.size() > record.name.size()) {
        // The tab marks where the key ends: key "A" with value "B\C" and key "A\B" with value "C"
        // share a path but not an identity.
        identity += path.substr(0, path.size() - record.name.size() - 1) + '\t' +
                    core::UpperCase(record.name);
        return identity;
    }
    identity += path;
    if (IsDeviceLine(record, path)) {
        identity += '=' + core::UpperCase(record.change == core::Change::Deleted ? record.oldData
                                                                                 : record.newData);
    }
    return identity;
}

void QuietLookChanges::Add(const core::ChangeRecords& records) {
    for (const core::ChangeRecord& record : records) identities_.insert(EntryIdentity(record));
}

bool QuietLookChanges::Contains(const core::ChangeRecord& record) const {
    return !identities_.empty() && identities_.count(EntryIdentity(record)) != 0;
}

void QuietLookChanges::Save(const std::string& path) const {
    // Sorted, so the file reads the same for the same changes.
    std::vector<std::string> sorted(identities_.begin(), identities_.end());
    std::sort(sorted.begin(), sorted.end());
    core::TextWriter out(path);
    for (const std::string& identity : sorted) out.WriteLine(identity);
    out.Close();
}

QuietLookChanges QuietLookChanges::Load(const std::string& path) {
    QuietLookChanges changes;
    core::TextReader in(path);
    std::string line;
    while (in.ReadLine(line)) {
        if (!line.empty()) changes.identities_.insert(line);
    }
    return changes;
}

std::string BackgroundRules::ReasonFor(const core::ChangeRecord& record,
                                       OverruledLines& overruled) const {
    // The quiet look is asked first, so its reason holds even where the list's entry would be
    // overruled, and nothing is counted as overruled then.
    if (quietLook && quietLook->Contains(record)) return std::string(kQuietLookReason);
    if (!list) return {};
    const BackgroundList::Match match = list->MatchFor(record);
    if (match.entry == nullptr) return {};
    if (match.overruled) {
        // Counts are gathered by list line. The empty reason returned below makes SetAside keep
        // the record.
        OverruledLine& line = overruled[match.entry->line];
        line.written = match.entry->written;
        ++line.kept;
        return {};
    }
    return match.entry->reason;
}

void BackgroundRules::SetAside(core::ChangeRecords& records, core::ChangeRecords& setAside,
                               OverruledLines& overruled) const {
    if (!Active()) return;
    // `kept` marks the next place to fill, so both lists keep their order: with A, B, C and B set
    // aside, C moves into B's place and the tail is erased.
    auto kept = records.begin();
    for (auto it = records.begin(); it != records.end(); ++it) {
        std::string reason = ReasonFor(*it, overruled);
        if (reason.empty()) {
            if (kept != it) *kept = std::move(*it);
            ++kept;
        } else {
            it->reason = std::move(reason);
            setAside.push_back(std::move(*it));
        }
    }
    records.erase(kept, records.end());
}

}  // namespace tracking
