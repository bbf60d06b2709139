#include "cli/track_options.h"

#include "core/work_files.h"
#include "registry/ignore_list.h"
#include "tracking/report_name.h"

#include <windows.h>

#include <cctype>

namespace cli {
namespace {

std::string FullPath(const std::string& path) {
    char buffer[32768];
    DWORD length = ::GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    if (length == 0 || length >= sizeof buffer) return path;
    return std::string(buffer, length);
}

// Command-line form of one argument: quoted when it holds a blank or a quote.
std::string CommandLineArgument(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
        } else {
            // Backslashes before a quote are doubled, and the quote escaped.
            if (c == '"') quoted.append(backslashes + 1, '\\');
            backslashes = 0;
        }
        quoted += c;
    }
    quoted.append(backslashes, '\\');
    return quoted + "\"";
}

bool IsDriveRoot(const std::string& root) {
    return (root.size() == 2 || (root.size() == 3 && root[2] == '\\')) &&
           std::isalpha(static_cast<unsigned char>(root[0])) && root[1] == ':';
}

}  // namespace

std::string NormalizeWatchRoot(const std::string& root) {
    if (IsDriveRoot(root)) {
        return std::string(1,
                           static_cast<char>(std::tolower(static_cast<unsigned char>(root[0])))) +
               ":\\";
    }
    std::string full = FullPath(root);
    while (full.size() > 3 && full.back() == '\\') full.pop_back();
    return IsDriveRoot(full) ? NormalizeWatchRoot(full) : full;
}

TrackOptions ParseTrackOptions(const Args& args, bool withProgram) {
    TrackOptions options;
    bool noIni = false;
    size_t i = 0;
    auto value = [&](const std::string& option) -> std::string {
        if (i + 1 >= args.size()) throw UsageError(option + " needs a value");
        return args[++i];
    };
    for (; i < args.size() && args[i] != "--"; ++i) {
        const std::string& arg = args[i];
        if (arg == "--mode") {
            std::string mode = value(arg);
            if (mode == "disk")
                options.trackMode = 1;
            else if (mode == "time")
                options.trackMode = 0;
            else
                throw UsageError("--mode is disk or time, not '" + mode + "'");
        } else if (arg == "--watch") {
            options.watch.push_back(NormalizeWatchRoot(value(arg)));
        } else if (arg == "--ini") {
            options.iniFiles.push_back(FullPath(value(arg)));
        } else if (arg == "--no-ini") {
            noIni = true;
        } else if (arg == "--ignore") {
            options.ignore.push_back(registry::UpperCaseBranch(value(arg)));
        } else if (arg == "--description") {
            options.description = value(arg);
        } else if (arg == "--report") {
            options.report = FullPath(value(arg));
        } else if (arg == "--wait-tree") {
            options.waitTree = true;
        } else {
            throw UsageError("unknown option '" + arg + "'");
        }
    }
    if (!withProgram && i < args.size()) throw UsageError("takes no install program");
    if (withProgram && i + 1 >= args.size()) throw UsageError("no install program after '--'");
    if (noIni && !options.iniFiles.empty())
        throw UsageError("--no-ini and --ini exclude each other");

    if (withProgram) {
        options.program = FullPath(args[i + 1]);
        for (size_t p = i + 2; p < args.size(); ++p) {
            if (!options.parameters.empty()) options.parameters += ' ';
            options.parameters += CommandLineArgument(args[p]);
        }
    }

    std::string windows = core::WindowsDir();
    if (options.watch.empty()) options.watch.push_back(NormalizeWatchRoot(windows.substr(0, 2)));
    if (options.iniFiles.empty() && !noIni) {
        options.iniFiles = {windows + "WIN.INI", windows + "SYSTEM.INI"};
    }
    if (options.ignore.empty()) options.ignore.push_back("HKEY_LOCAL_MACHINE\\ENUM\\ROOT");
    if (options.report.empty()) options.report = tracking::NextFreeReportName(core::ProgramDir());
    return options;
}

}  // namespace cli
