#pragma once
// Painting of a bitmap button: a push button face with a glyph at its margin
// and the caption beside it.

#include "ui/toolkit/control.h"

#include <windows.h>

namespace toolkit {

void DrawBitButton(const DRAWITEMSTRUCT& dis, const Control& control);

}  // namespace toolkit
