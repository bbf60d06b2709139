/*
 * Runs a top-level window whose controls are made from descriptions and found by id. Window
 * messages enter through a static procedure, which finds the form in the window's user data and
 * passes them to the member procedure; that one turns them into control handlers and virtual-style
 * hooks such as closing and activation. Handlers run through one wrapper that reports exceptions.
 * The window must be created before controls are added, and it stays hidden until it is shown,
 * either modelessly or in a nested message loop that ends when a modal result is set.
 */
#include "ui/toolkit/form.h"

#include "ui/toolkit/application.h"
#include "ui/toolkit/bit_button.h"
#include "ui/toolkit/error_report.h"
#include "ui/toolkit/folder_list.h"
#include "ui/toolkit/scroll_box.h"
#include "ui/toolkit/whats_this.h"

#include "core/long_path.h"

#include <commctrl.h>
#include <windowsx.h>

#include <stdexcept>

namespace toolkit {
namespace {

// Without WS_VISIBLE the form starts hidden, so its controls can be added before Show or ShowModal
// displays it.
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP | WS_EX_CONTROLPARENT;

HFONT MakeFont(const FormOptions& o, int weight) {
    return CreateFontA(o.fontHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, o.fontFace);
}

// Edits and the rich edit bring their own context menu; a control with a help
// context shows the form's "What's This?" menu instead.
LRESULT CALLBACK ContextMenuToForm(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR) {
    // The control's own handle goes along as wParam, so OnContextMenu can tell which control was
    // meant, even one nested in a scroll box.
    if (msg == WM_CONTEXTMENU)
        return SendMessageA(GetAncestor(hwnd, GA_ROOT), WM_CONTEXTMENU,
                            reinterpret_cast<WPARAM>(hwnd), lParam);
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

}  // namespace

Form::Form(FormOptions options) : options_(options) {
    font_.Reset(MakeFont(options_, FW_NORMAL));
    boldFont_.Reset(MakeFont(options_, FW_BOLD));
}

Form::~Form() {
    // Cuts the link first, so messages sent while the window is torn down get default handling and
    // don't reach a form being destroyed.
    if (hwnd_) SetWindowLongPtrA(hwnd_.Get(), GWLP_USERDATA, 0);
}

Form* Form::FromHandle(HWND hwnd) {
    // User data of a foreign window could be anything; it is read as a Form only when the class
    // uses this window procedure.
    if (GetClassLongPtrA(hwnd, GCLP_WNDPROC) != reinterpret_cast<ULONG_PTR>(&Form::StaticProc))
        return nullptr;
    return reinterpret_cast<Form*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

void Form::RegisterClassOnce() {
    WNDCLASSA wc{};
    // Forms with the same class name share one registration.
    if (GetClassInfoA(App().Handle(), options_.className, &wc)) return;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Form::StaticProc;
    wc.hInstance = App().Handle();
    wc.hIcon = LoadIconA(App().Handle(), MAKEINTRESOURCEA(1));
    if (!wc.hIcon) wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = options_.className;
    if (!RegisterClassA(&wc)) throw std::runtime_error("Cannot register the window class");
}

void Form::CreateFormWindow(HWND owner) {
    RegisterClassOnce();
    RECT r{0, 0, options_.clientWidth, options_.clientHeight};
    // The options give the client area; this widens it by the caption and borders to get the outer
    // size.
    AdjustWindowRectEx(&r, kFormStyle, FALSE, kFormExStyle);
    int width = r.right - r.left, height = r.bottom - r.top;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
    if (options_.centred) {
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    DWORD ex = kFormExStyle | (options_.mainForm ? WS_EX_APPWINDOW : 0);
    HWND hwnd = CreateWindowExA(ex, options_.className, options_.title, kFormStyle, x, y, width,
                                height, owner, nullptr, App().Handle(), this);
    if (!hwnd) throw std::runtime_error("Cannot create the window");
    // From here on messages reach WindowProc. Those sent during creation found hwnd_ empty and got
    // default handling.
    hwnd_.Reset(hwnd);
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
}

LRESULT CALLBACK Form::StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE brings the `this` passed to CreateWindowExA. Messages that come before it find
    // no form and take the default path.
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!form || !form->hwnd_) return DefWindowProcA(hwnd, msg, wParam, lParam);
    return form->WindowProc(msg, wParam, lParam);
}

LRESULT Form::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Copied up front because WM_NCDESTROY empties hwnd_ and still needs the handle for its
    // default handling.
    HWND hwnd = Handle();
    switch (msg) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case DM_GETDEFID: {
            int id = DefaultId();
            // Without a default button the answer is 0; Enter then arrives as IDOK, which
            // OnCommand handles.
            return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
        }
        case WM_CONTEXTMENU:
            OnContextMenu(reinterpret_cast<HWND>(wParam), lParam);
            return 0;
        case WM_HELP:
            OnHelp(*reinterpret_cast<HELPINFO*>(lParam));
            return TRUE;
        case WM_DRAWITEM:
            return OnDrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        case WM_MEASUREITEM:
            // A list box asks for its item height while it is being created, before Add has
            // entered it in controls_, so no lookup by id is possible here.
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kFolderItemHeight;
            return TRUE;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return OnColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                // Remembers the focused control, so that it gets the focus back when the form is
                // activated again.
                if (focus && IsChild(hwnd, focus)) lastFocus_ = focus;
            } else {
                Invoke([this] { OnActivate(); });
                // The remembered control may have been destroyed or hidden meanwhile; the first
                // tab stop takes its place.
                if (lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_))
                    SetFocus(lastFocus_);
                else if (HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE))
                    SetFocus(first);
            }
            // Default handling would put the focus on the form itself, so it is skipped.
            return 0;
        case WM_CLOSE:
            // A modal form is not destroyed: the result ends the loop in ShowModal, which hides
            // the window. A result already chosen is kept, and OnCloseQuery is not asked.
            if (modal_) {
                if (!modalResult_) modalResult_ = IDCANCEL;
                return 0;
            }
            {
                // Stays true if OnCloseQuery throws, so the form closes after the error is shown.
                bool closes = true;
                Invoke([this, &closes] { closes = OnCloseQuery(); });
                if (!closes) return 0;
            }
            Invoke([this] { OnClose(); });
            DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            if (options_.mainForm) App().Terminate();
            return 0;
        case WM_NCDESTROY:
            // The window is already going away, so the handle is given up and not destroyed again.
            hwnd_.Release();
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void Form::Invoke(const std::function<void()>& handler) {
    if (!handler) return;
    // An exception must not leave a window procedure through the system's code, so it is shown
    // here and the message counts as handled.
    try {
        handler();
    } catch (const std::exception& e) {
        ShowErrorReport(Handle(), e);
    }
}

// Creates the window hidden, records the control, and only then decides whether it shows. The
// returned reference stays valid when more controls are added, since each Control has its own
// allocation.
Control& Form::Add(const ControlDesc& desc, PageStack* stack, int page, HWND parent) {
    auto control = std::make_unique<Control>();
    Control& c = *control;
    c.id = desc.id;
    c.kind = desc.kind;
    c.helpContext = desc.helpContext;
    c.flags = desc.flags;
    c.visible = !(desc.flags & kHidden);
    ControlDesc d = desc;
    d.flags |= kHidden;  // shown below, once its page is known
    c.hwnd = CreateControlWindow(parent ? parent : Handle(), d,
                                 (desc.flags & kBold) ? BoldFont() : Font());
    if (!c.hwnd) throw std::runtime_error("Cannot create a control");
    // Gives the button the default look only; Enter finds it through kDefault.
    if (desc.kind == Kind::Button && (desc.flags & kDefault))
        SendMessageA(c.hwnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
    if (desc.helpContext && (desc.kind == Kind::Edit || desc.kind == Kind::RichEdit))
        SetWindowSubclass(c.hwnd, ContextMenuToForm, 1, 0);
    // Ids must be unique within the form: a repeated one replaces the earlier entry.
    controls_[desc.id] = std::move(control);
    if (stack)
        stack->Add(page, c);
    else
        ApplyVisibility(c);
    // A scroll box lying directly on the form has its scroll range worked out anew after each
    // control put in it.
    if (parent && GetParent(parent) == Handle()) {
        if (Control* box = FindByHandle(parent); box && box->kind == Kind::ScrollBox)
            UpdateScrollRange(parent);
    }
    return c;
}

Control* Form::Find(int id) {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second.get();
}

// For ids that must exist; Find returns null instead.
Control& Form::Get(int id) {
    Control* c = Find(id);
    if (!c) throw std::out_of_range("No control with id " + std::to_string(id));
    return *c;
}

Control* Form::FindByHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    Control* c = Find(GetDlgCtrlID(hwnd));
    // The handle is compared too, because a window that isn't in the table can carry the same id
    // as a control that is.
    return c && c->hwnd == hwnd ? c : nullptr;
}

// Control texts cross as UTF-16, converted here from and to the process code
// page, so that no narrow window call stands between a control and the run.
std::string Form::Text(int id) {
    HWND h = Item(id);
    // One extra place is for the terminator. The length asked for may be larger than the text, so
    // the count actually copied sets the final size.
    std::wstring text(GetWindowTextLengthW(h) + 1, L'\0');
    text.resize(GetWindowTextW(h, text.data(), static_cast<int>(text.size())));
    return core::Narrow(text);
}

void Form::SetText(int id, const std::string& text) {
    // On an edit this also sends EN_CHANGE, so its onChange runs as if the user had typed.
    SetWindowTextW(Item(id), core::Wide(text).c_str());
}

bool Form::Enabled(int id) {
    return IsWindowEnabled(Item(id)) != FALSE;
}

void Form::SetEnabled(int id, bool enabled) {
    EnableWindow(Item(id), enabled);
}

bool Form::Checked(int id) {
    return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Form::SetChecked(int id, bool checked) {
    // Sends no click, so onClick does not run, and the other radio buttons of a group keep their
    // marks.
    SendMessageA(Item(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Form::SetVisible(int id, bool visible) {
    Control& c = Get(id);
    c.visible = visible;
    ApplyVisibility(c);
}

void Form::ApplyVisibility(Control& c) {
    // Both must agree: a control that wants to show stays hidden while its page is not showing,
    // and appears when the page does.
    bool show = c.visible && (!c.stack || c.stack->PageShowing(c.page));
    // Moves the focus off first; otherwise keys would keep going to a hidden control.
    if (!show && GetFocus() == c.hwnd) SetFocus(Handle());
    ShowWindow(c.hwnd, show ? SW_SHOWNA : SW_HIDE);
}

// A new child window goes below its siblings, so this has to run after the controls lying on the
// panels are added.
void Form::SinkBackgrounds() {
    for (auto& [id, c] : controls_)
        if (c->flags & kBackground)
            SetWindowPos(c->hwnd, HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form::BringToFront(int front, int back) {
    SetVisible(back, false);
    SetVisible(front, true);
    SetWindowPos(Item(front), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form::SetColor(int id, COLORREF color) {
    Control& c = Get(id);
    c.hasColor = true;
    // Takes effect at the next painting, when OnColorStatic looks it up.
    c.color = color;
    InvalidateRect(c.hwnd, nullptr, TRUE);
}

void Form::FocusControl(int id) {
    HWND h = Item(id);
    if (!IsWindowEnabled(h)) return;
    // This is false for every control while the form is hidden, so the branch below looks at the
    // control's own style bit.
    if (IsWindowVisible(h)) {
        SetFocus(h);
    } else if (!IsWindowVisible(Handle()) && (GetWindowLongPtrA(h, GWL_STYLE) & WS_VISIBLE)) {
        // The form is not shown yet: the control gets the focus when it is.
        lastFocus_ = h;
    }
}

void Form::Show() {
    ShowWindow(Handle(), SW_SHOW);
    // The activation comes before the form counts as visible, so a control
    // chosen for the focus while it was hidden gets it here.
    if (lastFocus_ && IsWindowVisible(lastFocus_) && GetActiveWindow() == Handle())
        SetFocus(lastFocus_);
    UpdateWindow(Handle());
}

// Returns the modal result once a handler or WM_CLOSE has set it to something other than zero. The
// window is only hidden afterwards and can be shown again.
int Form::ShowModal() {
    HWND owner = GetWindow(Handle(), GW_OWNER);
    modal_ = true;
    modalResult_ = 0;
    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
    MSG msg;
    while (!modalResult_) {
        // Wide, as the application's pump, so typed characters arrive whole.
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            // Posts the quit message again so that the outer message loop ends too, with the same
            // exit code, or 1 after a failed read.
            PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 1);
            modalResult_ = IDCANCEL;
            break;
        }
        // Handles Tab and the arrow keys, and turns Enter and Escape into WM_COMMAND; a message
        // used here must not be dispatched again.
        if (IsDialogMessageW(Handle(), &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The owner comes back before this window hides, so that activation
    // returns to it and not to some other program's window.
    if (owner) EnableWindow(owner, TRUE);
    Invoke([this] { OnClose(); });
    ShowWindow(Handle(), SW_HIDE);
    if (owner) SetActiveWindow(owner);
    modal_ = false;
    return modalResult_;
}

void Form::Close() {
    // Sent, not posted: unless OnCloseQuery refuses, a form that isn't modal is destroyed by the
    // time this returns.
    SendMessageA(Handle(), WM_CLOSE, 0, 0);
}

int Form::DefaultId() {
    for (auto& [id, c] : controls_)
        if ((c->flags & kDefault) && IsWindowVisible(c->hwnd)) return id;
    return 0;
}

void Form::ClickByFlag(unsigned flag) {
    for (auto& [id, c] : controls_)
        if ((c->flags & flag) && IsWindowVisible(c->hwnd) && IsWindowEnabled(c->hwnd)) {
            Invoke(c->onClick);
            // Leaves at once, so the loop never goes on over controls that the handler may have
            // changed.
            return;
        }
}

void Form::OnCommand(int id, int code, HWND from) {
    // Escape arrives as IDCANCEL and Enter may arrive as IDOK. Unless a control really has that
    // id, the button flagged for it is clicked, whatever its own id is.
    if (id == IDCANCEL && !Find(id)) return ClickByFlag(kCancel);
    if (id == IDOK && !Find(id)) return ClickByFlag(kDefault);
    Control* c = Find(id);
    // A command without a window comes from the keyboard and passes; one from a window other than
    // the registered control is dropped.
    if (!c || (from && from != c->hwnd)) return;
    switch (c->kind) {
        case Kind::Button:
        case Kind::BitButton:
        case Kind::CheckBox:
        case Kind::RadioButton:
            if (code == BN_CLICKED) Invoke(c->onClick);
            break;
        case Kind::Edit:
            if (code == EN_CHANGE) Invoke(c->onChange);
            break;
        case Kind::ListBox:
        case Kind::FolderList:
            if (code == LBN_DBLCLK) Invoke(c->onDoubleClick);
            if (code == LBN_SELCHANGE) Invoke(c->onChange);
            break;
        default:
            break;
    }
}

// The most specific context wins: the control's own, then its page's, then the form's. Zero counts
// as none for the control, but a page's context is returned as it is.
int Form::HelpContextOf(const Control& c) {
    if (c.helpContext) return c.helpContext;
    if (c.stack) return c.stack->HelpContext(c.page);
    return options_.helpContext;
}

void Form::WhatsThisClick(const Control& c) {
    App().HelpCommand(Handle(), kHelpCommandContextPopup, HelpContextOf(c));
}

void Form::OnContextMenu(HWND target, LPARAM lParam) {
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // An lParam of -1 means the menu was asked for from the keyboard, so there is no mouse
    // position to search by.
    if (target == Handle() && lParam != -1) {
        // Labels without notification let the click through to the form.
        POINT client = pt;
        ScreenToClient(Handle(), &client);
        target = ChildWindowFromPointEx(Handle(), client, CWP_SKIPINVISIBLE);
    }
    Control* c = FindByHandle(target);
    // Only a control with its own context gets the menu; page and form contexts don't count here,
    // unlike in OnHelp.
    if (!c || !c->helpContext) return;
    if (lParam == -1) {
        RECT r;
        GetWindowRect(c->hwnd, &r);
        // From the keyboard, the menu opens just inside the control's top left corner.
        pt = {r.left + 4, r.top + 4};
    }
    int helpContext = c->helpContext;
    if (ShowWhatsThisMenu(Handle(), pt)) {
        // The control may be gone by now; ask by the context it had.
        Control copy;
        copy.helpContext = helpContext;
        WhatsThisClick(copy);
    }
}

void Form::OnHelp(const HELPINFO& info) {
    Control* c = nullptr;
    if (info.iContextType == HELPINFO_WINDOW) {
        c = FindByHandle(static_cast<HWND>(info.hItemHandle));
        // The window reported may be the form itself when a label lets the mouse through, so the
        // control is looked up by position.
        if (!c) {
            POINT client = info.MousePos;
            ScreenToClient(Handle(), &client);
            c = FindByHandle(ChildWindowFromPointEx(Handle(), client, CWP_SKIPINVISIBLE));
        }
    }
    // A click beside the controls gives the form's own help; a context of 0 gives none.
    int context = c ? HelpContextOf(*c) : options_.helpContext;
    if (context) App().HelpCommand(Handle(), kHelpCommandContextPopup, context);
}

LRESULT Form::OnDrawItem(const DRAWITEMSTRUCT& dis) {
    Control* c = Find(static_cast<int>(dis.CtlID));
    if (!c) return FALSE;
    switch (c->kind) {
        case Kind::BitButton:
            DrawBitButton(dis, *c);
            return TRUE;
        case Kind::FolderList:
            DrawFolderItem(dis);
            return TRUE;
        case Kind::Image:
            PaintImage(c->id, dis.hDC, dis.rcItem);
            return TRUE;
        default:
            return FALSE;
    }
}

LRESULT Form::OnColorStatic(HDC dc, HWND control) {
    Control* c = FindByHandle(control);
    if (c && c->hasColor) SetTextColor(dc, c->color);
    // The text background matches the brush returned, so no differently coloured box shows behind
    // the letters. The brush belongs to the system and must not be deleted.
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace toolkit
