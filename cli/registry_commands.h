#pragma once
// sentrix-cli commands of the registry engine.

#include "cli/command.h"

namespace cli {

// record-registry SNAPSHOT [--ignore BRANCH]...
int RecordRegistryCommand(const Args& args);
// compare-registry BEFORE AFTER
int CompareRegistryCommand(const Args& args);

}  // namespace cli
