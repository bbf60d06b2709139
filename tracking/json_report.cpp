// The JSON report: one object, written as the run goes, with each change
// record on a line of its own; every string converted to UTF-8 from the
// process code page (core::ToUtf8) and escaped by nlohmann/json.

#include "core/text_file.h"
#include "core/utf8.h"
#include "registry/type_names.h"
#include "registry/value_data.h"
#include "tracking/report_json_fields.h"
#include "tracking/report_outputs.h"

#include <nlohmann/json.hpp>

namespace tracking {
namespace {

using nlohmann::json;

class JsonReport : public ReportOutput {
public:
    explicit JsonReport(const std::string& path) : out_(path) {}

    void Begin(const RunDescription& run, const ReportTime& time) override {
        out_.WriteLine("{\"schemaVersion\": 1,");
        out_.WriteLine("\"header\": " + HeaderJson(run, time).dump() + ",");
        out_.WriteLine("\"changes\": [");
    }

    void Block(const ReportBlock& block, size_t firstIndex) override {
        (void)firstIndex;
        for (const core::ChangeRecord& record : block.records) {
            if (written_ != 0) out_.WriteLine(",");
            out_.Write(RecordJson(block, record).dump());
            ++written_;
        }
    }

    void End(const InstallSummary& summary) override {
        if (written_ != 0) out_.WriteLine("");
        out_.WriteLine("],");
        out_.WriteLine("\"summary\": " + SummaryJson(summary).dump());
        out_.WriteLine("}");
        out_.Close();
    }

private:
    core::TextWriter out_;
    size_t written_ = 0;
};

}  // namespace

std::unique_ptr<ReportOutput> MakeJsonReport(const std::string& path) {
    return std::make_unique<JsonReport>(path);
}

}  // namespace tracking
