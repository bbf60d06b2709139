#pragma once
// How the after-phase of a run ended and what follows from it, the same for
// both front ends, which only word it: which outputs are in place, which
// were left out, and whether the run's pictures stay for another try.

#include "core/io_error.h"
#include "tracking/reports/output_clash.h"
#include "tracking/control/run_phases.h"

#include <optional>
#include <vector>

namespace tracking {

struct AfterOutcome {
    enum class End {
        Written,       // every output is in place
        Incomplete,    // an abort cut the registry comparison short: the text,
                       // JSON and HTML reports are in place and say so; the
                       // .reg files and the capture were not written
        Aborted,       // stopped before the reports: nothing was written
        OutputFailed,  // an output could not be written: none is in place
    };
    End end = End::Written;
    std::vector<RunOutput> written;  // the outputs in place
    std::vector<RunOutput> leftOut;  // Incomplete: the outputs not written
    // OutputFailed: the failure, naming the output's file, and which output
    // that is (the option or box to change).
    std::optional<core::IoError> failure;
    OutputKind failedOutput = OutputKind::Report;

    // The pictures stay, and a stored run stays stored, so that the
    // after-phase can run again with other names.
    bool KeepsPictures() const { return end == End::OutputFailed; }
    // A stored run stays stored unless its report was written: an abort
    // leaves its before-pictures whole for another try (a front end that
    // asked the user to discard it does so on its own).
    bool KeepsStoredRun() const { return end == End::OutputFailed || end == End::Aborted; }
};

// Runs the after-phase (RunAfterPhase) and tells how it ended. A failure of
// one of the run's outputs ends it as OutputFailed; any other failure (a
// work file, a damaged picture) is raised as it was, with no output in place.
AfterOutcome FinishAfterPhase(const RunDescription& run, const WorkFileSet& files);

}  // namespace tracking
