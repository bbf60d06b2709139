/*
 * Reads a JSON report back and returns its summary as indented lines of text: categories, their
 * items, and the items' fields. Parsing drops the change records, then the schema version and the
 * summary are checked before the lists are walked. A file that cannot be opened raises IoError;
 * malformed JSON or a missing summary field raises a runtime_error that names the file.
 */
#include "tracking/reports/summary_text.h"

#include "core/io_error.h"
#include "core/utf8.h"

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
        // Returning false at a key event discards the key with its value. Depth 1 limits this to
        // the report's own members, so a "changes" key nested deeper is kept.
        return !(depth == 1 && event == json::parse_event_t::key && parsed == "changes");
    };
    json report;
    try {
        report = json::parse(in, skipChanges);
    } catch (const json::exception& e) {
        throw std::runtime_error(path + " is not a JSON report: " + e.what());
    }
    // The object test comes first because value() throws on anything else. A missing version reads
    // as 0 and is refused.
    if (!report.is_object() || report.value("schemaVersion", 0) != 1 ||
        !report.contains("summary")) {
        throw std::runtime_error(path + " is not a JSON report of schema version 1");
    }
    // A field that is missing or of another type is named with the file;
    // control characters in names are shown, never sent to the console.
    auto text = [&path](const json& object, const char* where, const char* field) {
        // A value that is not an object counts as lacking the field, so both cases end in the same
        // message.
        const auto found = object.is_object() ? object.find(field) : object.end();
        if (found == object.end() || !found->is_string()) {
            throw std::runtime_error(path + ": the summary's " + where + " has no text \"" +
                                     field + "\"");
        }
        return core::WithControlPictures(found->get<std::string>());
    };
    // The explicit return type matters: without it the lambda would return a copy of the whole
    // list. The reference points into report, which outlives the loops below.
    auto list = [&path](const json& object, const char* where, const char* field) -> const json& {
        const auto found = object.is_object() ? object.find(field) : object.end();
        if (found == object.end() || !found->is_array()) {
            throw std::runtime_error(path + ": the summary's " + where + " has no list \"" +
                                     field + "\"");
        }
        return *found;
    };
    std::vector<std::string> lines;
    for (const json& category : list(report["summary"], "header", "categories")) {
        // The parser stores whole numbers from zero up as unsigned, so a negative or fractional
        // count is refused. The count printed is the file's own, not the number of items found.
        const auto count = category.is_object() ? category.find("count") : category.end();
        if (count == category.end() || !count->is_number_unsigned()) {
            throw std::runtime_error(path + ": the summary's category has no number \"count\"");
        }
        lines.push_back(text(category, "category", "title") + " (" +
                        std::to_string(count->get<size_t>()) + ")");
        for (const json& item : list(category, "category", "items")) {
            // An item gives its change, a colon, its name, two spaces and its path, indented by
            // four; its fields follow, indented by eight.
            lines.push_back("    " + text(item, "item", "change") + ": " +
                            text(item, "item", "name") + "  " + text(item, "item", "path"));
            for (const json& field : list(item, "item", "fields")) {
                lines.push_back("        " + text(field, "field", "name") + ": " +
                                text(field, "field", "value"));
            }
        }
    }
    return lines;
}

}  // namespace tracking
