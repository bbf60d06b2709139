/*
 * Turns the JSON report of a tracked install into a winget manifest or into detection rules, and
 * checks a rules file with --check. Both generators take the same path: parse the options, read
 * the report, pick one Apps & features entry, build the output from report and entry, print the
 * notes, then write the lines to a file or standard output. A helper that fails prints its reason
 * and hands back an empty result, null or an exit code, so its caller adds no message. Wrong usage
 * is thrown as UsageError and leaves these functions uncaught.
 */
#include "cli/packaging_commands.h"

#include "cli/console_output.h"
#include "core/full_path.h"
#include "core/io_error.h"
#include "core/text_file.h"
#include "core/utf8.h"
#include "tracking/packaging/detection_check.h"
#include "tracking/packaging/detection_rules.h"
#include "tracking/packaging/package_facts.h"
#include "tracking/packaging/tracked_install.h"
#include "tracking/packaging/winget_manifest.h"

#include <algorithm>
#include <map>
#include <optional>

namespace cli {
namespace {

namespace packaging = tracking::packaging;

// The keys in values keep their leading dashes, so lookups must spell them "--out", not "out".
struct PackagingOptions {
    std::string report;
    std::map<std::string, std::string> values;  // option name → its value

    // An empty result means the option was not given: ParseOptions refuses empty values, so the
    // two cases cannot be confused.
    std::string Value(const std::string& name) const {
        const auto found = values.find(name);
        return found == values.end() ? std::string() : found->second;
    }
};

// One file argument and options that each take a value, from `allowed`.
PackagingOptions ParseOptions(const Args& args, std::initializer_list<const char*> allowed) {
    PackagingOptions options;
    // Options and the report may come in either order. For a.json --out x, i = 0 sets the report,
    // i = 1 stores x under "--out" and moves i to 2, and the loop ends.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Whatever begins with two dashes in this position is taken for an option, so a report
        // with such a name needs a path in front of it.
        if (arg.starts_with("--")) {
            if (std::find_if(allowed.begin(), allowed.end(),
                             [&arg](const char* name) { return arg == name; }) == allowed.end())
                throw UsageError("unknown argument '" + arg + "'");
            // Only presence is checked, not content: in --id --url the text "--url" becomes the
            // value of --id.
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw UsageError(arg + " needs a value");
            // The increment steps over the value so that it is not read again as the report. A
            // repeated option keeps its last value.
            options.values[arg] = args[++i];
        } else if (options.report.empty()) {
            options.report = arg;
        } else {
            throw UsageError("one REPORT.json only: '" + arg + "' is one too many");
        }
    }
    if (options.report.empty()) throw UsageError("expects a REPORT.json");
    return options;
}

// Joins the entries for the messages of PackageEntry. The display name is added only when it says
// more than the key: key A shown as Foo and key B without a name give A ("Foo"), B.
std::string EntryList(const packaging::TrackedInstall& install) {
    std::string list;
    for (const packaging::AppsEntry& entry : install.entries) {
        if (!list.empty()) list += ", ";
        list += entry.keyName;
        const std::string name = entry.Value("DisplayName");
        if (!name.empty() && name != entry.keyName) list += " (\"" + name + "\")";
    }
    return list;
}

// The package's own entry, or the reason there is none, on standard error.
const packaging::AppsEntry* PackageEntry(const packaging::TrackedInstall& install,
                                         const std::string& wanted) {
    // An empty wanted means that no --entry was given. A null return tells the caller that the
    // reason has already been printed and that it must stop before writing output.
    const packaging::ChosenEntry chosen = packaging::ChooseEntry(install, wanted);
    const std::string& report = install.reportPath;
    switch (chosen.choice) {
        case packaging::EntryChoice::Chosen:
            return chosen.entry;
        case packaging::EntryChoice::NoEntry:
            PrintMessage(report +
                         ": the install wrote no Apps & features entry, so there is no package "
                         "version, product code or scope to write; nothing written");
            return nullptr;
        case packaging::EntryChoice::Several:
            // The keys are listed so that one of them can be passed back as --entry KEY.
            PrintMessage(report + ": the install wrote " + std::to_string(install.entries.size()) +
                         " Apps & features entries: " + EntryList(install) +
                         "; name the package's own with --entry KEY (every entry is listed "
                         "in the manifest); nothing written");
            return nullptr;
        case packaging::EntryChoice::NotFound:
            PrintMessage(report + ": the install wrote no Apps & features entry named " + wanted +
                         "; its entries: " + EntryList(install) + "; nothing written");
            return nullptr;
    }
    // The four cases above all return; this line only gives a value outside them a defined result.
    return nullptr;
}

// Notes inform and do not fail the command: the output is still written after them. The rules flag
// changes only the text for a missing installer identity, because a manifest and a set of rules
// fall back differently. There is no default case, so a new kind of note prints nothing until it
// gets a case here.
void PrintNotes(const std::vector<packaging::Note>& notes, bool rules) {
    using packaging::NoteKind;
    for (const packaging::Note& note : notes) {
        switch (note.kind) {
            case NoteKind::PlaceholderId:
                PrintMessage(
                    "no --id: PackageIdentifier is a placeholder; give --id Publisher.Package");
                break;
            case NoteKind::PlaceholderUrl:
                PrintMessage("no --url: InstallerUrl is a placeholder; give --url URL");
                break;
            case NoteKind::NoInstallerIdentity:
                PrintMessage(note.subject +
                             (rules ? " does not identify the install program (no \"installer\" "
                                      "in its header, as in a report of schema version 1): no "
                                      "product-code rule, the entry's registry rule instead"
                                    : " does not identify the install program (no \"installer\" "
                                      "in its header, as in a report of schema version 1): "
                                      "InstallerType is left out, and Architecture and "
                                      "InstallerSha256 are placeholders"));
                break;
            case NoteKind::FileGone:
                PrintMessage(note.subject +
                             " is no longer on this machine: left out of the installed files");
                break;
            case NoteKind::NoInstallLocation:
                PrintMessage(
                    "the entry names no InstallLocation and the install added no "
                    "program: no InstallationMetadata");
                break;
            case NoteKind::NoVersion:
                PrintMessage("the entry " + note.subject +
                             " has no DisplayVersion: PackageVersion is a placeholder");
                break;
            case NoteKind::NoMainProgram:
                PrintMessage(
                    "no program that starts the application could be told (no "
                    "shortcut, App Paths name or single program): no file rule");
                break;
        }
    }
}

// Reads the report; on failure the reason is on standard error.
std::optional<packaging::TrackedInstall> ReadReport(const std::string& path) {
    // IoError has its own handler because the path is put before its message; other runtime errors
    // are printed as they are.
    try {
        return packaging::ReadTrackedInstall(path);
    } catch (const core::IoError& e) {
        PrintMessage(e.Path() + ": " + e.what());
    } catch (const std::runtime_error& e) {
        PrintMessage(e.what());
    }
    return std::nullopt;
}

// The lines to FILE, or to standard output without one.
int WriteLines(const std::string& out, const std::vector<std::string>& lines) {
    try {
        // Only a named file is expanded to a full path; the empty name stands for standard output
        // and must not reach FullPathName.
        core::TextWriter writer = out.empty() ? core::TextWriter::StandardOutput()
                                              : core::TextWriter(core::FullPathName(out));
        for (const std::string& line : lines) writer.WriteLine(line);
        // Closing inside the try lets an IoError raised at this point end in kExitFailure too,
        // instead of passing for a finished file.
        writer.Close();
    } catch (const core::IoError& e) {
        PrintMessage(e.Path() + ": " + e.what());
        return kExitFailure;
    }
    return kExitOk;
}

// Splits the indented dump because WriteLines takes single lines without their line ends. The
// replace handler puts a substitute character where a string holds invalid UTF-8; the default
// handler would throw there.
std::vector<std::string> JsonLines(const nlohmann::json& value) {
    std::vector<std::string> lines;
    const std::string text = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    // The last line has no line break after it, so its end is set to the text size and start then
    // passes that size, which ends the loop. For a brace, a line break and a brace (size 3), start
    // runs 0, 2, 4 and two lines result.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Both openings are 15 characters wide, so the rule kinds line up in one column. An empty found
// value is printed as "nothing" rather than as a blank.
std::string ResultLine(const packaging::RuleResult& result) {
    const char* kind = result.kind == packaging::RuleKind::ProductCode ? "product code"
                       : result.kind == packaging::RuleKind::Registry  ? "registry"
                                                                       : "file";
    return std::string(result.holds ? "holds:         " : "does not hold: ") + kind + " " +
           result.subject + " " + result.expected +
           " (found: " + (result.found.empty() ? "nothing" : result.found) + ")";
}

// The arguments still include "--check" itself, hence two of them. A rules file that cannot be
// read, parsed or used gives kExitUsage; kExitFailure is left for a rule that does not hold or
// output that cannot be written.
int CheckRules(const Args& args) {
    if (args.size() != 2) throw UsageError("--check expects one RULES.json");
    const std::string& path = args[1];
    std::vector<packaging::RuleResult> results;
    try {
        results =
            packaging::CheckDetectionRules(nlohmann::json::parse(core::ReadWholeFile(path)));
    } catch (const core::IoError& e) {
        PrintMessage(e.Path() + ": " + e.what());
        return kExitUsage;
    } catch (const nlohmann::json::exception& e) {
        PrintMessage(path + " is not JSON: " + e.what());
        return kExitUsage;
    } catch (const packaging::RuleError& e) {
        PrintMessage(path + ": " + e.what());
        return kExitUsage;
    }
    // Without this check an empty rule list would count as success, because all starts out true
    // and no result would clear it.
    if (results.empty()) {
        PrintMessage(path + " holds no rule");
        return kExitUsage;
    }
    std::vector<std::string> lines;
    bool all = true;
    for (const packaging::RuleResult& result : results) {
        // Results are converted to UTF-8 here, before WriteLines, which passes lines on unchanged.
        lines.push_back(core::ToUtf8(ResultLine(result)));
        // The loop does not stop at the first failed rule, so the output shows the state of each
        // one.
        all = all && result.holds;
    }
    const int written = WriteLines("", lines);
    // A write error comes first: with the result lines lost, a success code would mislead even if
    // all rules hold.
    return written != kExitOk ? written : all ? kExitOk : kExitFailure;
}

}  // namespace

// The id and url are checked before the report is opened, so wrong usage is told without reading a
// file. Both may be empty; the manifest then carries placeholders, and its notes say so.
int RunWinget(const Args& args) {
    const PackagingOptions options = ParseOptions(args, {"--id", "--url", "--entry", "--out"});
    const std::string id = options.Value("--id");
    const std::string url = options.Value("--url");
    if (!id.empty() && !packaging::IsPackageIdentifier(id))
        throw UsageError("--id " + id +
                         " is no package identifier (Publisher.Package: two to "
                         "eight parts parted by dots, without blanks)");
    if (!url.empty() && !packaging::IsInstallerUrl(url))
        throw UsageError("--url " + url + " is no http or https address");
    const std::optional<packaging::TrackedInstall> install = ReadReport(options.report);
    if (!install) return kExitFailure;
    // An omitted --entry arrives as an empty string, which leaves the choice to ChooseEntry.
    const packaging::AppsEntry* entry = PackageEntry(*install, options.Value("--entry"));
    if (!entry) return kExitFailure;
    const packaging::WingetManifest manifest =
        packaging::MakeWingetManifest(*install, *entry, {id, url});
    // The notes go to standard error, so a manifest sent to standard output stays free of them.
    PrintNotes(manifest.notes, false);
    return WriteLines(options.Value("--out"), manifest.lines);
}

int RunDetect(const Args& args) {
    // Checking is recognised only as the first argument. As an option further along the line it
    // reaches ParseOptions, which does not list it and refuses it.
    if (!args.empty() && args[0] == "--check") return CheckRules(args);
    const PackagingOptions options = ParseOptions(args, {"--entry", "--out"});
    const std::optional<packaging::TrackedInstall> install = ReadReport(options.report);
    if (!install) return kExitFailure;
    const packaging::AppsEntry* entry = PackageEntry(*install, options.Value("--entry"));
    if (!entry) return kExitFailure;
    const packaging::DetectionRules rules = packaging::MakeDetectionRules(*install, *entry);
    PrintNotes(rules.notes, true);
    // Without --out the rules go to standard output, so they can be redirected into a file and
    // later given to --check.
    return WriteLines(options.Value("--out"), JsonLines(rules.rules));
}

}  // namespace cli
