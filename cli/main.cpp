// sentrix-cli: the console front end. One command per engine routine, and a
// whole unattended run.

#include "cli/command.h"
#include "core/abort.h"
#include "core/io_error.h"
#include "core/message_box.h"

#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr const char* kVersion = "sentrix-cli 1.0";

void PrintUsage(FILE* to) {
    std::fprintf(to,
                 "Usage: sentrix-cli COMMAND [ARGUMENTS]\n"
                 "       sentrix-cli --help | --version\n\n"
                 "Commands:\n");
    for (const cli::Command& command : cli::Commands()) {
        std::string head = std::string(command.name) + " " + std::string(command.arguments);
        std::fprintf(to, "  %s\n      %s\n", head.c_str(), std::string(command.summary).c_str());
    }
}

int UsageFailure(const std::string& reason) {
    std::fprintf(stderr, "sentrix-cli: %s\n", reason.c_str());
    PrintUsage(stderr);
    return cli::kExitUsage;
}

const cli::Command* FindCommand(const std::string& name) {
    for (const cli::Command& command : cli::Commands()) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    core::InstallConsoleAbortHandler();
    core::SetMessageBoxHook(core::StandardErrorMessageBox());

    if (argc < 2) return UsageFailure("no command given");
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "/?") {
        PrintUsage(stdout);
        return cli::kExitOk;
    }
    if (name == "--version") {
        std::printf("%s\n", kVersion);
        return cli::kExitOk;
    }
    const cli::Command* command = FindCommand(name);
    if (!command) return UsageFailure("unknown command '" + name + "'");

    cli::Args args(argv + 2, argv + argc);
    try {
        return command->run(args);
    } catch (const cli::UsageError& e) {
        return UsageFailure(name + ": " + e.what());
    } catch (const core::IoError& e) {
        if (e.Path().empty()) {
            std::fprintf(stderr, "sentrix-cli: %s\n", e.what());
        } else {
            std::fprintf(stderr, "sentrix-cli: %s: %s\n", e.Path().c_str(), e.what());
        }
        return cli::kExitFailure;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sentrix-cli: %s\n", e.what());
        return cli::kExitFailure;
    }
}
