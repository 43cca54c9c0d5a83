/*
 * Provides the shown window that the Win32 tests place controls on, and the timer that answers
 * their modal boxes. The window class is registered once per process. The window procedure stores
 * the TestWindow pointer passed at creation, so it can record each WM_COMMAND identifier and clear
 * the handle on destruction. AnswerBox publishes its state through a file-level pointer for the
 * timer callback. The modal box's own loop dispatches that callback while the call under test is
 * blocked.
 */
#include "test_window.h"

#include <gtest/gtest.h>

#include "program.h"

namespace harrowgate::testing {
namespace {

constexpr const char* kClassName = "HarrowgateTestWindow";

void RegisterOnce(WNDPROC procedure) {
    // The static's initializer runs only on the first call, so the class is registered once, with
    // the procedure passed at that time.
    static const bool registered = [procedure] {
        StartControls();
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
        // A system colour index plus one is the Win32 form for using that colour as the background
        // brush.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kClassName;
        return RegisterClassExA(&windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
}

}  // namespace

TestWindow::TestWindow(DWORD style, DWORD exStyle, bool menu) {
    RegisterOnce(Procedure);
    HMENU bar = nullptr;
    if (menu) {
        bar = CreateMenu();
        AppendMenuA(bar, MF_STRING, 100, "&File");
        AppendMenuA(bar, MF_STRING, 101, "&Help");
    }
    window_ = CreateWindowExA(exStyle, kClassName, "Harrowgate test", style, 40, 40, 400, 300,
                              nullptr, bar, GetModuleHandleA(nullptr), this);
    EXPECT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
}

TestWindow::~TestWindow() {
    // The handle is already null if the window was destroyed some other way, so it is not
    // destroyed twice.
    if (window_ != nullptr) DestroyWindow(window_);
}

LRESULT CALLBACK TestWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_NCCREATE find no pointer yet, hence the null checks below.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self != nullptr && message == WM_COMMAND) self->commands_.push_back(LOWORD(wParam));
    // WM_NCDESTROY is the window's last message; after it the handle is no longer valid.
    if (self != nullptr && message == WM_NCDESTROY) self->window_ = nullptr;
    return DefWindowProcA(window, message, wParam, lParam);
}

RECT PlaceInParent(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // The RECT is treated as two POINTs and mapped from screen to parent client coordinates.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

namespace {

struct PendingAnswer {
    std::function<void(HWND)> answer;
    int ticks = 0;
    bool answered = false;
    bool timedOut = false;
};
// Set only while AnswerBox runs, pointing at its stack state.
PendingAnswer* pending = nullptr;

HWND FindBox() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            char className[16] = {};
            GetClassNameA(window, className, sizeof className);
            // Message boxes and the common file dialogs share this dialog class. The first visible
            // window of that class on the thread is taken.
            if (std::string(className) != "#32770" || !IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The box's own message loop runs this timer.
void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD) {
    if (pending == nullptr) return;
    HWND box = FindBox();
    // The answer runs once, on the first tick that finds a box.
    if (box != nullptr && !pending->answered) {
        pending->answered = true;
        pending->answer(box);
    } else if (++pending->ticks > 200 && box != nullptr) {
        pending->timedOut = true;
        for (int command : {IDCANCEL, IDNO, IDOK}) PostMessageA(box, WM_COMMAND, command, 0);
    }
    (void)timer;
}

}  // namespace

void AnswerBox(const std::function<void(HWND box)>& answer, const std::function<void()>& call) {
    PendingAnswer state{answer};
    pending = &state;
    // A thread timer with no window still reaches Tick through the modal box's message loop, as
    // long as call is blocked in one.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, Tick);
    call();
    KillTimer(nullptr, timer);
    // The pointer is cleared before state, a local, goes out of scope, so no Tick is left holding
    // a pointer to it.
    pending = nullptr;
    EXPECT_TRUE(state.answered) << "no box showed";
    EXPECT_FALSE(state.timedOut) << "the box was not closed by its answer";
}

}  // namespace harrowgate::testing
