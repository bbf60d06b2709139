#include "cli/enter_key.h"

#include <windows.h>

#include <atomic>
#include <thread>

namespace cli {

struct EnterKeyWatch::State {
    std::atomic<bool> pressed{false};
};

EnterKeyWatch::EnterKeyWatch() : state_(std::make_shared<State>()) {
    HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0;
    interactive_ = ::GetConsoleMode(input, &mode) != 0;
    if (interactive_) {
        ::FlushConsoleInputBuffer(input);
    } else if (::GetFileType(input) != FILE_TYPE_PIPE) {
        return;  // a file would "press" at once; the NUL device never does
    }
    // A blocking read on a thread of its own: a console in line mode hands
    // over a line when Enter is pressed, a pipe whatever arrives. The thread
    // may stay blocked until the program ends; it touches only the shared state.
    std::thread([input, state = state_] {
        char buffer[256];
        DWORD got = 0;
        while (::ReadFile(input, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            for (DWORD i = 0; i < got; ++i) {
                if (buffer[i] == '\r' || buffer[i] == '\n') {
                    state->pressed = true;
                    return;
                }
            }
        }
    }).detach();
}

bool EnterKeyWatch::Pressed() const {
    return state_->pressed;
}

}  // namespace cli
