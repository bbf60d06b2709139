/*
 * Expands a run's output names into one flat list of full paths, temporaries included, and checks
 * that list for clashes. RunOutputList builds the list, FindOutputClash searches it, and
 * OutputNamedBy builds it again from a run's description to trace a path back to its output. Names
 * are compared first, and the file system is asked only when they differ. The checks only look and
 * leave the disk unchanged, so their answer holds for the moment of the call.
 */
#include "tracking/reports/output_clash.h"

#include "tracking/reports/output_staging.h"

#include "core/file_exists.h"
#include "core/full_path.h"
#include "core/handles.h"
#include "core/long_path.h"
#include "core/text.h"
#include "tracking/reports/report_outputs.h"
#include "tracking/model/run_description.h"

#include <windows.h>

namespace tracking {
namespace {

// The index is unique only within its volume, so two files are the same only when all three
// numbers agree.
struct FileIdentity {
    DWORD volume = 0, high = 0, low = 0;
};

// The volume and file index of an existing file or folder; nothing when it
// cannot be opened.
std::optional<FileIdentity> IdentityOf(const std::string& path) {
    // Asks for no read or write access and shares everything, so a file in use elsewhere can still
    // be identified. CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS.
    core::FileHandle file(::CreateFileW(core::LongPath(path).c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.Valid() || !::GetFileInformationByHandle(file.Get(), &info)) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// Stops at three characters so that a drive root such as "C:\" keeps its backslash; "C:" alone
// would mean the current folder of that drive.
std::string Trimmed(std::string path) {
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

// The ordinal comparison also matches the case of letters outside ASCII, which the cheaper first
// test leaves apart.
bool SameName(const std::string& a, const std::string& b) {
    return core::AsciiEqualNoCase(a, b) ||
           ::CompareStringOrdinal(core::Wide(a).c_str(), -1, core::Wide(b).c_str(), -1, TRUE) ==
               CSTR_EQUAL;
}

// With either file absent there is no identity to compare, so differing names then count as
// different files.
bool SameFile(const std::string& a, const std::string& b) {
    if (SameName(a, b)) return true;
    const std::optional<FileIdentity> first = IdentityOf(a);
    if (!first) return false;
    const std::optional<FileIdentity> second = IdentityOf(b);
    return second && first->volume == second->volume && first->high == second->high &&
           first->low == second->low;
}

// The folder itself counts as inside. The prefix ends in a backslash so that "C:\cap2\x" is not
// taken to lie in "C:\cap". `folder` must not be empty, because its last character is read.
bool Inside(const std::string& inner, const std::string& folder) {
    if (SameFile(inner, folder)) return true;
    const std::string prefix = folder.back() == '\\' ? folder : folder + "\\";
    return inner.size() > prefix.size() && SameName(inner.substr(0, prefix.size()), prefix);
}

}  // namespace

std::vector<RunOutput> RunOutputList(const std::string& report, const std::string& json,
                                     const std::string& html, const std::string& redoReg,
                                     const std::string& undoReg, const std::string& capture) {
    std::vector<RunOutput> outputs;
    auto add = [&](OutputKind kind, const std::string& path, bool temporary = false) {
        if (!path.empty())
            outputs.push_back({kind, Trimmed(core::FullPathName(path)), temporary});
    };
    auto staged = [&](OutputKind kind, const std::string& path) {
        add(kind, path);
        // An empty path is passed on as it is: StagingName then returns an empty name, which `add`
        // leaves out.
        add(kind, StagingName(path.empty() ? path : core::FullPathName(path)), true);
    };
    staged(OutputKind::Report, report);
    staged(OutputKind::Json, json);
    add(OutputKind::Json, JsonPartName(json), true);
    staged(OutputKind::Html, html);
    add(OutputKind::HtmlPart, HtmlPartName(html));
    staged(OutputKind::RedoReg, redoReg);
    staged(OutputKind::UndoReg, undoReg);
    staged(OutputKind::Capture, capture);
    return outputs;
}

std::optional<OutputKind> OutputNamedBy(const RunDescription& run, const std::string& path) {
    for (const RunOutput& output : RunOutputList(run.reportName, run.jsonName, run.htmlName,
                                                 run.redoRegName, run.undoRegName,
                                                 run.captureFolder)) {
        // `path` is compared as given with the list's full names. The capture's temporary folder
        // has the Capture kind too, so a file in "C:\cap.new" is traced to the capture "C:\cap".
        if (output.kind == OutputKind::Capture ? Inside(path, output.path)
                                               : SameName(path, output.path))
            return output.kind;
    }
    return std::nullopt;
}

std::optional<OutputClash> FindOutputClash(const std::vector<RunOutput>& outputs) {
    using Why = OutputClash::Why;
    for (size_t i = 0; i < outputs.size(); ++i) {
        // Takes each pair once, and `first` in the result is the output that comes later in the
        // list.
        for (size_t j = 0; j < i; ++j) {
            if (SameFile(outputs[i].path, outputs[j].path))
                return OutputClash{Why::SameFile, outputs[i], outputs[j]};
        }
    }
    for (const RunOutput& capture : outputs) {
        if (capture.kind != OutputKind::Capture) continue;
        for (const RunOutput& output : outputs) {
            if (output.kind != OutputKind::Capture && Inside(output.path, capture.path))
                return OutputClash{Why::InsideCapture, output, capture};
        }
    }
    // A temporary is the run's own: one of the user's by that name would be
    // overwritten and then deleted or moved.
    for (const RunOutput& output : outputs) {
        // RunOutputList does not mark the HTML part file as temporary, so its kind is tested as
        // well.
        if ((output.kind == OutputKind::HtmlPart || output.temporary) &&
            (core::IsExistingFile(output.path) || core::IsExistingFolder(output.path)))
            return OutputClash{Why::TemporaryExists, output, output};
    }
    return std::nullopt;
}

}  // namespace tracking
