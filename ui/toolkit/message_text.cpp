/*
 * Breaks words too wide for a message box, measured in the message font. FitMessageToScreen takes
 * the limit from MessageLineLimit and shares one device context among all measurements.
 * BreakLongWords splits the text at spaces and line breaks, and AppendBrokenWord cuts each word,
 * asking FittingHead how much goes on a line.
 */
#include "ui/toolkit/message_text.h"

#include "core/handles.h"
#include "core/long_path.h"

#include <algorithm>

namespace toolkit {
namespace {

// The length of the longest head of `word` (whole UTF-8 characters) within
// `limit`, at least one character so that the breaking always moves on.
size_t FittingHead(const std::string& word, int limit,
                   const std::function<int(const std::string&)>& width) {
    size_t fits = 0;
    for (size_t end = 1; end <= word.size(); ++end) {
        // An end just before a continuation byte (10xxxxxx) would split a character, so it is
        // passed over.
        if (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) continue;
        if (fits > 0 && width(word.substr(0, end)) > limit) break;
        fits = end;
    }
    return fits;
}

void AppendBrokenWord(std::string& out, std::string word, int limit,
                      const std::function<int(const std::string&)>& width) {
    while (width(word) > limit) {
        size_t head = FittingHead(word, limit, width);
        // The separator stays at the end of its line. If 15 bytes of "C:\Reports\LongName.txt"
        // fit, the last separator among them is at index 10, so the head shrinks to the 11 bytes
        // "C:\Reports\" and the name starts the next line.
        const size_t separator = word.find_last_of("\\/", head - 1);
        if (separator != std::string::npos && separator + 1 < head) head = separator + 1;
        out += word.substr(0, head);
        out += '\n';
        word.erase(0, head);
    }
    out += word;
}

// The screen's device context with the message font selected, given back on
// every way out.
class MessageFontDc {
public:
    MessageFontDc() : dc_(::GetDC(nullptr)) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            font_.Reset(::CreateFontIndirectW(&metrics.lfMessageFont));
        if (dc_ && font_) old_ = ::SelectObject(dc_, font_.Get());
    }
    ~MessageFontDc() {
        if (!dc_) return;
        // The font must be out of the context before font_ deletes it, which happens after this
        // body has run.
        if (old_) ::SelectObject(dc_, old_);
        ::ReleaseDC(nullptr, dc_);
    }
    MessageFontDc(const MessageFontDc&) = delete;
    MessageFontDc& operator=(const MessageFontDc&) = delete;

    int Width(const std::string& text) const {
        // A width of zero exceeds no limit of zero or more, so without a context the text passes
        // unbroken.
        if (!dc_) return 0;
        const std::wstring wide = core::Wide(text);
        SIZE size{0, 0};
        ::GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
        return size.cx;
    }

private:
    core::GdiObject font_;
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

}  // namespace

int MessageLineLimit(HWND owner) {
    const HMONITOR monitor = ::MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(monitor, &info)) return ::GetSystemMetrics(SM_CXSCREEN) / 2;
    return (info.rcWork.right - info.rcWork.left) / 2;
}

int MessageTextWidth(const std::string& text) {
    return MessageFontDc().Width(text);
}

std::string BreakLongWords(const std::string& text, int limit,
                           const std::function<int(const std::string&)>& width) {
    std::string out;
    size_t start = 0;
    // Start may equal the size: text that is empty or ends in a space or line break has an empty
    // last word, whose pass reaches the break below.
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of(" \n", start), text.size());
        AppendBrokenWord(out, text.substr(start, end - start), limit, width);
        if (end == text.size()) break;
        out += text[end];
        start = end + 1;
    }
    return out;
}

std::string FitMessageToScreen(HWND owner, const std::string& text) {
    const MessageFontDc dc;
    return BreakLongWords(text, MessageLineLimit(owner),
                          [&dc](const std::string& piece) { return dc.Width(piece); });
}

}  // namespace toolkit
