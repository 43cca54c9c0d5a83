// A real top-level window for the Win32 layer's tests, shown on the display Wine draws on, and
// a way to answer the modal boxes a call opens.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace harrowgate::testing {

class TestWindow {
  public:
    // Shown, as the programs' windows are.
    explicit TestWindow(DWORD style = WS_OVERLAPPEDWINDOW, DWORD exStyle = 0, bool menu = false);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND handle() const { return window_; }
    // The WM_COMMAND identifiers the window got, in order.
    const std::vector<int>& commands() const { return commands_; }

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::vector<int> commands_;
};

// A control's window rectangle in its parent's client coordinates.
RECT PlaceInParent(HWND control);

// Runs `call`, which opens a modal box (a message box, a file dialog) of this thread; `answer`
// gets the box when it shows and must close it. A box still open after ten seconds is cancelled
// and the test fails.
void AnswerBox(const std::function<void(HWND box)>& answer, const std::function<void()>& call);

}  // namespace harrowgate::testing
