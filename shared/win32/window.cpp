#include "window.h"

#include "dpi.h"
#include "program.h"

namespace harrowgate {
namespace {

bool RegisterWindowClass(const WindowDesign& design, WNDPROC procedure) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExA(instance, design.className, &windowClass)) return true;
    windowClass.style = design.classStyle;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    // The small icon too: a class without one makes its own from the resource again, a good
    // part of the class's making under Wine.
    windowClass.hIcon = ProgramIcon(ICON_BIG);
    windowClass.hIconSm = ProgramIcon(ICON_SMALL);
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = design.className;
    return RegisterClassExA(&windowClass) != 0;
}

}  // namespace

Win32Window::Win32Window(const WindowDesign& design) {
    if (!RegisterWindowClass(design, Procedure)) return;
    // Made at its size for the system's DPI, which spares working out a default size first;
    // SetClientSize corrects it on a screen of another DPI. Linked at WM_NCCREATE, so that
    // handle() answers while the window is being made.
    const SIZE outer = OuterPixelsFor(design.clientSize, WS_OVERLAPPEDWINDOW, 0, ScreenDpi());
    CreateWindowExA(0, design.className, design.caption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                    CW_USEDEFAULT, outer.cx, outer.cy, nullptr, nullptr, GetModuleHandleA(nullptr),
                    this);
    if (window_ == nullptr) return;
    SetProgramIcons(window_);
    SetClientSize(window_, design.clientSize);
}

Win32Window::~Win32Window() {
    Destroy();
}

void Win32Window::Destroy() {
    if (window_ == nullptr) return;
    HWND window = window_;
    attached_ = false;
    // No WM_DESTROY of this one may end the program's message loop.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    window_ = nullptr;
    DestroyWindow(window);
}

LRESULT Win32Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return Default(message, wParam, lParam);
}

LRESULT Win32Window::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window_, message, wParam, lParam);
}

LRESULT CALLBACK Win32Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32Window*>(
            reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        self->attached_ = false;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (!self->attached_) return DefWindowProcA(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_SIZE:
            OnSize();
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(window_, focus)) focus_ = focus;
            }
            // The system gives the window the focus, which WM_SETFOCUS passes on.
            break;
        case WM_SETFOCUS: {
            HWND focus = focus_ != nullptr && IsWindow(focus_) ? focus_ : FirstFocus();
            if (focus != nullptr) SetFocus(focus);
            return 0;
        }
        case WM_DPICHANGED: {
            OnDpiChanged(HIWORD(wParam));
            const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                         suggested.right - suggested.left, suggested.bottom - suggested.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            InvalidateRect(window_, nullptr, TRUE);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return OnMessage(message, wParam, lParam);
}

}  // namespace harrowgate
