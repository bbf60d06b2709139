#pragma once
// The form base: a dialog-style top-level window of an exact client size,
// unscaled, with the context-help title button, made of controls from
// descriptions. It routes commands to the controls' handlers, shows the
// "What's This?" menu on controls with a help context, and reports a failure
// raised by a handler in the default error report.

#include "ui/toolkit/control.h"
#include "ui/toolkit/page_stack.h"

#include "core/handles.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>

namespace toolkit {

struct FormOptions {
    const char* className = "";
    const char* title = "";
    int clientWidth = 0;
    int clientHeight = 0;
    const char* fontFace = "MS Sans Serif";
    int fontHeight = -11;  // pixels; -11 is 8 point on a 96-dot-per-inch screen
    bool centred = false;
    bool mainForm = false;  // closing it ends the application
    int helpContext = 0;
};

class Form {
public:
    explicit Form(FormOptions options);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // The form whose window this is, or null.
    static Form* FromHandle(HWND hwnd);
    HWND Handle() const { return hwnd_.Get(); }

    // Shows the window without waiting.
    void Show();
    // Shows the window modally over its owner; returns the modal result
    // (IDOK, IDCANCEL, ...) once it is set or the window is closed.
    int ShowModal();
    void SetModalResult(int result) { modalResult_ = result; }
    // Asks the window to close, as its close box does.
    void Close();

    Control& Add(const ControlDesc& desc, PageStack* stack = nullptr, int page = 0,
                 HWND parent = nullptr);
    Control& Get(int id);
    Control* Find(int id);
    HWND Item(int id) { return Get(id).hwnd; }

    std::string Text(int id);
    void SetText(int id, const std::string& text);
    bool Enabled(int id);
    void SetEnabled(int id, bool enabled);
    bool Checked(int id);
    void SetChecked(int id, bool checked);
    // A control's own visibility; it shows only while its page shows too.
    void SetVisible(int id, bool visible);
    bool Visible(int id) { return IsWindowVisible(Item(id)) != FALSE; }
    // Of two controls in one place, `front` is seen and used, `back` hidden behind it.
    void BringToFront(int front, int back);
    void SetColor(int id, COLORREF color);
    // Focuses a shown, enabled control; before the form is first shown, the
    // control that gets the focus when it is.
    void FocusControl(int id);

    HFONT Font() const { return font_.Get() ? static_cast<HFONT>(font_.Get()) : nullptr; }
    HFONT BoldFont() const { return static_cast<HFONT>(boldFont_.Get()); }
    int HelpContext() const { return options_.helpContext; }

    // Puts the background panels behind every other control (after adding controls).
    void SinkBackgrounds();
    // Shows a control's visibility by its own wish and its page (page stacks call it).
    void ApplyVisibility(Control& control);

protected:
    // Creates the window, hidden; derived constructors call it before adding controls.
    void CreateFormWindow(HWND owner);
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The form became the active window.
    virtual void OnActivate() {}
    // The user or the system asks the (non-modal) window to close: false
    // keeps it open.
    virtual bool OnCloseQuery() { return true; }
    // The window is about to be destroyed (main form) or hidden (modal form).
    virtual void OnClose() {}
    // Paints an Image control.
    virtual void PaintImage(int /*id*/, HDC /*dc*/, const RECT& /*rect*/) {}
    // The help context a help request on `control` asks for: its own, or, when
    // it has none, the one of the page or form it lies on.
    virtual int HelpContextOf(const Control& control);
    // "What's This?" chosen on a control.
    virtual void WhatsThisClick(const Control& control);

    // Runs a handler; a failure it raises goes to the default error report.
    void Invoke(const std::function<void()>& handler);

private:
    static LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void RegisterClassOnce();
    Control* FindByHandle(HWND hwnd);
    void OnCommand(int id, int code, HWND from);
    void OnContextMenu(HWND target, LPARAM lParam);
    void OnHelp(const HELPINFO& info);
    LRESULT OnDrawItem(const DRAWITEMSTRUCT& dis);
    LRESULT OnColorStatic(HDC dc, HWND control);
    int DefaultId();
    void ClickByFlag(unsigned flag);

    FormOptions options_;
    core::WindowHandle hwnd_;
    core::GdiObject font_;
    core::GdiObject boldFont_;
    std::map<int, std::unique_ptr<Control>> controls_;
    int modalResult_ = 0;
    bool modal_ = false;
    HWND lastFocus_ = nullptr;
};

}  // namespace toolkit
