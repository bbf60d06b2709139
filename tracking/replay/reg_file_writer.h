#pragma once
// .reg files in the registry editor's version 5 format that replay a run's
// registry changes (redo) or take them back (undo), from the registry
// block's change records and the full data the phases kept beside their
// registry snapshots.

#include "core/change_record.h"
#include "tracking/model/run_description.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tracking {

enum class RegFileKind {
    Redo,  // added keys and values, changed values in their after state; the deleted go
    Undo,  // the added go; changed and deleted values in their before state, deleted keys back
};

// What a written .reg file could not put back (its gaps): the paths of
// values whose data neither the snapshot's text nor the full-data file
// holds exactly, and of values whose name the snapshot holds with its line
// breaks made blanks (each also named in a comment line of the file).
struct RegFileGaps {
    std::vector<std::string> unknownValues;
};

// Writes the .reg file of `records` (one registry block, in merge order) to
// `path`: UTF-16LE with its byte-order mark, CR LF line ends. The data of a
// value comes from `fullDataPath` (registry/full_data.h) of the side the
// file restores when that file holds it, otherwise from the record's data
// text. `fullDataPath` may be empty or name a missing file. When `leftOut`
// registry changes were set aside as background (not in `records`), a
// comment line under the first line says so. Raises IoError.
RegFileGaps WriteRegFile(const std::string& path, RegFileKind kind,
                         const core::ChangeRecords& records, const std::string& fullDataPath,
                         size_t leftOut = 0);

// The same file for a run without registry records (a DOS install): the
// first line alone.
void WriteEmptyRegFile(const std::string& path);

// The gaps a written .reg file holds: its comment lines that name a value it
// does not put back. 0 for a file that cannot be read.
size_t CountRegFileGaps(const std::string& path);

struct RegFileGapCount {
    std::string path;
    size_t gaps = 0;
};
// The run's .reg files (redo, then undo) that hold gaps, with their counts,
// for each front end to tell in its own words once the run has ended.
std::vector<RegFileGapCount> RegFileGapCounts(const RunDescription& run);

}  // namespace tracking
