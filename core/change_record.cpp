/*
 * Turns the record enums into the reports' fixed words and builds the predicate that picks one
 * kind and change out of a block.
 */
#include "core/change_record.h"

namespace core {

std::string_view ChangeName(Change change) {
    switch (change) {
        case Change::Added:
            return "added";
        case Change::Deleted:
            return "deleted";
        case Change::Changed:
            return "changed";
        case Change::TypeChanged:
            return "typeChanged";
        case Change::AddedOrChanged:
            return "addedOrChanged";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "changed";
}

std::string_view EntryKindName(EntryKind kind) {
    switch (kind) {
        case EntryKind::FileOrFolder:
            return "file";
        case EntryKind::IniSection:
            return "iniSection";
        case EntryKind::IniKey:
            return "iniKey";
        case EntryKind::RegistryKey:
            return "registryKey";
        case EntryKind::RegistryValue:
            return "registryValue";
    }
    return "file";
}

RecordFilter KindAndChange(EntryKind kind, Change change) {
    // Captures by value, so the filter outlives this call. Both parts must match: a filter for
    // IniKey and Added rejects an added IniSection.
    return [kind, change](const ChangeRecord& record) {
        return record.kind == kind && record.change == change;
    };
}

}  // namespace core
