#pragma once
// sentrix-cli commands of INI tracking.

#include "cli/command.h"

namespace cli {

int RunRecordIni(const Args& args);      // INI WORKDIR SUFFIX
int RunRecordDevices(const Args& args);  // INI SNAPSHOT
int RunCompareIni(const Args& args);     // ITEM BEFORE AFTER [DEVBEFORE DEVAFTER]

}  // namespace cli
