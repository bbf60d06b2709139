#pragma once
// sentrix-cli commands of file tracking.

#include "cli/command.h"

namespace cli {

int RecordDirsCommand(const Args& args);   // record-dirs SNAPSHOT ROOT...
int CompareDirsCommand(const Args& args);  // compare-dirs BEFORE AFTER
int ScanTimesCommand(const Args& args);    // scan-times START ROOT...

}  // namespace cli
