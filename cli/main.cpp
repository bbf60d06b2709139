// sentrix-cli: the console front end. One command per engine routine, and a
// whole unattended run.

#include "cli/command.h"
#include "cli/console_output.h"
#include "core/abort.h"
#include "core/console_text.h"
#include "core/corrupt_snapshot.h"
#include "core/io_error.h"
#include "core/message_box.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

namespace {

// SENTRIX_VERSION: the project's version, given by the build.
constexpr const char* kVersion = "sentrix-cli " SENTRIX_VERSION;

bool IsHelpOption(const std::string& arg) {
    return arg == "--help" || arg == "-h" || arg == "/?";
}

void PrintUsage(FILE* to) {
    std::string text =
        "Usage: sentrix-cli COMMAND [ARGUMENTS]\n"
        "       sentrix-cli COMMAND --help\n"
        "       sentrix-cli --help | --version\n\n"
        "Commands:\n";
    // The whole usage is gathered in one string and written in a single call.
    for (const cli::Command& command : cli::Commands()) {
        text += "  " + std::string(command.name) + " " + std::string(command.arguments) + "\n" +
                "      " + std::string(command.summary) + "\n";
    }
    text +=
        "\nAn option's value is the argument after it. \"--\" ends the options and is\n"
        "never a value; what follows it is taken as it stands (track's PROGRAM and\n"
        "its arguments, record-registry's SNAPSHOT).\n"
        "\nText shows in its own characters on a console; written to a file or a pipe,\n"
        "it is UTF-8.\n";
    core::WriteToStream(to, text);
}

void PrintUsageOf(FILE* to, const cli::Command& command) {
    core::WriteToStream(to, "Usage: sentrix-cli " + std::string(command.name) + " " +
                                std::string(command.arguments) + "\n      " +
                                std::string(command.summary) + "\n");
}

// Without a command the full list is printed, with one only its own usage. Both go to standard
// error, while help that was asked for goes to standard output, so a pipe receives only requested
// text.
int UsageFailure(const std::string& reason, const cli::Command* command = nullptr) {
    cli::PrintMessage(reason);
    if (command) {
        PrintUsageOf(stderr, *command);
    } else {
        PrintUsage(stderr);
    }
    return cli::kExitUsage;
}

const cli::Command* FindCommand(const std::string& name) {
    for (const cli::Command& command : cli::Commands()) {
        // Binding by reference matters here: the address returned is that of the row in the table,
        // not of a loop copy.
        if (command.name == name) return &command;
    }
    return nullptr;
}

// "COMMAND --help": a help option among the arguments before "--".
bool AsksForHelp(const cli::Args& args) {
    // The search stops at "--", so "track -- setup.exe /?" hands "/?" to the installer, while
    // "track /?" shows track's usage. Without "--", find returns the end and every argument is
    // looked at.
    auto end = std::find(args.begin(), args.end(), "--");
    return std::any_of(args.begin(), end, IsHelpOption);
}

// Failures: the text names the file it concerns where there is one.
int Failure(const std::string& path, const std::string& text) {
    cli::PrintMessage(path.empty() ? text : path + ": " + text);
    return cli::kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
    core::InstallConsoleAbortHandler();
    // Message boxes go to standard error here. The status line is ended first, or the text would
    // run on behind a status still being rewritten.
    core::SetMessageBoxHook(
        [](const std::string& text, const std::string& caption, unsigned flags) {
            cli::EndStatusLine();
            return core::StandardErrorMessageBox()(text, caption, flags);
        });

    // Past this check argv[1] exists and argv + 2 is at most argv + argc, so a bare command name
    // yields an empty argument list.
    if (argc < 2) return UsageFailure("no command given");
    std::string name = argv[1];
    if (IsHelpOption(name)) {
        PrintUsage(stdout);
        return cli::kExitOk;
    }
    if (name == "--version") {
        core::WriteToStream(stdout, std::string(kVersion) + "\n");
        return cli::kExitOk;
    }
    const cli::Command* command = FindCommand(name);
    if (!command) return UsageFailure("unknown command '" + name + "'");

    cli::Args args(argv + 2, argv + argc);
    // Help is answered before the command runs, so it works with otherwise incomplete arguments
    // and starts nothing.
    if (AsksForHelp(args)) {
        PrintUsageOf(stdout, *command);
        return cli::kExitOk;
    }
    try {
        return command->run(args);
    } catch (const cli::UsageError& e) {
        // Handlers are tried in order, so UsageError, a runtime_error, has to come before
        // std::exception; below it, wrong arguments would exit with 1 and show no usage.
        return UsageFailure(name + ": " + e.what(), command);
    } catch (const core::IoError& e) {
        return Failure(e.Path(), e.what());
    } catch (const core::CorruptSnapshot& e) {
        return Failure(e.Path(), e.what());
    } catch (const std::exception& e) {
        // The last resort for standard exceptions that carry no path: the text stands alone and
        // the exit code is 1.
        return Failure("", e.what());
    }
}
