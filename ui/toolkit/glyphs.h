#pragma once
// Small 16 by 16 pictures drawn once and kept for the life of the program;
// magenta (RGB 255, 0, 255) is their transparent colour.

#include <windows.h>

namespace toolkit {

enum class Glyph {
    DriveRemovable,
    DriveFixed,
    DriveRemote,
    DriveCdRom,
    DriveRam,
    Ok,
    Cancel,
    FolderOpen,
    FolderClosed,
};

// The picture of `glyph`; owned by the cache, not by the caller.
HBITMAP GlyphBitmap(Glyph glyph);

}  // namespace toolkit
