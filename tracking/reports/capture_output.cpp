// The capture as one of the outputs a run's report feeds.

#include "tracking/replay/file_capture.h"
#include "tracking/reports/report_outputs.h"

namespace tracking {
namespace {

class CaptureOutput : public ReportOutput {
public:
    explicit CaptureOutput(std::string folder) : folder_(std::move(folder)) {}

    void Begin(const RunDescription& run, const ReportTime&) override { roots_ = run.watchList; }

    // The installer's files alone: the set-aside block is the report's.
    void Block(const ReportBlock& block, size_t) override {
        if (block.kind != BlockKind::Disk || block.setAside) return;
        CaptureFiles(folder_, roots_, block.records, block.leftOut);
    }

    void End(const InstallSummary&, bool) override {}

private:
    std::string folder_;
    core::WatchList roots_;
};

}  // namespace

std::unique_ptr<ReportOutput> MakeCaptureOutput(const std::string& folder) {
    return std::make_unique<CaptureOutput>(folder);
}

}  // namespace tracking
