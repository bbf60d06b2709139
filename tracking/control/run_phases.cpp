#include "tracking/control/run_phases.h"

#include "core/abort.h"
#include "core/io_error.h"
#include "tracking/pictures/block_comparisons.h"
#include "tracking/pictures/pictures.h"
#include "tracking/control/quiet_look.h"
#include "tracking/reports/report_destination.h"
#include "tracking/reports/report_writer.h"

namespace tracking {
namespace {

bool Aborted() {
    return core::AbortFlag() == -1;
}

}  // namespace

PhaseEnd RunBeforePhase(RunDescription& run, const WorkFileSet& files) {
    if (!RecordPictures(run, files, kBefore)) return PhaseEnd::Aborted;
    ::GetSystemTimeAsFileTime(&run.startTime);
    if (run.quietLookSeconds == 0) return PhaseEnd::Completed;
    return RunQuietLook(run, files);
}

PhaseEnd RunAfterPhase(const RunDescription& run, const WorkFileSet& files) {
    // The capture folder was checked before the run; a file put there since
    // (by the installer or anyone) would end up beside the copies. Found now,
    // before the after-pictures, the run can go on with another folder.
    if (!run.captureFolder.empty()) {
        if (std::string why = ProbeCaptureFolder(run.captureFolder); !why.empty())
            throw core::IoError(ERROR_DIR_NOT_EMPTY, run.captureFolder, "the capture folder " + why);
    }
    if (!RecordPictures(run, files, kAfter)) return PhaseEnd::Aborted;

    core::ChangeRecords diskRecords;
    CompareDisk(run, files, diskRecords);
    if (Aborted()) return PhaseEnd::Aborted;

    WriteReport(run, files, diskRecords);
    return PhaseEnd::Completed;
}

}  // namespace tracking
