// A .reg file as one of the outputs a run's report feeds.

#include "tracking/replay/reg_file_writer.h"
#include "tracking/reports/report_outputs.h"

namespace tracking {
namespace {

class RegFileOutput : public ReportOutput {
public:
    RegFileOutput(std::string path, RegFileKind kind, std::string fullDataPath)
        : path_(std::move(path)), kind_(kind), fullDataPath_(std::move(fullDataPath)) {}

    void Begin(const RunDescription&, const ReportTime&) override {}

    // The installer's registry changes alone: the set-aside block is the report's.
    void Block(const ReportBlock& block, size_t) override {
        if (block.kind != BlockKind::Registry || block.setAside) return;
        WriteRegFile(path_, kind_, block.records, fullDataPath_, block.leftOut);
        written_ = true;
    }

    // An incomplete run gets no file: a partial undo is worse than none.
    void End(const InstallSummary&, bool incomplete) override {
        if (!written_ && !incomplete) WriteEmptyRegFile(path_);
    }

private:
    std::string path_;
    RegFileKind kind_;
    std::string fullDataPath_;
    bool written_ = false;
};

}  // namespace

std::unique_ptr<ReportOutput> MakeRegFileOutput(const std::string& path, RegFileKind kind,
                                                const std::string& fullDataPath) {
    return std::make_unique<RegFileOutput>(path, kind, fullDataPath);
}

}  // namespace tracking
