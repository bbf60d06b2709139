/*
 * Console front ends for recording a registry snapshot and comparing two of them. Each checks its
 * arguments, hands the work to the registry engine and then reads the shared abort flag, where -1
 * means the run was cut short and yields kExitAborted.
 */
#include "cli/registry_commands.h"

#include "cli/option_reader.h"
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
    // SNAPSHOT comes among the options, or after "--" when its name begins with "--".
    auto takeSnapshot = [&snapshot](const std::string& name) {
        // Refusing an empty name keeps an empty snapshot meaning "not given yet", which this test
        // and the later missing check rely on.
        if (!snapshot.empty() || name.empty()) {
            throw UsageError("unexpected argument '" + name + "'");
        }
        snapshot = name;
    };
    OptionReader reader(args);
    while (reader.Next()) {
        const std::string& arg = reader.Argument();
        if (arg == "--full-data") {
            fullData = reader.Value("a FILE");
            if (fullData.empty()) throw UsageError("--full-data needs a FILE");
        } else if (arg == "--ignore") {
            ignoreList.push_back(registry::UpperCaseBranch(reader.Value("a BRANCH")));
        } else if (arg.starts_with("--")) {
            throw UsageError("unknown option '" + arg + "'");
        } else {
            takeSnapshot(arg);
        }
    }
    // Names after the end mark pass the same test, so one SNAPSHOT before the mark and another
    // after it are refused.
    for (const std::string& name : reader.AfterEndMark()) takeSnapshot(name);
    if (snapshot.empty()) throw UsageError("SNAPSHOT is missing");
    // An empty extension: the file written is exactly SNAPSHOT.
    registry::RecordRegistry(snapshot, "", ignoreList, {}, fullData);
    return core::AbortFlag() == -1 ? kExitAborted : kExitOk;
}

int CompareRegistryCommand(const Args& args) {
    if (args.size() != 2) throw UsageError("needs BEFORE and AFTER");
    // The engine fills the five lists by position, and the writer must get them in the same order.
    core::ResultList lists[5];
    registry::CompareRegistry(args[0], args[1], lists[0], lists[1], lists[2], lists[3], lists[4],
                              {});
    // Tested before any output, so an aborted comparison prints no partial block.
    if (core::AbortFlag() == -1) return kExitAborted;
    core::TextWriter out = core::TextWriter::StandardOutput();
    registry::WriteRegistryBlock(out, lists[0], lists[1], lists[2], lists[3], lists[4]);
    out.Close();
    return kExitOk;
}

}  // namespace cli
