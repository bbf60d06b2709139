/*
 * Builds a fixed-size dialog from a table of controls and fills it from the system in two steps.
 * The constructor makes the window and its controls, then FormCreate writes what stays the same
 * while the box exists: version, platform, processor and registered owner. Memory figures can
 * change, so FormActivate reads them again at each activation. The icon copied in FormCreate is
 * drawn by PaintImage and freed by the destructor.
 */
#include "ui/about_form.h"

#include "ui/about_values.h"
#include "ui/control_ids.h"
#include "ui/toolkit/text_extent.h"

#include "tracking/platform/exe_type.h"
#include "tracking/platform/platform.h"

namespace ui {
namespace {

using toolkit::ControlDesc;
using toolkit::kBackground;
using toolkit::kDefault;
using toolkit::Kind;
using toolkit::kNoWrap;
using toolkit::kRightAlign;

// Value rows start blank and get their text later by identifier. The memory values and the OK
// button share a right edge with the bevels: 260 + 77, 272 + 65 and 64 + 273 all give 337.
const ControlDesc kControls[] = {
    {Kind::Panel, kIdAboutPanel1, 0, 0, 346, 315, "", 75, kBackground},
    {Kind::Image, kIdAboutImage1, 8, 16, 32, 32},
    {Kind::Label, kIdLabelVersion, 64, 16, 241, 17, "", 0, kNoWrap},
    {Kind::Label, kIdAboutNotice1, 64, 32, 241, 17, "Records what an install program changes:", 0,
     kNoWrap},
    {Kind::Label, kIdAboutNotice2, 64, 48, 241, 17, "files, INI files and the registry.", 0,
     kNoWrap},
    {Kind::Label, kIdAboutNotice3, 64, 72, 241, 17, "Copyright 2026 Kestrelworks.", 0, kNoWrap},
    {Kind::Label, kIdAboutEdition, 64, 88, 241, 17, "US Edition", 0, kNoWrap},
    {Kind::Label, kIdAboutDate, 64, 104, 241, 17, "July 19, 1999", 0, kNoWrap},
    {Kind::Bevel, kIdAboutBevel1, 64, 128, 273, 9},
    {Kind::Label, kIdLabelCopyOf, 64, 136, 241, 17, "This copy of Windows ?? is licensed to:", 0,
     kNoWrap},
    {Kind::Panel, kIdLabelUserName, 64, 152, 241, 17, "", 13},
    {Kind::Panel, kIdLabelCompName, 64, 168, 241, 17, "", 15},
    {Kind::Panel, kIdLabelProductId, 64, 184, 241, 17, "", 33},
    {Kind::Bevel, kIdAboutBevel2, 64, 204, 273, 9},
    {Kind::Panel, kIdPhysMemoryCaption, 64, 208, 185, 17, "Physical Memory Available: ", 70},
    {Kind::Panel, kIdPhysMemory, 260, 208, 77, 17, "", 70, kRightAlign},
    {Kind::Panel, kIdValueLoadCaption, 64, 224, 201, 17, "Memory Load:", 71},
    {Kind::Panel, kIdValueLoad, 272, 224, 65, 17, "", 71, kRightAlign},
    {Kind::Panel, kIdLabelPlatform, 64, 240, 241, 17, "", 72},
    {Kind::Panel, kIdLabelCpu, 64, 256, 241, 17, "", 73},
    {Kind::BitButton, kIdAboutOk, 260, 280, 77, 23, "OK", 74, kDefault},
};

}  // namespace

TAboutForm::TAboutForm(HWND owner)
    : Form({.className = kAboutWindowClass,
            .title = kAboutWindowTitle,
            .clientWidth = 346,
            .clientHeight = 315,
            .fontFace = "MS sans serif",
            .centred = true,
            .helpContext = 75}) {
    // The order matters: controls need the window as their parent, Get needs the controls, and
    // FormCreate writes into them, so it runs last.
    CreateFormWindow(owner);
    for (const auto& desc : kControls) Add(desc);
    SinkBackgrounds();
    Get(kIdAboutOk).onClick = [this] { SetModalResult(IDOK); };
    FormCreate();
}

TAboutForm::~TAboutForm() {
    if (icon_) DestroyIcon(icon_);
}

void TAboutForm::FormCreate() {
    SetText(kIdLabelVersion, "Sentrix , version 1.0 ");
    // The window class keeps its own icon; the form owns this copy and must destroy it. If no copy
    // can be made, icon_ is null, and both PaintImage and the destructor skip it.
    icon_ = CopyIcon(reinterpret_cast<HICON>(GetClassLongPtrA(Handle(), GCLP_HICON)));
    SetText(kIdLabelPlatform, tracking::PlatformDescription());
    const unsigned long platform = tracking::PlatformId();
    if (platform == tracking::kPlatformWindows) {
        SetText(kIdLabelCopyOf, "This copy of Windows 95 is licensed to:");
    } else if (platform == tracking::kPlatformNt) {
        SetText(kIdLabelCopyOf, "This copy of Windows NT is licensed to:");
        // The product ID is filled in for kPlatformWindows only. Here its row stays blank, so its
        // help context is cleared as well.
        Get(kIdLabelProductId).helpContext = 0;
    }
    // A long processor name gives way to the coprocessor text, which stays whole.
    RECT line{};
    GetClientRect(Item(kIdLabelCpu), &line);
    SetText(kIdLabelCpu, toolkit::FitKeepingTail(Item(kIdLabelCpu), Font(), ProcessorName(),
                                                 HasMathCoprocessor() ? " CPU and math coprocessor"
                                                                      : " CPU, no math coprocessor",
                                                 line.right - line.left));
    RegisteredOwner owner = ReadRegisteredOwner(tracking::VersionKeyPath());
    // Without the key the owner rows keep their blank text. With it, a value that cannot be read
    // comes back empty and blanks just its own row.
    if (owner.keyOpened) {
        SetText(kIdLabelUserName, owner.owner);
        SetText(kIdLabelCompName, owner.organization);
        if (platform == tracking::kPlatformWindows)
            SetText(kIdLabelProductId, "CD-ROM ID#: " + owner.productId);
    }
}

void TAboutForm::FormActivate() {
    // The extended call: the old one caps its figures at 4 GB.
    MEMORYSTATUSEX status{};
    // The call fails unless the structure's size is set beforehand.
    status.dwLength = sizeof(status);
    // On failure the figures of the last activation stay on show.
    if (!GlobalMemoryStatusEx(&status)) return;
    SetText(kIdPhysMemory, MemoryKbText(status.ullTotalPhys));
    SetText(kIdValueLoad, MemoryLoadText(status.dwMemoryLoad));
}

// The box has a single image, so the identifier is ignored. The background is filled first because
// the icon's transparent parts let it show through.
void TAboutForm::PaintImage(int, HDC dc, const RECT& rect) {
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    if (icon_) DrawIconEx(dc, rect.left, rect.top, icon_, 32, 32, 0, nullptr, DI_NORMAL);
}

}  // namespace ui
