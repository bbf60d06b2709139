// The JSON report: one object, written as the run goes, with each change
// record on a line of its own; every string converted to UTF-8 from the
// process code page (core::ToUtf8) and escaped by nlohmann/json.

#include "core/io_error.h"
#include "core/long_path.h"
#include "core/text_file.h"
#include "core/utf8.h"
#include "registry/type_names.h"
#include "registry/value_data.h"
#include "tracking/reports/report_json_fields.h"
#include "tracking/reports/report_outputs.h"

#include <nlohmann/json.hpp>
#include <windows.h>

namespace tracking {
namespace {

using nlohmann::json;

class JsonReport : public ReportOutput {
public:
    JsonReport(const std::string& path, const std::string& partPath)
        : path_(path), partPath_(partPath), out_(path) {}

    void Begin(const RunDescription& run, const ReportTime& time) override {
        header_ = HeaderJson(run, time);
        out_.WriteLine("{\"schemaVersion\": 1,");
        out_.WriteLine(HeaderLine());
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

    void End(const InstallSummary& summary, bool incomplete) override {
        if (written_ != 0) out_.WriteLine("");
        out_.WriteLine("],");
        out_.WriteLine("\"summary\": " + SummaryJson(summary).dump());
        out_.WriteLine("}");
        out_.Close();
        if (incomplete) MarkIncomplete();
    }

private:
    std::string HeaderLine() const { return "\"header\": " + header_.dump() + ","; }

    // The header, written before the changes, learns only now that they are
    // incomplete: the file is moved aside and copied back with it marked.
    void MarkIncomplete() {
        header_["incomplete"] = true;
        if (!::MoveFileExW(core::LongPath(path_).c_str(), core::LongPath(partPath_).c_str(),
                           MOVEFILE_REPLACE_EXISTING))
            core::RaiseLastIoError(path_);
        struct Gone {
            const std::string& path;
            ~Gone() { ::DeleteFileW(core::LongPath(path).c_str()); }
        } gone{partPath_};
        core::TextReader in(partPath_);
        core::TextWriter out(path_);
        size_t number = 0;
        for (std::string line; in.ReadLine(line); ++number)
            out.WriteLine(number == 1 ? HeaderLine() : line);
        in.Close();
        out.Close();
    }

    std::string path_, partPath_;
    json header_;
    core::TextWriter out_;
    size_t written_ = 0;
};

}  // namespace

std::unique_ptr<ReportOutput> MakeJsonReport(const std::string& path,
                                             const std::string& partPath) {
    return std::make_unique<JsonReport>(path, partPath.empty() ? JsonPartName(path) : partPath);
}

std::string JsonPartName(const std::string& jsonPath) {
    return jsonPath.empty() ? std::string() : jsonPath + ".part";
}

}  // namespace tracking
