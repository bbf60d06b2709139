#pragma once
// A run's header, its change records and its summary as JSON values, with
// every string in UTF-8: the JSON report writes them, the HTML report shows them.

#include "tracking/records/install_summary.h"
#include "tracking/records/report_block.h"
#include "tracking/reports/report_time.h"
#include "tracking/model/run_description.h"

#include <nlohmann/json.hpp>

namespace tracking {

nlohmann::json HeaderJson(const RunDescription& run, const ReportTime& time);
nlohmann::json RecordJson(const ReportBlock& block, const core::ChangeRecord& record);
nlohmann::json SummaryJson(const InstallSummary& summary);

}  // namespace tracking
