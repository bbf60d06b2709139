#pragma once
// The console's "Install Done" button: a line end typed on standard input.

#include <memory>

namespace cli {

// Watches standard input, when it is a console or a pipe, for a line end
// (Enter). A file, an empty pipe at its end or no input at all never presses it.
class EnterKeyWatch {
public:
    EnterKeyWatch();  // starts watching; typing done before is dropped on a console
    // True once a line end has been read.
    bool Pressed() const;
    // True when standard input is a console, where a person can press Enter.
    bool Interactive() const { return interactive_; }

private:
    struct State;
    std::shared_ptr<State> state_;
    bool interactive_ = false;
};

}  // namespace cli
