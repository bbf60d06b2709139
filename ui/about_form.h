#pragma once
// TAboutForm, the About box: version, platform, registered owner, processor,
// physical memory and memory load.

#include "ui/toolkit/form.h"

namespace ui {

class TAboutForm : public toolkit::Form {
public:
    // Creates the box (hidden, centred) owned by `owner` and runs FormCreate.
    explicit TAboutForm(HWND owner);
    ~TAboutForm() override;

    // Fills the memory values; runs each time the box becomes the active window.
    void FormActivate();

protected:
    void OnActivate() override { FormActivate(); }
    void PaintImage(int id, HDC dc, const RECT& rect) override;

private:
    void FormCreate();
    HICON icon_ = nullptr;
};

}  // namespace ui
