#pragma once
// sentrix-cli before / after: one run over two processes, stored between them
// as the window's two-phase pause stores it.

#include "cli/command.h"

namespace cli {

// before [options]: track's options without a program; records the
// before-pictures and stores the run.
int RunBefore(const Args& args);

// after [--report FILE] [--json FILE] [--html FILE] ...: finishes the stored
// run, whichever front end began it. after --discard: deletes it and its
// work files instead, whether or not it could be finished.
int RunAfter(const Args& args);

}  // namespace cli
