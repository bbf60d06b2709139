#pragma once
// The outputs of one run checked together: no two of them (the temporaries
// they are written through included) may be one file, none may lie inside
// the capture folder, and no temporary may be a file that is already there.
// Both front ends call it before anything is recorded and word what it finds.

#include <optional>
#include <string>
#include <vector>

namespace tracking {

enum class OutputKind { Report, Json, Html, HtmlPart, RedoReg, UndoReg, Capture };

struct RunOutput {
    OutputKind kind;
    std::string path;
    // A name the output of `kind` is written through before it is put in
    // place (tracking/reports/output_staging.h, the JSON report's part file); the
    // HTML report's part file has a kind of its own.
    bool temporary = false;
};

// The run's outputs in this order, each followed by its temporaries: report,
// JSON, HTML with its part file, redo and undo files, capture folder; those
// not asked for (empty) left out.
std::vector<RunOutput> RunOutputList(const std::string& report, const std::string& json,
                                     const std::string& html, const std::string& redoReg,
                                     const std::string& undoReg, const std::string& capture);

struct OutputClash {
    enum class Why {
        SameFile,         // `first` and `second` name one file
        InsideCapture,    // `first` would lie inside the capture folder `second`
        TemporaryExists,  // `first` is a temporary (or part file) that exists already
    };
    Why why;
    RunOutput first, second;
};

// The output of the run that `path` names (a file inside the capture folder
// counts as the capture), or nothing: which option or box to change when
// writing it fails.
struct RunDescription;
std::optional<OutputKind> OutputNamedBy(const RunDescription& run, const std::string& path);

// The first clash among the outputs, or nothing. Names are compared in full,
// case ignored, and by the file system's identity where both files exist
// (another spelling, a short name, a link).
std::optional<OutputClash> FindOutputClash(const std::vector<RunOutput>& outputs);

}  // namespace tracking
