/*
 * Turns the arguments of a recording command into a complete, checked TrackOptions, or refuses
 * them with a UsageError before anything is recorded. ParseTrackOptions reads the options up to
 * "--", then the program and its arguments, fills the gaps with defaults, and hands the result to
 * ValidateTrackOptions, so defaults pass the same checks as typed values. Those checks also edit
 * the options: they drop redundant watch roots, load the background list and note which outputs
 * and INI files exist. The output checks work on plain names and a work file set, so a command
 * that finishes a stored run can use them without a TrackOptions.
 */
#include "cli/track_options.h"

#include "cli/console_output.h"
#include "core/file_exists.h"
#include "core/full_path.h"
#include "core/locale_compare.h"
#include "core/text.h"
#include "core/work_files.h"
#include "files/folder_identity.h"
#include "ini/ini_snapshot.h"
#include "registry/ignore_list.h"
#include "tracking/background/background_choice.h"
#include "tracking/reports/output_clash.h"
#include "tracking/platform/platform.h"
#include "tracking/control/quiet_look.h"
#include "tracking/reports/report_destination.h"
#include "tracking/model/report_name.h"
#include "tracking/model/run_description.h"
#include "tracking/model/work_file_cleanup.h"
#include "tracking/settings/settings_load.h"
#include "tracking/model/work_folder.h"

#include <windows.h>

#include <cctype>
#include <charconv>

namespace cli {
namespace {

// Command-line form of one argument: quoted when it holds a blank or a quote.
std::string CommandLineArgument(const std::string& arg) {
    // An empty argument is quoted too: as "" it stays an argument of its own, where unquoted it
    // would vanish from the joined line.
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            // Counts the unbroken run of backslashes just before the current character; any other
            // character ends the run.
            ++backslashes;
        } else {
            // Backslashes before a quote are doubled, and the quote escaped.
            if (c == '"') quoted.append(backslashes + 1, '\\');
            backslashes = 0;
        }
        // The backslashes themselves were copied here as they came, so a quote adds only the extra
        // ones: for a\"b one backslash is copied and two more are added, which gives a\\\"b.
        quoted += c;
    }
    quoted.append(backslashes, '\\');
    return quoted + "\"";
}

// Accepts "c:" and "c:\" but not "c:\x". The size is tested first, so the indexing below stays in
// range for an empty or one-letter name.
bool IsDriveRoot(const std::string& root) {
    return (root.size() == 2 || (root.size() == 3 && root[2] == '\\')) &&
           std::isalpha(static_cast<unsigned char>(root[0])) && root[1] == ':';
}

// A watched INI file as the run lists it. A bare name means the file in the
// Windows folder, as the profile functions read it.
std::string IniItem(const std::string& name) {
    // A colon counts as part of a path too, so "d:app.ini" is resolved as a path and not looked
    // for in the Windows folder.
    if (name.find_first_of("\\/:") == std::string::npos) return ini::IniFullPath(name);
    return core::FullPathName(name);
}

unsigned long ParseSeconds(const std::string& text) {
    unsigned long value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars skips no blanks and takes no sign for an unsigned value, so " 5" and "+5" fail
    // with an error. "10s" stops before the end and is refused by `stop != end`, and a number too
    // large for the type sets `error`. The upper limit is seven days, 604800 seconds.
    if (text.empty() || error != std::errc() || stop != end || value == 0 ||
        value > 7ul * 24 * 3600) {
        throw UsageError("--timeout takes a number of seconds from 1 to 604800, not '" + text +
                         "'");
    }
    return value;
}

unsigned long ParseQuietLookSeconds(const std::string& text) {
    unsigned long value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // Reads as strictly as ParseSeconds. The limit and the message both use kMaxQuietLookSeconds,
    // so they cannot drift apart.
    if (text.empty() || error != std::errc() || stop != end || value == 0 ||
        value > static_cast<unsigned long>(tracking::kMaxQuietLookSeconds)) {
        throw UsageError("--quiet-look takes a number of seconds from 1 to " +
                         std::to_string(tracking::kMaxQuietLookSeconds) + ", not '" + text + "'");
    }
    return value;
}

std::string RefusalReason(tracking::ExeType type) {
    std::string name = tracking::ExeTypeName(type);
    return name.empty() ? "Incomplete program name" : name;
}

bool IsFolder(const std::string& path) {
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it must be ruled
    // out first or a missing path would pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// True when `inner` is `outer` or lies below it (case ignored).
bool LiesWithin(const std::string& inner, const std::string& outer) {
    if (core::LocaleEqual(inner, outer)) return true;
    // A drive root ends in a backslash already; a folder gets one.
    const std::string prefix = core::WithTrailingBackslash(outer);
    // The backslash in the prefix stops c:\app from claiming c:\app2, while c:\app\sub still
    // matches. The size test comes first so that the compared piece is as long as the prefix.
    return inner.size() > prefix.size() &&
           core::LocaleEqual(std::string_view(inner).substr(0, prefix.size()), prefix);
}

// The capture folder's own checks (the other outputs inside it are refused
// with the run's outputs together); nothing for an empty name.
void CheckCaptureFolder(const std::string& capture, const tracking::WorkFileSet& files) {
    if (capture.empty()) return;
    if (tracking::IsDeviceName(capture))
        throw UsageError("--capture " + capture + " names a device");
    if (std::string drive = tracking::MissingDriveOf(capture); !drive.empty()) {
        throw UsageError("--capture " + capture + ": there is no drive " + drive);
    }
    // The test goes one way: a work file equal to or below the capture folder is refused, but a
    // capture folder that merely lies beside the work files passes this loop.
    for (const std::string& name : tracking::WorkFileNames(files)) {
        if (LiesWithin(name, capture)) {
            throw UsageError("--capture " + capture + " would hold the work file " + name);
        }
    }
    // The probe comes after the checks that need only the name. An empty answer means the folder
    // can be used; otherwise the text completes the sentence begun with the folder's name.
    if (std::string why = tracking::ProbeCaptureFolder(capture); !why.empty()) {
        throw UsageError("--capture " + capture + " " + why);
    }
}

// --- the checks of ValidateTrackOptions, one per option ---

void CheckDescription(const std::string& description) {
    if (description.find_first_of("\r\n") != std::string::npos) {
        throw UsageError("--description must be one line: it holds a line break");
    }
}

void CheckReport(TrackOptions& options) {
    // The set is made from the INI list, so that list must have its defaults and its final order
    // before this check runs.
    tracking::WorkFileSet files =
        tracking::MakeWorkFileSet(tracking::ProgramWorkFolder(), options.iniFiles);
    // The names fill RunOutputs by position. All six are strings, so a swapped pair would still
    // compile and would be reported under the wrong option.
    options.existed = CheckRunOutputs({options.report, options.json, options.html, options.redoReg,
                                       options.undoReg, options.capture},
                                      files);
}

void CheckProgram(TrackOptions& options, bool wantsProgram) {
    if (!wantsProgram) return;
    if (options.exeType < 0) {
        throw UsageError(options.program + ": " + RefusalReason(options.exeType));
    }
}

// Missing and empty roots are refused; a root equal to or inside another, or
// the same folder under another name, is dropped, so no entry is recorded
// twice. The outer (or first) root keeps its place.
void CheckWatchRoots(std::vector<std::string>& roots) {
    std::vector<std::string> kept;
    for (const std::string& root : roots) {
        if (root.empty()) throw UsageError("--watch needs a folder, not an empty name");
        if (!IsFolder(root)) throw UsageError("--watch " + root + ": no such folder");
        bool covered = false;
        // The outcome depends on the order given. With c:\app first, c:\app\sub is dropped here;
        // with c:\app\sub first, it is kept for now and removed below when c:\app arrives.
        for (const std::string& other : kept) {
            // One folder under two names (another drive letter, a mapped drive).
            if (!core::LocaleEqual(root, other) && files::SameFolder(root, other)) {
                PrintMessage("note: " + root + " is the same folder as " + other +
                             " and is watched once");
                covered = true;
                break;
            }
            if (!LiesWithin(root, other)) continue;
            PrintMessage(core::LocaleEqual(root, other)
                             ? "note: " + root + " is given twice and watched once"
                             : "note: " + root + " is watched as part of " + other);
            covered = true;
            break;
        }
        if (covered) continue;
        for (auto it = kept.begin(); it != kept.end();) {
            if (LiesWithin(*it, root)) {
                PrintMessage("note: " + *it + " is watched as part of " + root);
                // erase returns the element after the removed one, so the iterator moves on by
                // itself only when nothing was erased.
                it = kept.erase(it);
            } else {
                ++it;
            }
        }
        kept.push_back(root);
    }
    // Stored only once every root has passed; a refusal partway leaves the caller's list as it
    // was.
    roots = std::move(kept);
}

// The list is read and checked now, before anything is recorded; the quiet
// look's harmless program must be there to be started.
void CheckBackground(TrackOptions& options, bool wantsProgram) {
    if (options.quietLookSeconds > 0) {
        // Without an install program there is nothing to classify, and the non-console idle
        // program is looked for.
        const bool console =
            wantsProgram && tracking::IsConsoleInstaller(options.program, options.exeType);
        const std::string idle = tracking::IdleProgramPath(console);
        if (!core::IsExistingFile(idle))
            throw UsageError("--quiet-look needs " + idle + ", which is missing");
    }
    // An empty name means no list is wanted, so nothing is loaded.
    if (options.backgroundList.empty()) return;
    try {
        options.loadedBackgroundList =
            tracking::ChooseBackground(options.quietLookSeconds, options.backgroundList).list;
    } catch (const tracking::BackgroundListError& e) {
        // Rethrown as a UsageError so that a bad list is refused in the same way as a wrong
        // option.
        throw UsageError(e.what());
    }
}

void NoteMissingIniFiles(TrackOptions& options) {
    // Cleared first, so that checking the same options twice does not enter a file twice.
    options.iniMissingAtStart.clear();
    for (const std::string& item : options.iniFiles) {
        // A missing file is no reason to refuse the run, since the install may create it.
        // WarnIniFilesMissingThroughout looks at these names again.
        if (!core::IsExistingFile(item)) options.iniMissingAtStart.push_back(item);
    }
}

}  // namespace

std::string NormalizeWatchRoot(const std::string& root) {
    // Passed through unchanged, so that CheckWatchRoots can refuse it with its own message.
    if (root.empty()) return root;
    // Tested before the full path is taken, because Windows reads a bare "c:" as the current
    // folder of that drive and not as its root.
    if (IsDriveRoot(root)) {
        return std::string(1,
                           static_cast<char>(std::tolower(static_cast<unsigned char>(root[0])))) +
               ":\\";
    }
    std::string full = core::FullPathName(root);
    while (full.size() > 3 && full.back() == '\\') full.pop_back();
    // A longer name can still resolve to a root, as "C:\App\.." does to "C:\". The second call
    // then takes the drive root branch, so it goes no deeper than that.
    return IsDriveRoot(full) ? NormalizeWatchRoot(full) : full;
}

bool CheckReportDestination(const std::string& report, const tracking::WorkFileSet& files) {
    return CheckOutputDestination("--report", report, files);
}

bool CheckOutputDestination(const std::string& option, const std::string& path,
                            const tracking::WorkFileSet& files) {
    // The checks run from the name alone towards the disk, and the probe that may have to create
    // the file comes last. `option` serves only the messages, so one routine covers each file
    // output.
    if (tracking::IsDeviceName(path)) {
        throw UsageError(option + " " + path + " names a device, not a file");
    }
    if (std::string workFile = tracking::WorkFileNamedBy(path, files); !workFile.empty()) {
        throw UsageError(option + " " + path + " is the name of a work file of the run");
    }
    if (std::string drive = tracking::MissingDriveOf(path); !drive.empty()) {
        throw UsageError(option + " " + path + ": there is no drive " + drive);
    }
    if (IsFolder(path)) throw UsageError(option + " " + path + " is a folder");
    return tracking::ProbeReportDestination(path);
}

std::string CaptureFolderName(const std::string& name) {
    if (name.empty()) throw UsageError("--capture needs a folder, not an empty name");
    if (tracking::IsDeviceName(name))
        throw UsageError("--capture cannot write to a device: " + name);
    // Trailing backslashes are cut down to a length of three, so "d:\out\" becomes "d:\out" while
    // the root "d:\" keeps its backslash.
    std::string full = core::FullPathName(name);
    while (full.size() > 3 && full.back() == '\\') full.pop_back();
    return full;
}

std::string OptionOf(const tracking::RunOutput& output) {
    if (output.temporary) {
        // The inner RunOutput is built without the temporary mark, so the call reaches the switch
        // below and returns the plain option. A temporary JSON file is thus called "--json's
        // temporary file".
        return OptionOf({output.kind, output.path}) +
               (output.kind == tracking::OutputKind::Capture ? "'s temporary folder"
                                                             : "'s temporary file");
    }
    switch (output.kind) {
        case tracking::OutputKind::Report: return "--report";
        case tracking::OutputKind::Json: return "--json";
        case tracking::OutputKind::Html: return "--html";
        case tracking::OutputKind::HtmlPart: return "--html's part file";
        case tracking::OutputKind::RedoReg: return "--redo-reg";
        case tracking::OutputKind::UndoReg: return "--undo-reg";
        case tracking::OutputKind::Capture: return "--capture";
    }
    return {};
}

std::string AfterHint(const tracking::RunDescription& run, const std::string& failedPath) {
    const std::optional<tracking::OutputKind> kind = tracking::OutputNamedBy(run, failedPath);
    // A path that matches no output of the run gets the report's hint as well.
    if (!kind || *kind == tracking::OutputKind::Report)
        return "'sentrix-cli after --report FILE' writes its report";
    if (*kind == tracking::OutputKind::Capture)
        return "'sentrix-cli after --capture FOLDER' finishes it with another capture folder";
    // The HTML part file is mapped to Html, because its own label, "--html's part file", is not an
    // option anyone can type.
    const std::string option =
        OptionOf({*kind == tracking::OutputKind::HtmlPart ? tracking::OutputKind::Html : *kind, ""});
    return "'sentrix-cli after " + option + " FILE' finishes it with another file for " + option;
}

namespace {

void RefuseOutputClash(const RunOutputs& names) {
    const std::optional<tracking::OutputClash> clash = tracking::FindOutputClash(
        tracking::RunOutputList(names.report, names.json, names.html, names.redoReg,
                                names.undoReg, names.capture));
    if (!clash) return;
    const tracking::RunOutput& first = clash->first;
    const tracking::RunOutput& second = clash->second;
    // What `first` and `second` stand for depends on the reason: for InsideCapture, `second` is
    // the capture folder and `first` the output that would land in it; for TemporaryExists only
    // `first` is used.
    switch (clash->why) {
        case tracking::OutputClash::Why::SameFile:
            throw UsageError(OptionOf(first) + " " + first.path + " is the file of " +
                             OptionOf(second));
        case tracking::OutputClash::Why::InsideCapture:
            throw UsageError("--capture " + second.path + " would hold the file of " +
                             OptionOf(first) + ", " + first.path);
        case tracking::OutputClash::Why::TemporaryExists:
            // Here first.path is the part file, so the page's own name is taken from `names`.
            if (first.kind == tracking::OutputKind::HtmlPart) {
                throw UsageError("--html " + names.html + " writes its page through " +
                                 first.path +
                                 ", which exists already: move that file or choose another name");
            }
            // Rebuilt from the kind alone to drop the temporary mark, so the message names the
            // option itself, such as "--json", and not its temporary file.
            throw UsageError(OptionOf({first.kind, ""}) + " is written through " + first.path +
                             ", which exists already: move it or choose another name");
    }
}

}  // namespace

ExistingOutputs CheckRunOutputs(const RunOutputs& names, const tracking::WorkFileSet& files) {
    // All outputs together first: nothing is probed for a run that cannot be.
    RefuseOutputClash(names);
    ExistingOutputs existed;
    // The report is checked unconditionally, so callers must have filled in its name; the other
    // outputs may be empty and are then skipped, leaving their flags false.
    existed.report = CheckReportDestination(names.report, files);
    if (!names.json.empty()) existed.json = CheckOutputDestination("--json", names.json, files);
    if (!names.html.empty()) existed.html = CheckOutputDestination("--html", names.html, files);
    // A capture folder has no flag in ExistingOutputs, so its check gives a refusal or nothing.
    CheckCaptureFolder(names.capture, files);
    if (!names.redoReg.empty())
        existed.redoReg = CheckOutputDestination("--redo-reg", names.redoReg, files);
    if (!names.undoReg.empty())
        existed.undoReg = CheckOutputDestination("--undo-reg", names.undoReg, files);
    return existed;
}

// Call this after ValidateTrackOptions, which loads the background list copied here. The report,
// JSON and HTML names are left out, so a caller that wants them in the run sets them itself.
void CarryRecordingChoices(const TrackOptions& options, tracking::RunDescription& run) {
    run.redoRegName = options.redoReg;
    run.undoRegName = options.undoReg;
    run.captureFolder = options.capture;
    run.quietLookSeconds = options.quietLookSeconds;
    run.backgroundListName = options.backgroundList;
    run.backgroundList = options.loadedBackgroundList;
}

std::string CompanionReportName(const std::string& option, const std::string& name) {
    if (name.empty()) throw UsageError(option + " needs a file name, not an empty name");
    // Tested on the name as given, before the full path can hide a device. Unlike --report, which
    // keeps a device name for the later checks, these options refuse it at once.
    if (tracking::IsDeviceName(name))
        throw UsageError(option + " cannot write to a device: " + name);
    return core::FullPathName(name);
}

TrackOptions ParseTrackOptions(const Args& args, bool wantsProgram) {
    TrackOptions options;
    bool noIni = false;
    bool backgroundListGiven = false;
    size_t i = 0;
    // An option's value is the next argument; "--" never is one.
    auto value = [&](const std::string& option) -> std::string {
        // With "--report -- setup.exe" the separator is not swallowed as a file name; the option
        // is reported as lacking its value.
        if (i + 1 >= args.size() || args[i + 1] == "--") {
            throw UsageError(option + " needs a value");
        }
        return args[++i];
    };
    // Leaves `i` on the "--", or at args.size() when there is none; the program part below relies
    // on this.
    for (; i < args.size() && args[i] != "--"; ++i) {
        // A reference to this element, so it still names the option after value() has moved `i` to
        // the next one.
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
            // --watch, --ini and --ignore add up when repeated; for the options that hold a single
            // value, the last one given wins.
            options.watch.push_back(NormalizeWatchRoot(value(arg)));
        } else if (arg == "--ini") {
            std::string name = value(arg);
            if (name.empty()) throw UsageError("--ini needs a file name, not an empty name");
            options.iniFiles.push_back(IniItem(name));
        } else if (arg == "--no-ini") {
            noIni = true;
        } else if (arg == "--ignore") {
            options.ignore.push_back(registry::UpperCaseBranch(value(arg)));
        } else if (arg == "--description") {
            options.description = value(arg);
        } else if (arg == "--report") {
            std::string report = value(arg);
            if (report.empty()) throw UsageError("--report needs a file name, not an empty name");
            // A device keeps its name: the full form of "nul.rpt" may no longer show it.
            options.report = tracking::IsDeviceName(report) ? report : core::FullPathName(report);
        } else if ((arg == "--json" || arg == "--html") && wantsProgram) {
            (arg == "--json" ? options.json : options.html) = CompanionReportName(arg, value(arg));
        } else if (arg == "--redo-reg" || arg == "--undo-reg") {
            (arg == "--redo-reg" ? options.redoReg : options.undoReg) =
                CompanionReportName(arg, value(arg));
        } else if (arg == "--capture") {
            options.capture = CaptureFolderName(value(arg));
        } else if (arg == "--quiet-look") {
            options.quietLookSeconds = ParseQuietLookSeconds(value(arg));
        } else if (arg == "--background-list") {
            std::string list = value(arg);
            if (list.empty())
                throw UsageError(
                    "--background-list needs a file name or 'none', not an empty name");
            // Needed because "none" leaves the list name empty, just as leaving the option out
            // does. Without this flag a quiet look would bring back the shipped list that "none"
            // turned down.
            backgroundListGiven = true;
            options.backgroundList = list == "none" ? std::string() : core::FullPathName(list);
        } else if (arg == "--wait-tree" && wantsProgram) {
            options.waitTree = true;
        } else if (arg == "--timeout" && wantsProgram) {
            options.timeoutSeconds = ParseSeconds(value(arg));
        } else {
            // Options that make sense only with a program, such as --timeout, also end here when
            // `wantsProgram` is false.
            throw UsageError("unknown option '" + arg + "'");
        }
    }
    // Tested after the loop, so the order of the two options does not matter.
    if (noIni && !options.iniFiles.empty())
        throw UsageError("--no-ini and --ini exclude each other");

    if (wantsProgram) {
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            throw UsageError("no install program after '--'");
        }
        // The program is classified by its name as given, as the window does.
        const std::string program = core::WithoutQuotes(args[i + 1]);
        options.exeType = tracking::GetExeType(program, tracking::PlatformId());
        // A refused program keeps the name as typed, so that CheckProgram's message shows what the
        // user wrote.
        options.program = options.exeType < 0 ? program : core::FullPathName(program);
        for (size_t p = i + 2; p < args.size(); ++p) {
            if (!options.parameters.empty()) options.parameters += ' ';
            // The shell has already removed the quotes, so they are put back where needed: the
            // arguments /D and C:\My Dir join as /D "C:\My Dir".
            options.parameters += CommandLineArgument(args[p]);
        }
    } else if (i < args.size()) {
        // Without a program even a lone "--" is refused.
        throw UsageError("takes no install program");
    }

    std::string windows = core::WindowsDir();
    // The first two characters of the Windows folder are its drive, so "C:" becomes the root
    // "c:\".
    if (options.watch.empty()) options.watch.push_back(NormalizeWatchRoot(windows.substr(0, 2)));
    if (options.iniFiles.empty() && !noIni) {
        // WindowsDir's result is used as ending in a backslash: the file names are appended
        // directly.
        options.iniFiles = {windows + "WIN.INI", windows + "SYSTEM.INI"};
    }
    // In the order of the window's sorted list, so that both front ends
    // write their INI blocks in one order.
    tracking::SortLikeListBox(options.iniFiles);
    if (options.ignore.empty()) options.ignore.push_back("HKEY_LOCAL_MACHINE\\ENUM\\ROOT");
    if (options.report.empty())
        options.report = tracking::NextFreeReportName(tracking::ProgramWorkFolder());
    // A quiet look comes with the shipped list unless another (or none) is named.
    if (options.quietLookSeconds > 0 && !backgroundListGiven)
        options.backgroundList = tracking::ShippedBackgroundListPath();

    ValidateTrackOptions(options, wantsProgram);
    return options;
}

void ValidateTrackOptions(TrackOptions& options, bool wantsProgram) {
    CheckDescription(options.description);
    // Comes before CheckBackground, which uses the program's type to choose the idle program.
    CheckProgram(options, wantsProgram);
    CheckWatchRoots(options.watch);
    CheckBackground(options, wantsProgram);
    // Last: the report is probed on disk only once everything else is right.
    CheckReport(options);
    NoteMissingIniFiles(options);
}

void WarnIniFilesMissingThroughout(const TrackOptions& options) {
    for (const std::string& item : options.iniMissingAtStart) {
        // Meant to be called after the install: a file that has appeared since the start is passed
        // over without a warning.
        if (core::IsExistingFile(item)) continue;
        PrintMessage("warning: the INI file " + item +
                     " existed neither before nor after the install; nothing of it was tracked");
    }
}

}  // namespace cli
