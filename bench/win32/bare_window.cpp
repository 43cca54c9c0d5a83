// The floor for the Windows programs' start-up: a window built the way theirs are (the same
// Win32 layer, manifest and static linking) with one list of a few lines and one button.
#include <windows.h>

#include "controls.h"
#include "dpi.h"
#include "program.h"

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    using namespace harrowgate;
    StartControls();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "HarrowgateBareWindow";
    RegisterClassA(&windowClass);
    // Made at its size, as the programs' windows are.
    constexpr TwipsSize kClientSize{6390, 6660};
    const SIZE outer = OuterPixelsFor(kClientSize, WS_OVERLAPPEDWINDOW, 0, ScreenDpi());
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "Bare window", WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, outer.cx, outer.cy, nullptr,
                                  nullptr, instance, nullptr);
    SetProgramIcons(window);
    SetClientSize(window, kClientSize);
    const DialogFont font(WindowDpi(window), 8);
    HWND list = CreateControl(
        window, {.kind = ControlKind::ListBox, .id = 100, .place = {90, 225, 2400, 3000}},
        font.handle());
    for (const char* line : {"first.pbo", "second.pbo", "third.pbo"})
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    CreateControl(window,
                  {.kind = ControlKind::PushButton,
                   .id = 101,
                   .text = "Exit",
                   .place = {2700, 1800, 1005, 375}},
                  font.handle());
    ShowWindow(window, show);
    return RunMessageLoop(window);
}
