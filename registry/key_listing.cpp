#include "registry/key_listing.h"

#include "core/text.h"
#include "registry/ignore_list.h"
#include "registry/key_contents.h"
#include "registry/snapshot_format.h"
#include "registry/snapshot_order.h"
#include "registry/value_data.h"

#include <string_view>
#include <utility>

namespace registry {
namespace {

// The value just read, when its data line will not give it back exactly.
std::optional<FullValue> FullDataOf(const ValueReader& reader) {
    const std::string_view data = reader.Data();
    if (SnapshotHoldsExactly(reader.Type(), data)) return std::nullopt;
    return FullValue{reader.Type(), std::string(data)};
}

bool IsStringType(uint32_t type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Whether the value's two snapshot lines give it back exactly; `lost` when
// its string data did not survive the 8-bit form.
char KindOf(const ValueReader& reader, bool lost) {
    if (reader.Name().find_first_of("\r\n") != std::string::npos) return kBlankedNameKind;
    if (lost || reader.DataFailed() || !SnapshotHoldsExactly(reader.Type(), reader.Data()))
        return kInexactValueKind;
    return kValueNameKind;
}

// Sets `linkValueSeen` when the key holds a SymbolicLinkValue of type REG_LINK.
void ReadValues(HKEY key, const KeyCounts& counts, const KeyJob& job, ValueReader& reader,
                bool keepFullData, KeyListing& listing, bool& linkValueSeen) {
    const char dataDepth = static_cast<char>(job.depth + 1);
    for (DWORD index = 0; !counts.known || index < counts.values; ++index) {
        ListStep step = reader.Read(key, index);
        if (step == ListStep::End) break;
        if (step == ListStep::Skipped) {
            if (!counts.known) break;
            continue;
        }
        const std::string& name = reader.Name();
        if (reader.Type() == REG_LINK && core::AsciiUpper(name) == "SYMBOLICLINKVALUE") {
            linkValueSeen = true;
        }
        RecordedValue value;
        try {
            value.name = SnapshotValueName(name);
            value.dataLine =
                reader.DataFailed()
                    ? std::string{dataDepth, TypeCharacter(reader.Type(), false)}
                    : ValueDataText(reader.Type(), reader.Data(), dataDepth);
        } catch (...) {
            const std::string_view keyPath = std::string_view(job.fullPath).substr(job.rootLength);
            listing.dataError.assign(keyPath.empty() ? keyPath : keyPath.substr(1))
                .append(" (")
                .append(name)
                .append(")");
            throw;
        }
        // String data that the 8-bit form does not hold exactly is known
        // nowhere, not even to the side file: a .reg file names it as a gap.
        const bool lost =
            IsStringType(reader.Type()) && !reader.DataFailed() && !reader.StringRoundTrips(key);
        value.kind = KindOf(reader, lost);
        if (keepFullData && !reader.DataFailed() && !lost) value.full = FullDataOf(reader);
        listing.values.push_back(std::move(value));
    }
    SortUnique(listing.values, CompareValueNames,
               [](const RecordedValue& v) -> std::string_view { return v.name; });
}

void ReadSubkeys(HKEY key, const KeyCounts& counts, std::vector<Subkey>& subkeys) {
    if (counts.known) subkeys.reserve(counts.subkeys);
    std::string name;
    for (DWORD index = 0; !counts.known || index < counts.subkeys; ++index) {
        ListStep step = ReadSubkeyName(key, index, name);
        if (step == ListStep::End) break;
        if (step == ListStep::Skipped) {
            if (!counts.known) break;
            continue;
        }
        if (name.empty()) continue;
        subkeys.push_back({name, OneLineName(name)});
    }
    SortUnique(subkeys, CompareKeyNames,
               [](const Subkey& s) -> std::string_view { return s.written; });
}

}  // namespace

void KeyListing::Clear() {
    opened = false;
    values.clear();
    subkeys.clear();
    failure = nullptr;
    dataError.clear();
}

KeyReader::KeyReader(const std::vector<std::string>& ignoreList, bool keepFullData)
    : ignoreList_(ignoreList), keepFullData_(keepFullData) {}

KeyReader::~KeyReader() = default;

void KeyReader::Read(KeyJob& job, KeyListing& listing, std::vector<KeyJob>& children) {
    if (IsOwnSettingsKey(job.fullPath) || IsIgnoredKey(job.fullPath, ignoreList_)) return;

    // Read rights only: a tool that only looks asks for nothing more, and a
    // user who is not elevated gets read access to far more of the registry.
    // Each key is opened by its own name from its parent's handle: the 8-bit
    // calls refuse a path of more than 260 characters, so a key below a long
    // path opened from the root would be lost with its whole branch.
    // A symbolic link (HKLM\SYSTEM\CurrentControlSet on Windows) is opened as
    // itself, not as its target: its target is recorded where it really lies,
    // and a change there is reported once, at its real path.
    core::RegKey opened;
    HKEY key = job.parent;
    if (!job.name.empty()) {
        if (::RegOpenKeyExA(job.parent, job.name.c_str(), REG_OPTION_OPEN_LINK, KEY_READ,
                            opened.Receive()) != ERROR_SUCCESS) {
            return;
        }
        key = opened.Get();
        job.parentOwner.reset();
    }
    listing.opened = true;
    // A level the depth characters cannot mark is recorded by its key line only.
    if (LevelOf(job.depth) + 1 > kDeepestLevel) return;

    std::unique_ptr<ValueReader> reader;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!spareReaders_.empty()) {
            reader = std::move(spareReaders_.back());
            spareReaders_.pop_back();
        }
    }
    try {
        if (!reader) reader = std::make_unique<ValueReader>();
        KeyCounts counts = QueryCounts(key);
        bool linkValueSeen = false;
        ReadValues(key, counts, job, *reader, keepFullData_, listing, linkValueSeen);
        ReadSubkeys(key, counts, listing.subkeys);
        // A link key holds only its SymbolicLinkValue: its key line is all it gets.
        if (linkValueSeen && listing.values.size() == 1 && listing.subkeys.empty()) {
            listing.values.clear();
        }
    } catch (...) {
        listing.failure = std::current_exception();
    }
    if (reader) {
        std::lock_guard<std::mutex> lock(mutex_);
        spareReaders_.push_back(std::move(reader));
    }
    if (listing.failure || listing.subkeys.empty()) return;

    // The key stays open until each of its subkeys has been opened from it.
    std::shared_ptr<core::RegKey> owner =
        opened ? std::make_shared<core::RegKey>(std::move(opened)) : nullptr;
    const char next = static_cast<char>(job.depth + 1);
    children.reserve(listing.subkeys.size());
    for (const Subkey& subkey : listing.subkeys) {
        KeyJob& child = children.emplace_back();
        child.parentOwner = owner;
        child.parent = key;
        child.name = subkey.name;
        child.fullPath.reserve(job.fullPath.size() + 1 + subkey.name.size());
        child.fullPath.append(job.fullPath).append(1, '\\').append(subkey.name);
        child.rootLength = job.rootLength;
        child.depth = next;
    }
}

}  // namespace registry
