/*
 * Runs the after-phase and turns its result into an outcome: an abort or a failed output returns
 * early with both output lists empty, while a completed phase has its outputs split between
 * written and left out.
 */
#include "tracking/control/after_outcome.h"

#include "tracking/reports/report_writer.h"

namespace tracking {
namespace {

std::vector<RunOutput> Outputs(const RunDescription& run) {
    std::vector<RunOutput> outputs;
    for (const RunOutput& output : RunOutputList(run.reportName, run.jsonName, run.htmlName,
                                                 run.redoRegName, run.undoRegName,
                                                 run.captureFolder)) {
        // HTML parts get no entry of their own, matching the failure path, which reports a failed
        // part as Html.
        if (!output.temporary && output.kind != OutputKind::HtmlPart) outputs.push_back(output);
    }
    return outputs;
}

bool ActsOnChanges(OutputKind kind) {
    return kind == OutputKind::RedoReg || kind == OutputKind::UndoReg ||
           kind == OutputKind::Capture;
}

}  // namespace

AfterOutcome FinishAfterPhase(const RunDescription& run, const WorkFileSet& files) {
    AfterOutcome outcome;
    try {
        if (RunAfterPhase(run, files) == PhaseEnd::Aborted) {
            outcome.end = AfterOutcome::End::Aborted;
            return outcome;
        }
    } catch (const core::IoError& failure) {
        const std::optional<OutputKind> kind = OutputNamedBy(run, failure.Path());
        // The bare throw passes the original exception on unchanged.
        if (!kind) throw;
        outcome.end = AfterOutcome::End::OutputFailed;
        outcome.failure = failure;
        outcome.failedOutput = *kind == OutputKind::HtmlPart ? OutputKind::Html : *kind;
        return outcome;
    }
    const bool incomplete = RegistryComparisonStopped(run);
    if (incomplete) outcome.end = AfterOutcome::End::Incomplete;
    // After a stopped comparison RedoReg, UndoReg and Capture go to leftOut and other kinds to
    // written; otherwise leftOut stays empty.
    for (const RunOutput& output : Outputs(run)) {
        (incomplete && ActsOnChanges(output.kind) ? outcome.leftOut : outcome.written)
            .push_back(output);
    }
    return outcome;
}

}  // namespace tracking
