#include "registry/registry_report.h"

#include "core/report_section.h"

namespace registry {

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
    core::WriteSection(out, keysAdded, "REGISTRY KEYS ADDED: ");
    core::WriteSection(out, keysDeleted, "REGISTRY KEYS DELETED: ");
    core::WriteSection(out, valuesChanged, "REGISTRY KEY VALUES CHANGED: ");
    core::WriteSection(out, valuesAdded, "REGISTRY KEY VALUES ADDED: ");
    core::WriteSection(out, valuesDeleted, "REGISTRY KEY VALUES DELETED: ");
}

}  // namespace registry
