#pragma once
// The registry block of the installation report.

#include "core/lists.h"
#include "core/text_file.h"

namespace registry {

// "NO CHANGES IN Registry" and a blank line when all five lists are empty;
// otherwise the sections of keys added, keys deleted, values changed, values
// added and values deleted, in that order. Raises IoError.
void WriteRegistryBlock(core::TextWriter& out, const core::ResultList& keysAdded,
                        const core::ResultList& keysDeleted, const core::ResultList& valuesChanged,
                        const core::ResultList& valuesAdded, const core::ResultList& valuesDeleted);

}  // namespace registry
