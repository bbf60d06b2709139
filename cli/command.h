#pragma once
// What a sentrix-cli command looks like to the dispatcher.

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

using Args = std::vector<std::string>;

// Wrong arguments: the dispatcher prints the reason and the usage, exit 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum ExitCode : int {
    kExitOk = 0,
    kExitFailure = 1,
    kExitUsage = 2,
    kExitAborted = 3,
};

struct Command {
    std::string_view name;
    std::string_view arguments;  // as shown in the usage
    std::string_view summary;
    int (*run)(const Args& args);  // args after the command name
};

// Every command, in the order the usage lists them.
std::span<const Command> Commands();

}  // namespace cli
