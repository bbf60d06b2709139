/*
 * Turns the summary of a JSON report into indented text lines, one per category, item and field,
 * in the order of the report. Opening, parsing and the version check each raise their own error
 * before the first line is built.
 */
#include "tracking/summary_text.h"

#include "core/io_error.h"

#include <windows.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace tracking {

std::vector<std::string> SummaryText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw core::IoError(ERROR_FILE_NOT_FOUND, path);
    using nlohmann::json;
    // The changes are dropped as they are parsed: a report of any size is read
    // in the memory of its header and summary.
    const json::parser_callback_t skipChanges = [](int depth, json::parse_event_t event,
                                                   json& parsed) {
        // Returning false for a key drops the key together with its value. Depth 1 is the report's
        // own object, so a "changes" key nested deeper is kept.
        return !(depth == 1 && event == json::parse_event_t::key && parsed == "changes");
    };
    json report;
    try {
        report = json::parse(in, skipChanges);
    } catch (const json::exception& e) {
        throw std::runtime_error(path + " is not a JSON report: " + e.what());
    }
    // is_object comes first because value() throws on anything but an object. A missing version
    // reads as 0 and is refused.
    if (!report.is_object() || report.value("schemaVersion", 0) != 1 ||
        !report.contains("summary")) {
        throw std::runtime_error(path + " is not a JSON report of schema version 1");
    }
    std::vector<std::string> lines;
    for (const json& category : report["summary"]["categories"]) {
        // A category titled "Files" with a count of 2 gives "Files (2)"; its items follow with
        // four blanks, their fields with eight.
        lines.push_back(category["title"].get<std::string>() + " (" +
                        std::to_string(category["count"].get<size_t>()) + ")");
        for (const json& item : category["items"]) {
            lines.push_back("    " + item["change"].get<std::string>() + ": " +
                            item["name"].get<std::string>() + "  " +
                            item["path"].get<std::string>());
            for (const json& field : item["fields"]) {
                lines.push_back("        " + field["name"].get<std::string>() + ": " +
                                field["value"].get<std::string>());
            }
        }
    }
    return lines;
}

}  // namespace tracking
