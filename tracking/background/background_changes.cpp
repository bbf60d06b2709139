/*
 * Decides which changes count as background and keeps the quiet look's changes in a work file.
 * Records are compared by the text EntryIdentity builds, so an entry is found again even when its
 * data differs, device lines apart. QuietLookChanges holds those identities for lookup and the
 * full records by block; Load works the identities out again from the records Save wrote.
 * BackgroundRules asks the quiet look first and the list second, and SetAside moves what either of
 * them names out of a block.
 */
#include "tracking/background/background_changes.h"

#include "core/corrupt_snapshot.h"
#include "core/io_error.h"
#include "core/text.h"
#include "core/text_file.h"
#include "core/work_files.h"

#include <algorithm>

namespace tracking {
namespace {

// SYSTEM.INI's DEVICE= lines share one key name: each line is its own entry.
bool IsDeviceLine(const core::ChangeRecord& record, const std::string& upperPath) {
    // `upperPath` must already be in upper case: a mixed-case path would compare unequal and lose
    // the line's own identity.
    return record.kind == core::EntryKind::IniKey && upperPath == "[386ENH]DEVICE";
}

// The quiet-look work file: this line, then one record a line, its fields
// apart by tabs, each text with '%', tab, CR, LF and NUL as "%" and two hex
// digits.
constexpr std::string_view kQuietLookFileHeader = "SENTRIX QUIET LOOK 2";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Escaping '%' itself keeps the text reversible: a value that already reads "%09" is written as
// "%2509" and comes back as "%09", not as a tab.
std::string Escaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '%' || c == '\t' || c == '\r' || c == '\n' || c == '\0') {
            const auto byte = static_cast<unsigned char>(c);
            escaped += '%';
            escaped += kHexDigits[byte >> 4];
            escaped += kHexDigits[byte & 15];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Takes upper-case digits alone, as kHexDigits writes them. Other characters, 'a' to 'f' included,
// give -1, which Unescaped treats as damage.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Unescaped(std::string_view text, std::string& plain) {
    plain.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            plain += text[i];
            continue;
        }
        // Both digits must be there: in "a%4" the '%' is at 1, 1 + 2 reaches the size 3, and the
        // text is refused before anything past its end is read.
        if (i + 2 >= text.size()) return false;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return false;
        plain += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// The order of the fields is the file format: ParseRecordLine reads them by index, from the block
// at 0 to hasValue at 10, so a field added or moved here must change there too. `reason` is not
// written, since SetAside gives it later.
std::string RecordLine(const std::string& block, const core::ChangeRecord& record) {
    std::string line = Escaped(block);
    for (const std::string& field :
         {std::to_string(static_cast<int>(record.kind)),
          std::to_string(static_cast<int>(record.change)), record.path, record.root, record.name,
          record.oldData, record.newData, std::to_string(record.oldType),
          std::to_string(record.newType), std::string(record.hasValue ? "1" : "0")}) {
        // Escaped text holds no tab, so the separators are the line's only tabs and it splits back
        // into eleven fields.
        line += '\t' + Escaped(field);
    }
    return line;
}

// Splits first, checks next and moves the texts last. On false `record` may be half filled, so the
// caller must drop it, as Load does by raising.
bool ParseRecordLine(std::string_view line, std::string& block, core::ChangeRecord& record) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        std::string& field = fields.emplace_back();
        // For the last field `tab` is npos; the huge count from `tab - start` is then cut by
        // substr to the rest of the line.
        if (!Unescaped(line.substr(start, tab - start), field)) return false;
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (fields.size() != 11) return false;
    // stoi and stoul throw for a text without a number or one out of range; either way the line
    // counts as damaged.
    try {
        const int kind = std::stoi(fields[1]);
        const int change = std::stoi(fields[2]);
        // Checked before the casts. RegistryValue and AddedOrChanged must stay the highest of
        // their enums, or records with a newer value would be refused on loading.
        if (kind < 0 || kind > static_cast<int>(core::EntryKind::RegistryValue) || change < 0 ||
            change > static_cast<int>(core::Change::AddedOrChanged))
            return false;
        record.kind = static_cast<core::EntryKind>(kind);
        record.change = static_cast<core::Change>(change);
        record.oldType = static_cast<uint32_t>(std::stoul(fields[8]));
        record.newType = static_cast<uint32_t>(std::stoul(fields[9]));
    } catch (const std::exception&) {
        return false;
    }
    block = std::move(fields[0]);
    record.path = std::move(fields[3]);
    record.root = std::move(fields[4]);
    record.name = std::move(fields[5]);
    record.oldData = std::move(fields[6]);
    record.newData = std::move(fields[7]);
    record.hasValue = fields[10] == "1";
    return true;
}

}  // namespace

// Work files of identities alone hold this very text, so a change to its form would stop their
// entries from matching.
std::string EntryIdentity(const core::ChangeRecord& record) {
    std::string identity(core::EntryKindName(record.kind));
    identity += '\t';
    const std::string path = core::UpperCase(record.path);
    if (record.kind == core::EntryKind::IniSection || record.kind == core::EntryKind::IniKey) {
        identity += core::UpperCase(record.root) + '\t';
    }
    if (record.kind == core::EntryKind::RegistryValue && path.size() > record.name.size()) {
        // The cut relies on the path ending in a backslash and the name. Path "HKEY_USERS\X\a\b"
        // with name "a\b" gives key "HKEY_USERS\X" and name "A\B"; with name "b" it gives
        // "HKEY_USERS\X\A" and "B", a different entry.
        identity += path.substr(0, path.size() - record.name.size() - 1) + '\t' +
                    core::UpperCase(record.name);
        return identity;
    }
    identity += path;
    if (IsDeviceLine(record, path)) {
        // The text comes from the side that has it: oldData for a deleted line, newData otherwise.
        // Without it all DEVICE= lines of a file would be one entry.
        identity += '=' + core::UpperCase(record.change == core::Change::Deleted ? record.oldData
                                                                                 : record.newData);
    }
    return identity;
}

std::string QuietLookBlockName(BlockKind kind, const std::string& iniItem) {
    // The tab inside an INI block's name does not break the work file, as RecordLine escapes the
    // block like any other field.
    return kind == BlockKind::Ini ? "ini\t" + iniItem : std::string(BlockName(kind));
}

void QuietLookChanges::Add(const core::ChangeRecords& records, const std::string& block) {
    for (const core::ChangeRecord& record : records) identities_.insert(EntryIdentity(record));
    // Leaves before blocks_[block] would create an empty entry; RecordsOf answers the same for a
    // block that is not there.
    if (records.empty()) return;
    core::ChangeRecords& kept = blocks_[block];
    // Appended, not replaced: a second Add to a block keeps both sets of records, while
    // identities_ holds each identity once.
    kept.insert(kept.end(), records.begin(), records.end());
}

bool QuietLookChanges::Contains(const core::ChangeRecord& record) const {
    return !identities_.empty() && identities_.count(EntryIdentity(record)) != 0;
}

const core::ChangeRecords& QuietLookChanges::RecordsOf(const std::string& block) const {
    // Static because a reference is returned, which has to outlive this call.
    static const core::ChangeRecords kNone;
    const auto found = blocks_.find(block);
    return found == blocks_.end() ? kNone : found->second;
}

void QuietLookChanges::Save(const std::string& path) const {
    core::TextWriter out(path);
    out.WriteLine(std::string(kQuietLookFileHeader));
    for (const auto& [block, records] : blocks_) {
        for (const core::ChangeRecord& record : records) out.WriteLine(RecordLine(block, record));
    }
    out.Close();
}

QuietLookChanges QuietLookChanges::Load(const std::string& path) {
    QuietLookChanges changes;
    core::TextReader in(path);
    std::string line;
    if (!in.ReadLine(line)) return changes;
    if (line != kQuietLookFileHeader) {
        // An earlier version's file: one identity a line.
        do {
            if (!line.empty()) changes.identities_.insert(line);
        } while (in.ReadLine(line));
        return changes;
    }
    while (in.ReadLine(line)) {
        // RecordLine writes ten tabs even when all texts are empty, so an empty line cannot be a
        // record.
        if (line.empty()) continue;
        std::string block;
        core::ChangeRecord record;
        if (!ParseRecordLine(line, block, record))
            throw core::CorruptSnapshot("The record of the quiet look is corrupted", path);
        // The identity is taken before the record is moved into its block, which leaves its
        // strings unusable.
        changes.identities_.insert(EntryIdentity(record));
        changes.blocks_[block].push_back(std::move(record));
    }
    return changes;
}

std::string BackgroundRules::ReasonFor(const core::ChangeRecord& record,
                                       OverruledLines& overruled) const {
    // The quiet look goes before the list's overruling: an entry it holds is set aside even in a
    // protected place, and no list line is counted for it.
    if (quietLook && quietLook->Contains(record)) return std::string(kQuietLookReason);
    if (!list) return {};
    const BackgroundList::Match match = list->MatchFor(record);
    if (match.entry == nullptr) return {};
    if (match.overruled) {
        // The first record a line names here creates its entry with `kept` at 0; later ones raise
        // the same count.
        OverruledLine& line = overruled[match.entry->line];
        line.written = match.entry->written;
        ++line.kept;
        return {};
    }
    return match.entry->reason;
}

void BackgroundRules::SetAside(core::ChangeRecords& records, core::ChangeRecords& setAside,
                               OverruledLines& overruled, const std::string& block) const {
    if (!Active()) return;
    // Taken before the loop moves records away, and from all of them, set aside or not, so that an
    // entry already listed is not added a second time from the quiet look.
    std::unordered_set<std::string> compared;
    if (quietLook && !block.empty()) {
        for (const core::ChangeRecord& record : records) compared.insert(EntryIdentity(record));
    }
    // Compacts in place, `kept` being where the next staying record goes. Of A, B and C with B as
    // background, A stays, B moves out, C takes B's place and erase drops the tail.
    auto kept = records.begin();
    for (auto it = records.begin(); it != records.end(); ++it) {
        std::string reason = ReasonFor(*it, overruled);
        if (reason.empty()) {
            // Until a record has been taken out both iterators are equal, and the test avoids
            // moving a record onto itself.
            if (kept != it) *kept = std::move(*it);
            ++kept;
        } else {
            it->reason = std::move(reason);
            setAside.push_back(std::move(*it));
        }
    }
    records.erase(kept, records.end());
    if (!quietLook || block.empty()) return;
    for (const core::ChangeRecord& seen : quietLook->RecordsOf(block)) {
        if (compared.count(EntryIdentity(seen)) != 0) continue;
        setAside.push_back(seen);
        setAside.back().reason = std::string(kSeenInQuietLookReason);
    }
}

}  // namespace tracking
