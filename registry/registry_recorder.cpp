/*
 * Walks two registry roots depth first and writes what it meets as one text file. KeysAhead reads
 * keys through a KeyReader, while a Recorder takes each listing in file order, so the lines do not
 * depend on when a key was read. RecordKey and WriteContents call each other down the tree, with
 * one depth character more at each step. A read failure travels inside the listing and is thrown
 * at that key's turn; RecordRegistry then closes the file, shows a message box and raises it
 * again.
 */
#include "registry/registry_recorder.h"

#include "core/abort.h"
#include "core/full_path.h"
#include "core/handles.h"
#include "core/message_box.h"
#include "core/text_file.h"
#include "core/walk_ahead.h"
#include "registry/full_data.h"
#include "registry/key_listing.h"
#include "registry/snapshot_format.h"

#include <windows.h>

#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace registry {
namespace {

constexpr std::string_view kStatusCaption = "Recording Registry keys:";
constexpr std::string_view kKeysErrorLine = "ERROR GETTING KEYS/VALUES: ";
constexpr std::string_view kDataErrorLine = "ERROR GETTING DATA: ";
constexpr std::string_view kSupportContact = "Kestrelworks technical support";
constexpr size_t kLongestExtension = 4;
// Status lines for the root and the two levels below it.
constexpr int kDeepestStatusLevel = 3;

using KeysAhead = core::WalkAhead<KeyJob, KeyListing>;

// Writes the snapshot in its order; the keys it reaches are read by
// KeysAhead, on other threads when there are any.
class Recorder {
public:
    Recorder(core::TextWriter& out, FullDataWriter* fullData, KeysAhead& ahead,
             const core::StatusProc& status)
        : out_(out), fullData_(fullData), ahead_(ahead), status_(status) {}

    void RecordRoot(HKEY root, std::string_view rootName) {
        rootName_ = rootName;
        WriteEntry('0', kKeyKind, rootName_);
        KeyJob job;
        job.parent = root;
        job.fullPath = rootName_;
        // The length of the root's part of fullPath, 10 for HKEY_USERS.
        job.rootLength = rootName_.size();
        job.depth = DepthCharacter(1);
        KeysAhead::PlacePtr key = ahead_.Root(std::move(job));
        RecordKey(key, "", DepthCharacter(1));
        ahead_.Release(std::move(key));
    }

private:
    // The caller has already written the key's own line; `depth` belongs to the lines inside the
    // key, one level below it.
    void RecordKey(const KeysAhead::PlacePtr& key, const std::string& keyPath, char depth);
    void WriteContents(const KeysAhead::PlacePtr& key, const KeyListing& listing,
                       const std::string& keyPath, char depth);
    void WriteEntry(char depth, char kind, std::string_view text);
    void WriteErrorLine(std::string_view head, std::string_view text);

    core::TextWriter& out_;
    FullDataWriter* fullData_;  // null unless the full data is kept
    KeysAhead& ahead_;
    const core::StatusProc& status_;
    // Put before keyPath, which is empty or starts with a backslash, to form a full path.
    std::string rootName_;
    std::string line_;
};

void Recorder::WriteEntry(char depth, char kind, std::string_view text) {
    line_.clear();
    line_ += depth;
    line_ += kind;
    line_ += text;
    out_.WriteLine(line_);
}

// On the way out of a failure: the error line is written if the file still
// takes it, and the original failure goes on.
void Recorder::WriteErrorLine(std::string_view head, std::string_view text) {
    try {
        out_.WriteLine(std::string(head) + std::string(text));
    } catch (...) {
    }
}

// `keyPath` is empty for a root.
void Recorder::RecordKey(const KeysAhead::PlacePtr& key, const std::string& keyPath, char depth) {
    // An abort returns without an exception, so the callers unwind normally and RecordRegistry
    // still closes the file.
    if (core::AbortRequested()) return;
    try {
        const KeyListing& listing = ahead_.Take(key);
        // The key's own line stays in the file with nothing below it.
        if (!listing.opened) return;
        if (LevelOf(depth) <= kDeepestStatusLevel) {
            core::ReportStatus(status_, std::string(kStatusCaption), rootName_ + keyPath);
        }
        if (listing.failure) {
            if (!listing.dataError.empty()) WriteErrorLine(kDataErrorLine, listing.dataError);
            std::rethrow_exception(listing.failure);
        }
        WriteContents(key, listing, keyPath, depth);
    } catch (...) {
        // Each level on the way up adds its own line: a failure in \A\B writes one for \A\B, one
        // for \A and one with an empty path for the root.
        WriteErrorLine(kKeysErrorLine, keyPath);
        throw;
    }
}

// Values first, then each subkey followed by everything below it.
void Recorder::WriteContents(const KeysAhead::PlacePtr& key, const KeyListing& listing,
                             const std::string& keyPath, char depth) {
    for (const RecordedValue& value : listing.values) {
        WriteEntry(depth, value.kind, value.name);
        out_.WriteLine(value.dataLine);
        if (fullData_ && value.full) {
            fullData_->Add(rootName_ + keyPath + "\\" + value.name, value.full->type,
                           value.full->data);
        }
    }
    const char next = static_cast<char>(depth + 1);
    for (size_t i = 0; i < listing.subkeys.size(); ++i) {
        const Subkey& subkey = listing.subkeys[i];
        WriteEntry(depth, kKeyKind, subkey.written);
        // Index i pairs the subkey with its place, so the children must stand in the order of
        // listing.subkeys.
        KeysAhead::PlacePtr child = ahead_.Child(key, i);
        RecordKey(child, keyPath + "\\" + subkey.name, next);
        // RecordKey uses the child's listing by reference until the whole subtree is written, so
        // the release must come after it.
        ahead_.Release(std::move(child));
    }
}

}  // namespace

void RecordRegistry(const std::string& baseName, std::string_view extension,
                    const std::vector<std::string>& ignoreList, const core::StatusProc& status,
                    const std::string& fullDataPath, core::ListingAhead listingAhead) {
    // The dot counts among the four characters: ".snap" becomes ".sna".
    const std::string path = baseName + std::string(extension.substr(0, kLongestExtension));
    // Opened outside the try block, so a file that cannot be created raises without the message
    // box.
    core::TextWriter out(path);
    std::optional<FullDataWriter> fullData;
    if (!fullDataPath.empty()) fullData.emplace(fullDataPath);
    try {
        // The callback holds `reader` by reference; declared first, it is destroyed after `ahead`.
        KeyReader reader(ignoreList, fullData.has_value());
        KeysAhead ahead(
            [&reader](KeyJob& job, KeyListing& listing, std::vector<KeyJob>& children) {
                reader.Read(job, listing, children);
            },
            listingAhead);
        Recorder recorder(out, fullData ? &*fullData : nullptr, ahead, status);
        // The roots must be recorded in the order CompareRootNames gives them, or the comparer's
        // merge would go out of step.
        recorder.RecordRoot(HKEY_USERS, "HKEY_USERS");
        recorder.RecordRoot(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE");
        out.Close();
        if (fullData) fullData->Close();
    } catch (...) {
        // The file is closed before the box asks for it to be sent; a second failure here is
        // dropped so that the first one is raised.
        try {
            out.Close();
        } catch (...) {
        }
        core::ShowMessageBox("An error occurred. email " + core::FullPathName(path) + " to " +
                                 std::string(kSupportContact),
                             "Sentrix", MB_OK | MB_ICONERROR);
        throw;
    }
}

}  // namespace registry
