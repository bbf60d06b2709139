#include "cli/registry_commands.h"

#include "core/abort.h"
#include "core/text_file.h"
#include "registry/ignore_list.h"
#include "registry/registry_comparer.h"
#include "registry/registry_recorder.h"
#include "registry/registry_report.h"

namespace cli {

int RecordRegistryCommand(const Args& args) {
    std::string snapshot;
    std::vector<std::string> ignoreList;
    std::string fullData;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--full-data") {
            if (i + 1 == args.size() || args[i + 1].empty()) {
                throw UsageError("--full-data needs a FILE");
            }
            fullData = args[++i];
        } else if (args[i] == "--ignore") {
            if (i + 1 == args.size() || args[i + 1] == "--") {
                throw UsageError("--ignore needs a BRANCH");
            }
            ignoreList.push_back(registry::UpperCaseBranch(args[++i]));
        } else if (snapshot.empty() && !args[i].empty()) {
            snapshot = args[i];
        } else {
            throw UsageError("unexpected argument '" + args[i] + "'");
        }
    }
    if (snapshot.empty()) throw UsageError("SNAPSHOT is missing");
    // An empty extension: the file written is exactly SNAPSHOT.
    registry::RecordRegistry(snapshot, "", ignoreList, {}, fullData);
    return core::AbortFlag() == -1 ? kExitAborted : kExitOk;
}

int CompareRegistryCommand(const Args& args) {
    if (args.size() != 2) throw UsageError("needs BEFORE and AFTER");
    core::ResultList lists[5];
    registry::CompareRegistry(args[0], args[1], lists[0], lists[1], lists[2], lists[3], lists[4],
                              {});
    if (core::AbortFlag() == -1) return kExitAborted;
    core::TextWriter out = core::TextWriter::StandardOutput();
    registry::WriteRegistryBlock(out, lists[0], lists[1], lists[2], lists[3], lists[4]);
    out.Close();
    return kExitOk;
}

}  // namespace cli
