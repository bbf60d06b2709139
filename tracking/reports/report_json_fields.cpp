/*
 * Turns a run's description, its change records and its install summary into nlohmann JSON values.
 * The three public functions keep no state and can be called in any order. Names, paths and data
 * go through core::ToUtf8 first, because the library's dump throws by default on a string that is
 * not valid UTF-8. RecordJson writes the fields common to every record and leaves the rest to
 * AddDetails, which picks fields by the record's kind and uses HasOld and HasNew to decide which
 * sides of the change to write.
 */
#include "tracking/reports/report_json_fields.h"

#include "core/utf8.h"
#include "ini/ini_records.h"
#include "registry/type_names.h"
#include "registry/value_data.h"

namespace tracking {
namespace {

using nlohmann::json;

// Starting from json::array() makes an empty list come out as [], where a default-constructed
// value would be written as null.
json Strings(const std::vector<std::string>& list) {
    json array = json::array();
    for (const std::string& entry : list) array.push_back(core::ToUtf8(entry));
    return array;
}

std::string_view DataFormName(registry::DataForm form) {
    switch (form) {
        case registry::DataForm::Text:
            return "text";
        case registry::DataForm::Number:
            return "number";
        case registry::DataForm::Hex:
            return "hex";
        case registry::DataForm::Folded:
            return "folded";
        case registry::DataForm::Untracked:
            return "untracked";
    }
    // Reached for a value outside the cases above, so that every path returns a name.
    return "hex";
}

// A type the snapshot could not hold is named "unknown" and has no number.
json ValueSide(uint32_t typeNumber, const std::string& data) {
    // The type is worked out from the number and the data together, so the stored number is not
    // written out unchecked.
    const std::optional<uint32_t> type = registry::RegistryType(typeNumber, data);
    json side = {{"type", registry::TypeName(type)},
                 {"data", core::ToUtf8(data)},
                 {"dataForm", DataFormName(registry::DataFormOf(typeNumber, data))}};
    // The field is absent, not null, when there is no type, so a reader has to test for its
    // presence.
    if (type) side["typeNumber"] = *type;
    return side;
}

// AddedOrChanged is treated like Added: no old side is written for it. Changed passes both this
// test and HasNew, while Deleted passes this one alone.
bool HasOld(core::Change change) {
    return change != core::Change::Added && change != core::Change::AddedOrChanged;
}
bool HasNew(core::Change change) {
    return change != core::Change::Deleted;
}

// Adds the fields that depend on the record's kind to an entry that already holds the common ones.
// A side that does not apply is left out rather than written as null.
void AddDetails(json& entry, const ReportBlock& block, const core::ChangeRecord& record) {
    const bool hasOld = HasOld(record.change);
    const bool hasNew = HasNew(record.change);
    switch (record.kind) {
        case core::EntryKind::FileOrFolder:
            // Stamps are stored without conversion, so they have to be UTF-8 already. An empty
            // stamp leaves its field out.
            if (hasOld && !record.oldData.empty()) entry["oldStamp"] = record.oldData;
            if (hasNew && !record.newData.empty()) entry["newStamp"] = record.newData;
            return;
        case core::EntryKind::IniSection:
            entry["section"] = core::ToUtf8(record.name);
            return;
        case core::EntryKind::IniKey:
            // A key record's name is the key itself, so its section has to be taken from the path;
            // a section record carries the section as its name.
            entry["section"] = core::ToUtf8(ini::SectionOf(record.path));
            entry["key"] = core::ToUtf8(record.name);
            if (hasOld && record.hasValue) entry["oldValue"] = core::ToUtf8(record.oldData);
            // A changed key gets newValue even when hasValue is false, so the field may hold an
            // empty string. An added key without a value gets none.
            if (hasNew && (record.hasValue || record.change == core::Change::Changed)) {
                entry["newValue"] = core::ToUtf8(record.newData);
            }
            return;
        case core::EntryKind::RegistryKey:
            return;
        case core::EntryKind::RegistryValue:
            entry["valueName"] = core::ToUtf8(record.name);
            // Old and new are separate objects because each side has its own type as well as its
            // own data.
            if (hasOld) entry["old"] = ValueSide(record.oldType, record.oldData);
            if (hasNew) entry["new"] = ValueSide(record.newType, record.newData);
            return;
    }
    (void)block;
}

}  // namespace

json HeaderJson(const RunDescription& run, const ReportTime& time) {
    // installProgram and installExitCode stay present as null when unknown, which keeps an exit
    // code of 0 apart from no exit code. A DOS run lists no INI files whatever run.iniFiles holds,
    // because its INI files are not compared. Any trackMode other than kTrackFileTime is named
    // diskContents.
    json header = {
        {"description", core::ToUtf8(run.description)},
        {"generator", "Sentrix 1.0"},
        {"time", Iso8601(time)},
        {"platform", core::ToUtf8(run.platformText)},
        {"mode", run.trackMode == kTrackFileTime ? "fileTime" : "diskContents"},
        {"modeText", core::ToUtf8(run.trackModeText)},
        {"watchedRoots", Strings(run.watchList)},
        {"iniFiles", IsDosExeType(run.exeType) ? json::array() : Strings(run.iniFiles)},
        {"ignoredBranches", Strings(run.ignoreList)},
        {"dosInstall", IsDosExeType(run.exeType)},
        {"installProgram",
         run.installProgram.empty() ? json(nullptr) : json(core::ToUtf8(run.installProgram))},
        {"installExitCode", run.installExitCode ? json(*run.installExitCode) : json(nullptr)},
    };
    // What set background changes aside, as the text report's header line
    // says it; a run that sets none aside has neither field.
    if (run.quietLookSeconds > 0) header["quietLookSeconds"] = run.quietLookSeconds;
    if (!run.backgroundListName.empty())
        header["backgroundList"] = core::ToUtf8(run.backgroundListName);
    return header;
}

json RecordJson(const ReportBlock& block, const core::ChangeRecord& record) {
    json entry = {
        {"block", BlockName(block.kind)},
        {"kind", core::EntryKindName(record.kind)},
        {"change", core::ChangeName(record.change)},
        {"path", core::ToUtf8(record.path)},
        {"root", core::ToUtf8(record.root)},
    };
    AddDetails(entry, block, record);
    json lines = json::array();
    for (const std::string& line : ReportLinesOf(block.kind, record)) {
        lines.push_back(core::ToUtf8(line));
    }
    // Moved to save copying the array; lines is not used afterwards.
    entry["reportLines"] = std::move(lines);
    // The field's presence is what marks a record as set aside, since it is written when there is
    // a reason.
    if (!record.reason.empty()) entry["setAside"] = core::ToUtf8(record.reason);
    return entry;
}

// Builds the nested lists from the inside out: each inner array is filled completely, then moved
// into the object that holds it.
json SummaryJson(const InstallSummary& summary) {
    json categories = json::array();
    for (const SummaryCategory& category : summary.Categories()) {
        json items = json::array();
        for (const SummaryItem& item : category.items) {
            json fields = json::array();
            for (const SummaryField& field : item.fields) {
                // Fields are a list of name and value pairs, not one object, which keeps their
                // order and lets a name occur twice; the library's default object sorts its keys
                // and holds each once.
                fields.push_back(
                    {{"name", core::ToUtf8(field.name)}, {"value", core::ToUtf8(field.value)}});
            }
            items.push_back({{"name", core::ToUtf8(item.name)},
                             {"path", core::ToUtf8(item.path)},
                             {"change", core::ChangeName(item.change)},
                             {"fields", std::move(fields)},
                             {"records", item.records}});
        }
        // The count is read from category.items, not from the local array of the same name, which
        // is moved away in this same expression.
        categories.push_back({{"id", category.id},
                              {"title", category.title},
                              {"count", category.items.size()},
                              {"items", std::move(items)}});
    }
    return {{"categories", std::move(categories)}};
}

}  // namespace tracking
