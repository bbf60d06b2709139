#pragma once
// Captures the message boxes engines show while it lives.

#include "core/message_box.h"

#include <string>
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
        core::SetMessageBoxHook([this](const std::string& text, const std::string& caption,
                                       unsigned flags) {
            messages.push_back({text, caption, flags});
            return 1;  // IDOK
        });
    }
    ~MessageCapture() { core::SetMessageBoxHook(nullptr); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    std::vector<CapturedMessage> messages;
};

}  // namespace testsupport
