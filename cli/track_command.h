#pragma once
// sentrix-cli track: one whole run, unattended.

#include "cli/command.h"

namespace cli {

int RunTrack(const Args& args);

}  // namespace cli
