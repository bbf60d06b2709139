/*
 * Splits a snapshot line into a change record and joins the record back into report text.
 * EntryRecord and IniLine must agree on the cut at "=", or the printed line differs from the
 * snapshot. IniListsOf then picks the rendered lines by kind and change.
 */
#include "ini/ini_records.h"

#include "core/report_section.h"

namespace ini {

core::ChangeRecord EntryRecord(std::string_view line, core::Change change, std::string_view item) {
    core::ChangeRecord record;
    record.change = change;
    record.root = item;
    const size_t close = line.find(']');
    const size_t tailStart = close == std::string_view::npos ? 0 : close + 1;
    // The limit bounds only the search for "=" and the name; the value is later cut from the whole
    // line, so a long one stays complete.
    const std::string_view tail = line.substr(tailStart).substr(0, kTailLength);
    const size_t equals = tail.find('=');
    // A line with no key name before its "=" counts as a section line, as
    // the comparison lists it.
    if (tail.substr(0, equals).empty()) {
        record.kind = core::EntryKind::IniSection;
        record.path = line;
        record.name = SectionOf(line);
        return record;
    }
    record.kind = core::EntryKind::IniKey;
    record.hasValue = equals != std::string_view::npos;
    // "[Mail]Name=Bob" has tailStart 6 and equals 4, so keyEnd is 10: path "[Mail]Name", value
    // "Bob".
    const size_t keyEnd = record.hasValue ? tailStart + equals : line.size();
    record.path = line.substr(0, keyEnd);
    record.name = tail.substr(0, equals);
    std::string& value = change == core::Change::Added ? record.newData : record.oldData;
    if (record.hasValue) value = line.substr(keyEnd + 1);
    return record;
}

std::string IniLine(const core::ChangeRecord& record) {
    std::string line = record.path;
    if (record.hasValue) {
        line += '=';
        line += record.change == core::Change::Added ? record.newData : record.oldData;
    }
    // EntryRecord fills only oldData for a change; CompareIniRecords sets newData afterwards.
    if (record.change == core::Change::Changed) line += " to " + record.newData;
    return line;
}

void IniLines(const core::ChangeRecord& record, const core::LineSink& sink) {
    sink(IniLine(record));
}

IniLists IniListsOf(const core::ChangeRecords& records) {
    return IniListsOf(records, IniLines);
}

IniLists IniListsOf(const core::ChangeRecords& records, const core::RecordLines& render) {
    using core::Change;
    using core::EntryKind;
    auto lines = [&records, &render](EntryKind kind, Change change) {
        return core::SectionLines(records, core::KindAndChange(kind, change), render);
    };
    // Callers pick these lists by index, so their order must stay fixed.
    return {lines(EntryKind::IniKey, Change::Added), lines(EntryKind::IniKey, Change::Deleted),
            lines(EntryKind::IniKey, Change::Changed), lines(EntryKind::IniSection, Change::Added),
            lines(EntryKind::IniSection, Change::Deleted)};
}

std::string_view SectionOf(std::string_view path) {
    if (path.empty() || path.front() != '[') return {};
    const size_t close = path.find(']');
    return close == std::string_view::npos ? path.substr(1) : path.substr(1, close - 1);
}

}  // namespace ini
