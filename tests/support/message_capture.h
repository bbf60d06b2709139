#pragma once
// Captures the message boxes engines show while it lives; the hook it
// replaced comes back after it.

#include "core/message_box.h"

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct CapturedMessage {
    std::string text;
    std::string caption;
    unsigned flags;
};

class MessageCapture {
public:
    MessageCapture() {
        previous_ = core::SetMessageBoxHook(
            [this](const std::string& text, const std::string& caption, unsigned flags) {
                messages.push_back({text, caption, flags});
                return answer;
            });
    }
    ~MessageCapture() { core::SetMessageBoxHook(std::move(previous_)); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    std::vector<CapturedMessage> messages;
    // The button every box is answered with.
    int answer = 1;  // IDOK

private:
    core::MessageBoxHook previous_;
};

}  // namespace testsupport
