/*
 * Runs the file-tracking routines from the command line: each command checks its arguments, calls
 * the engine and turns an abort into exit code 3. The two reporting commands collect their
 * findings in result lists, take system files out and send the disk block to standard output;
 * record-dirs only records.
 */
#include "cli/file_commands.h"

#include "core/abort.h"
#include "core/text_file.h"
#include "files/directory_comparer.h"
#include "files/directory_recorder.h"
#include "files/disk_report.h"
#include "files/file_time_scan.h"

#include <windows.h>

#include <charconv>
#include <cstdint>

namespace cli {
namespace {

// `first` is the index where the roots begin; everything from there on is a root, and at least one
// is required.
core::WatchList RootsFrom(const Args& args, size_t first) {
    if (args.size() <= first) throw UsageError("no ROOT given");
    return core::WatchList(args.begin() + first, args.end());
}

FILETIME ParseFileTime(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars accepts no sign or leading blank and reports overflow past 64 bits; the check on
    // `stop` refuses trailing text such as "12x".
    if (text.empty() || error != std::errc() || stop != end) {
        throw UsageError("START must be a FILETIME in decimal, not '" + text + "'");
    }
    // Splits the value into low and high halves: 4294967297 (2^32 + 1) gives low 1, high 1.
    return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

int PrintDiskBlock(int trackMode, const core::ResultList& list1, const core::ResultList& list2,
                   const core::ResultList& list3) {
    core::TextWriter out = core::TextWriter::StandardOutput();
    files::WriteDiskBlock(out, trackMode, list1, list2, list3);
    out.Close();
    return kExitOk;
}

}  // namespace

int RecordDirsCommand(const Args& args) {
    if (args.empty()) throw UsageError("no SNAPSHOT given");
    // The roots are checked before RecordDirectories starts, so a missing ROOT records nothing.
    files::RecordDirectories(args[0], RootsFrom(args, 1), nullptr);
    return core::AbortFlag() == -1 ? kExitAborted : kExitOk;
}

int CompareDirsCommand(const Args& args) {
    if (args.size() != 2) throw UsageError("expects BEFORE and AFTER");
    core::ResultList added, deleted, changed;
    files::CompareDirectories(args[0], args[1], added, deleted, changed, nullptr);
    // Tested before printing, so an aborted comparison never passes for a complete report.
    if (core::AbortFlag() == -1) return kExitAborted;
    files::RemoveSystemFiles(changed);
    files::RemoveSystemFiles(added);
    return PrintDiskBlock(files::kDiskContentsMode, added, deleted, changed);
}

int ScanTimesCommand(const Args& args) {
    if (args.empty()) throw UsageError("no START given");
    const FILETIME start = ParseFileTime(args[0]);
    core::ResultList found;
    files::ScanFileTimes(found, start, RootsFrom(args, 1), nullptr);
    if (core::AbortFlag() == -1) return kExitAborted;
    files::RemoveSystemFiles(found);
    // A time scan has one list of findings; the other two stay empty.
    return PrintDiskBlock(files::kFileTimeMode, found, {}, {});
}

}  // namespace cli
