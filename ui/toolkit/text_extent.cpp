/*
 * Measures text on a window's device context and shortens a head so that its tail stays whole.
 * MeasuringDc holds the context and font for one measurement or a whole series, and FitKeepingTail
 * drops characters until the result fits.
 */
#include "ui/toolkit/text_extent.h"

#include "core/long_path.h"

namespace toolkit {
namespace {

// The window's device context with a font selected, given back on every way out.
class MeasuringDc {
public:
    MeasuringDc(HWND window, HFONT font) : window_(window), dc_(::GetDC(window)) {
        if (dc_ && font) old_ = ::SelectObject(dc_, font);
    }
    ~MeasuringDc() {
        // The font belongs to the caller, so it is only taken out of the context here, not
        // deleted.
        if (!dc_) return;
        if (old_) ::SelectObject(dc_, old_);
        ::ReleaseDC(window_, dc_);
    }
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;

    int Width(const std::string& text) const {
        if (!dc_) return 0;
        std::wstring wide = core::Wide(text);
        SIZE size{0, 0};
        ::GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
        return size.cx;
    }

private:
    HWND window_;
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// `text` without its last character (a whole UTF-8 sequence).
void DropLastCharacter(std::string& text) {
    // Steps back over continuation bytes to the lead byte, then drops that too: a two-byte
    // character at the end takes the size from 5 to 3.
    size_t end = text.size();
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
    text.resize(end > 0 ? end - 1 : 0);
}

}  // namespace

int TextWidth(HWND window, HFONT font, const std::string& text) {
    return MeasuringDc(window, font).Width(text);
}

std::string FitKeepingTail(HWND window, HFONT font, const std::string& head,
                           const std::string& tail, int width) {
    static const std::string kEllipsis = "\xE2\x80\xA6";
    MeasuringDc dc(window, font);
    if (dc.Width(head + tail) <= width) return head + tail;
    std::string cut = head;
    while (!cut.empty() && dc.Width(cut + kEllipsis + tail) > width) DropLastCharacter(cut);
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    // Spaces before the cut are gone, so "Annual " gives "Annual" and the ellipsis. With an empty
    // head the ellipsis and tail are returned even if wider than the limit.
    return cut + kEllipsis + tail;
}

}  // namespace toolkit
