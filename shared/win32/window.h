// One top-level window of a program, written straight on the API: its class registered once,
// the object linked to its window, and the messages handed to virtual handlers. The focus comes
// back to the control that had it, as in a dialog.
#pragma once

#include <windows.h>

#include "form_types.h"

namespace harrowgate {

struct WindowDesign {
    const char* className;
    UINT classStyle;  // CS_HREDRAW | CS_VREDRAW for a window that draws by its size
    const char* caption;
    TwipsSize clientSize;
};

class Win32Window {
  public:
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Null when the window could not be made, and after it was destroyed.
    HWND handle() const { return window_; }

  protected:
    // Makes the window hidden, at its client size, with the program's icons. Its messages go to
    // the system's default handling until Attach.
    explicit Win32Window(const WindowDesign& design);
    // From now on the handlers get the messages: call it once the object is whole.
    void Attach() { attached_ = true; }
    // Destroys the window without ending the message loop: closed by its owner, not the user.
    // A derived window calls it first in its destructor, while its members still stand.
    void Destroy();

    // WM_COMMAND, from the controls, the menus and the dialog keys (IDOK, IDCANCEL).
    virtual void OnCommand(int id, int code) = 0;
    // Every change of size, minimizing too.
    virtual void OnSize() {}
    // The fonts and controls made again at the new DPI; the window is then moved and redrawn.
    virtual void OnDpiChanged(int dpi) = 0;
    // The control the focus goes to while no other had it.
    virtual HWND FirstFocus() const = 0;
    // Every other message; the system's default handling unless the window has its own.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    bool attached_ = false;
    // The control that had the focus when the window was last deactivated.
    HWND focus_ = nullptr;
};

}  // namespace harrowgate
