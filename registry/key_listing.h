#pragma once
// One key read for the snapshot: opened from its parent's handle, its values
// with their data texts and its subkey names, each sorted as the snapshot
// holds them. Any thread may read keys, several at a time; the recorder
// writes what they read in its own order.

#include "core/handles.h"
#include "registry/full_data.h"

#include <windows.h>

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace registry {

class ValueReader;

struct RecordedValue {
    std::string name;      // as written (SnapshotValueName)
    std::string dataLine;  // the value-data line
    // The kind character of the value-name line: whether the two lines
    // give the value back exactly (registry/snapshot_format.h).
    char kind = '1';
    // When the full data is kept and the data line does not hold it exactly.
    std::optional<FullValue> full;
};

struct Subkey {
    std::string name;     // as the registry gives it, to open the key by
    std::string written;  // as the key line holds it
};

// What to read: a key by its name in an open parent key.
struct KeyJob {
    // Keeps the parent open until this key is opened from it; empty when the
    // parent is a root, which is never closed.
    std::shared_ptr<core::RegKey> parentOwner;
    HKEY parent = nullptr;
    std::string name;       // empty for a root: the root itself is read
    std::string fullPath;   // the root's name and the key path, as the ignore list holds it
    size_t rootLength = 0;  // where the key path (from its first backslash) begins
    char depth = 0;         // the depth character of the key's values and subkeys
};

// What the recorder writes below the key's line.
struct KeyListing {
    // False for a key left out (ignored) or that could not be opened: its
    // key line is all it gets.
    bool opened = false;
    std::vector<RecordedValue> values;
    std::vector<Subkey> subkeys;
    // Reading failed: nothing of the key is written, the failure goes on.
    std::exception_ptr failure;
    std::string dataError;  // with a failure on a value's data: the error line's text

    void Clear();
};

class KeyReader {
public:
    // `ignoreList` (upper-case full key paths) is borrowed. With
    // `keepFullData`, each value whose data line will not give it back
    // exactly carries its full data.
    explicit KeyReader(const std::vector<std::string>& ignoreList, bool keepFullData = false);
    ~KeyReader();
    KeyReader(const KeyReader&) = delete;
    KeyReader& operator=(const KeyReader&) = delete;

    // Reads the key of `job` into the empty `listing`, and appends a job for
    // each of its subkeys, in the listing's order.
    void Read(KeyJob& job, KeyListing& listing, std::vector<KeyJob>& children);

private:
    void ReadContents(HKEY key, const KeyJob& job, ValueReader& values, KeyListing& listing);

    const std::vector<std::string>& ignoreList_;
    const bool keepFullData_;
    // A value reader's buffers are large: one per thread that reads at a time.
    std::mutex mutex_;
    std::vector<std::unique_ptr<ValueReader>> spareReaders_;
};

}  // namespace registry
