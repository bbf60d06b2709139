#pragma once
// The one way the commands read their arguments: options up to "--", each
// taking its value from the argument after it; what follows "--" is taken as
// it stands (track's install program and its arguments, record-registry's
// SNAPSHOT). "--" is never an option's value: "--report -- x" has no report
// name, whatever follows.

#include "cli/command.h"

#include <string>
#include <string_view>

namespace cli {

class OptionReader {
public:
    explicit OptionReader(const Args& args);

    // Moves to the next argument before "--"; false when none is left.
    bool Next();
    // The argument Next moved to.
    const std::string& Argument() const { return args_[at_]; }
    // The argument after it, as its value; raises UsageError ("--ignore needs
    // a BRANCH") when there is none or it is "--".
    const std::string& Value(std::string_view what = "a value");

    // Whether "--" was given, and the arguments after it.
    bool EndMarked() const { return end_ < args_.size(); }
    Args AfterEndMark() const;

private:
    const Args& args_;
    size_t end_;    // the index of "--", or the number of arguments
    size_t at_;     // the current argument
    bool started_;  // whether Next has moved at all
};

}  // namespace cli
