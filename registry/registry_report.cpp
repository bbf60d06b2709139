/*
 * Turns change records into the text of the registry block. RegistryLines renders one record as
 * one or two lines, RegistryListsOf sorts the rendered lines into five lists by kind and change,
 * and WriteRegistryBlock writes the lists as sections. The overloads lead into one another, from
 * records with the default rendering, through records with a given rendering, to the five finished
 * lists.
 */
#include "registry/registry_report.h"

#include "core/report_section.h"
#include "registry/type_names.h"
#include "registry/value_data.h"

#include <windows.h>

namespace registry {
namespace {

// Chosen by the before side's type: a folded text can only say that it changed.
std::string ChangeMessage(const core::ChangeRecord& record) {
    const std::string head = "Value \"" + record.name + "\": ";
    // RegistryType takes the fold mark off first, so the message names the type itself, or the
    // unknown type's name when the snapshot could not hold it.
    if (record.change == core::Change::TypeChanged) {
        return head + "type changed from " +
               TypeName(RegistryType(record.oldType, record.oldData)) + " to " +
               TypeName(RegistryType(record.newType, record.newData));
    }
    const uint32_t type = record.oldType;
    // With folds raised by 16, REG_SZ arrives as 17 and REG_EXPAND_SZ as 18.
    if (type == kFoldedTypeOffset + REG_SZ || type == kFoldedTypeOffset + REG_EXPAND_SZ) {
        return head + "string data changed";
    }
    // The number for types the snapshot cannot hold, 205, also ends here.
    if (type >= kFoldedTypeOffset) return head + "binary data changed";
    // Only the before side was tested; the after text goes in as stored, even when it is a fold.
    return head + "from \"" + record.oldData + "\" to \"" + record.newData + "\"";
}

}  // namespace

void RegistryLines(const core::ChangeRecord& record, const core::LineSink& sink) {
    if (record.kind == core::EntryKind::RegistryKey) {
        sink(record.path);
    } else if (record.change == core::Change::Added || record.change == core::Change::Deleted) {
        // An added record carries only the new data and a deleted one only the old.
        const std::string& data =
            record.change == core::Change::Added ? record.newData : record.oldData;
        sink(record.path + "=\"" + data + "\"");
    } else {
        // Cuts the value name and its backslash by length, since a value name may itself hold
        // backslashes. For HKEY_USERS\A\v, 14 - 1 - 1 leaves the 12 characters of HKEY_USERS\A.
        // The path must therefore end with the record's name.
        sink(record.path.substr(0, record.path.size() - record.name.size() - 1));
        sink(ChangeMessage(record));
    }
}

RegistryLists RegistryListsOf(const core::ChangeRecords& records) {
    return RegistryListsOf(records, RegistryLines);
}

RegistryLists RegistryListsOf(const core::ChangeRecords& records, const core::RecordLines& render) {
    using core::Change;
    using core::EntryKind;
    auto lines = [&records, &render](const core::RecordFilter& belongs) {
        return core::SectionLines(records, belongs, render);
    };
    // CompareRegistry and WriteRegistryBlock pick these lists by index, so the order here must
    // stay in step with both.
    return {
        lines(core::KindAndChange(EntryKind::RegistryKey, Change::Added)),
        lines(core::KindAndChange(EntryKind::RegistryKey, Change::Deleted)),
        lines([](const core::ChangeRecord& record) {
            // Needs no test of the kind: the comparer gives these two changes to values only, as a
            // key has no data text to differ.
            return record.change == Change::Changed || record.change == Change::TypeChanged;
        }),
        lines(core::KindAndChange(EntryKind::RegistryValue, Change::Added)),
        lines(core::KindAndChange(EntryKind::RegistryValue, Change::Deleted)),
    };
}

void WriteRegistryBlock(core::TextWriter& out, const core::ChangeRecords& records) {
    WriteRegistryBlock(out, records, RegistryLines);
}

void WriteRegistryBlock(core::TextWriter& out, const core::ChangeRecords& records,
                        const core::RecordLines& lines) {
    const RegistryLists lists = RegistryListsOf(records, lines);
    WriteRegistryBlock(out, lists[0], lists[1], lists[2], lists[3], lists[4]);
}

void WriteRegistryBlock(core::TextWriter& out, const core::ResultList& keysAdded,
                        const core::ResultList& keysDeleted, const core::ResultList& valuesChanged,
                        const core::ResultList& valuesAdded,
                        const core::ResultList& valuesDeleted) {
    if (keysAdded.empty() && keysDeleted.empty() && valuesChanged.empty() && valuesAdded.empty() &&
        valuesDeleted.empty()) {
        out.WriteLine("NO CHANGES IN Registry");
        out.WriteLine("");
        return;
    }
    // Once one list has lines, all five go to WriteSection, the empty ones too.
    core::WriteSection(out, keysAdded, "REGISTRY KEYS ADDED: ");
    core::WriteSection(out, keysDeleted, "REGISTRY KEYS DELETED: ");
    core::WriteSection(out, valuesChanged, "REGISTRY KEY VALUES CHANGED: ");
    core::WriteSection(out, valuesAdded, "REGISTRY KEY VALUES ADDED: ");
    core::WriteSection(out, valuesDeleted, "REGISTRY KEY VALUES DELETED: ");
}

}  // namespace registry
