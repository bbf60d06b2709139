/*
 * Paints an owner-drawn push button with an optional glyph to the left of its caption.
 * DrawBitButton takes the state from the draw-item structure and the glyph from the control, then
 * paints frame, glyph, caption and focus rectangle in that order, each over the last.
 */
#include "ui/toolkit/bit_button.h"

#include <string>

namespace toolkit {
namespace {

void DrawGlyph(HDC dc, HBITMAP glyph, int x, int y, bool enabled) {
    BITMAP bm;
    if (!GetObjectA(glyph, sizeof(bm), &bm)) return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, glyph);
    // Magenta is the transparent colour of our glyphs.
    if (enabled) {
        TransparentBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, bm.bmWidth, bm.bmHeight,
                       RGB(255, 0, 255));
    } else {
        DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(glyph), 0, x, y, bm.bmWidth,
                   bm.bmHeight, DST_BITMAP | DSS_DISABLED);
    }
    // The glyph must leave the memory DC before that is deleted; the bitmap itself stays with the
    // caller.
    SelectObject(mem, old);
    DeleteDC(mem);
}

// A missing or unreadable glyph counts as 0 by 0, so the layout needs no case of its own.
SIZE GlyphSize(HBITMAP glyph) {
    BITMAP bm;
    if (!glyph || !GetObjectA(glyph, sizeof(bm), &bm)) return {0, 0};
    return {bm.bmWidth, bm.bmHeight};
}

}  // namespace

void DrawBitButton(const DRAWITEMSTRUCT& dis, const Control& c) {
    HDC dc = dis.hDC;
    RECT r = dis.rcItem;
    bool pressed = dis.itemState & ODS_SELECTED;
    bool enabled = !(dis.itemState & ODS_DISABLED);
    bool focused = dis.itemState & ODS_FOCUS;
    if (c.flags & kDefault) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    int shift = pressed ? 1 : 0;

    std::string text(GetWindowTextLengthA(dis.hwndItem) + 1, '\0');
    text.resize(GetWindowTextA(dis.hwndItem, text.data(), static_cast<int>(text.size())));
    SIZE glyph = GlyphSize(c.glyph);
    RECT measure{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), -1, &measure, DT_CALCRECT | DT_SINGLELINE);
    int textWidth = measure.right;
    int height = r.bottom - r.top;
    // With r.left 0, a margin of 4 and a glyph 16 wide, the caption's room starts at 4 + 16 + 4 =
    // 24, or at 25 while pressed.
    int glyphX = c.glyph ? r.left + c.glyphMargin + shift : r.left;
    int gap = c.glyph ? 4 : 0;
    if (c.glyph) DrawGlyph(dc, c.glyph, glyphX, r.top + (height - glyph.cy) / 2 + shift, enabled);
    // The caption fills the room right of the glyph, centred in it.
    RECT textRect{glyphX + glyph.cx + gap, r.top + shift, r.right - 2 + shift, r.bottom + shift};
    // A caption too wide for its room starts beside the glyph and runs over on the right, instead
    // of being centred across both edges.
    if (textWidth > textRect.right - textRect.left) textRect.right = textRect.left + textWidth;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawTextA(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    if (focused) {
        RECT f = r;
        InflateRect(&f, -3, -3);
        DrawFocusRect(dc, &f);
    }
}

}  // namespace toolkit
