/*
 * Draws the toolkit's small pictures with plain GDI calls and keeps the finished bitmaps. A
 * request enters at GlyphBitmap, which looks in a static array indexed by the enum value and calls
 * Make when the slot is empty. Make prepares a bitmap in a memory DC, and Draw composes the
 * picture there from the shape helpers, later shapes covering earlier ones.
 */
#include "ui/toolkit/glyphs.h"

#include "core/handles.h"

#include <array>

namespace toolkit {
namespace {

constexpr int kSize = 16;
constexpr COLORREF kClear = RGB(255, 0, 255);

// Right and bottom are exclusive, as in FillRect: 5, 3, 11, 7 covers columns 5 to 10 and rows 3 to
// 6.
void Fill(HDC dc, int l, int t, int r, int b, COLORREF color) {
    RECT rect{l, t, r, b};
    core::GdiObject brush(CreateSolidBrush(color));
    FillRect(dc, &rect, static_cast<HBRUSH>(brush.Get()));
}

// The inner fill is one pixel smaller on each side, so what remains of the black rectangle is a
// one-pixel border.
void Box(HDC dc, int l, int t, int r, int b, COLORREF fill) {
    Fill(dc, l, t, r, b, RGB(0, 0, 0));
    Fill(dc, l + 1, t + 1, r - 1, b - 1, fill);
}

void Ellipse(HDC dc, int l, int t, int r, int b, COLORREF fill) {
    core::GdiObject brush(CreateSolidBrush(fill));
    HGDIOBJ oldBrush = SelectObject(dc, brush.Get());
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    ::Ellipse(dc, l, t, r, b);
    // The old objects go back before `brush` leaves scope, because GDI objects must not be deleted
    // while a DC has them selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

void Line(HDC dc, int width, COLORREF color, std::initializer_list<POINT> points) {
    core::GdiObject pen(CreatePen(PS_SOLID, width, color));
    HGDIOBJ old = SelectObject(dc, pen.Get());
    bool first = true;
    for (POINT p : points) {
        // The first point only sets the start; each later one draws a segment, so the three points
        // of the tick give two strokes.
        if (first)
            MoveToEx(dc, p.x, p.y, nullptr);
        else
            LineTo(dc, p.x, p.y);
        first = false;
    }
    SelectObject(dc, old);
}

void Draw(HDC dc, Glyph glyph) {
    switch (glyph) {
        case Glyph::DriveRemovable:  // a diskette
            Box(dc, 2, 2, 14, 14, RGB(0, 0, 128));
            Fill(dc, 5, 3, 11, 7, RGB(192, 192, 192));
            Fill(dc, 4, 9, 12, 13, RGB(255, 255, 255));
            break;
        case Glyph::DriveFixed:  // a drive case with its light
            Box(dc, 1, 5, 15, 12, RGB(192, 192, 192));
            Fill(dc, 3, 9, 5, 10, RGB(0, 192, 0));
            break;
        case Glyph::DriveRemote:  // a drive on a cable
            Box(dc, 1, 2, 15, 9, RGB(192, 192, 192));
            Fill(dc, 3, 6, 5, 7, RGB(0, 192, 0));
            Fill(dc, 7, 9, 9, 13, RGB(0, 0, 0));
            Fill(dc, 2, 13, 14, 14, RGB(0, 0, 0));
            break;
        case Glyph::DriveCdRom:  // a disc
            Ellipse(dc, 1, 1, 15, 15, RGB(224, 224, 255));
            Ellipse(dc, 6, 6, 10, 10, RGB(255, 255, 255));
            break;
        case Glyph::DriveRam:  // a memory chip
            Box(dc, 3, 3, 13, 13, RGB(64, 64, 64));
            // y takes 4, 7 and 10, which gives three pins on either side.
            for (int y = 4; y < 13; y += 3) {
                Fill(dc, 1, y, 3, y + 1, RGB(0, 0, 0));
                Fill(dc, 13, y, 15, y + 1, RGB(0, 0, 0));
            }
            break;
        case Glyph::Ok:  // a green tick
            Line(dc, 2, RGB(0, 128, 0), {{2, 8}, {6, 12}, {14, 3}});
            break;
        case Glyph::Cancel:  // a red cross
            Line(dc, 2, RGB(192, 0, 0), {{3, 3}, {12, 12}});
            Line(dc, 2, RGB(192, 0, 0), {{12, 3}, {3, 12}});
            break;
        case Glyph::FolderOpen:
            Box(dc, 1, 4, 14, 13, RGB(255, 255, 160));
            Fill(dc, 1, 3, 6, 5, RGB(0, 0, 0));
            Box(dc, 3, 7, 16, 13, RGB(255, 224, 96));
            break;
        case Glyph::FolderClosed:
            Fill(dc, 1, 3, 6, 5, RGB(0, 0, 0));
            Box(dc, 1, 4, 15, 13, RGB(255, 224, 96));
            break;
    }
}

core::GdiObject Make(Glyph glyph) {
    HDC screen = GetDC(nullptr);
    // Made from the screen DC, since a new memory DC holds a monochrome bitmap and would yield
    // another one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kSize, kSize);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Pixels the picture leaves untouched keep this colour and so count as transparent.
    Fill(dc, 0, 0, kSize, kSize, kClear);
    Draw(dc, glyph);
    SelectObject(dc, old);
    DeleteDC(dc);
    return core::GdiObject(bitmap);
}

}  // namespace

HBITMAP GlyphBitmap(Glyph glyph) {
    static std::array<core::GdiObject, 9> cache;
    // The array needs one slot per enumerator, now 0 to 8; for a value beyond that, at() throws
    // std::out_of_range.
    auto& slot = cache.at(static_cast<size_t>(glyph));
    if (!slot) slot = Make(glyph);
    return static_cast<HBITMAP>(slot.Get());
}

}  // namespace toolkit
