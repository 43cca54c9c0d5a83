#include "program.h"

#include <commctrl.h>

#include <initializer_list>

namespace harrowgate {

bool StartControls() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
    return InitCommonControlsEx(&controls) != FALSE;
}

HICON ProgramIcon(WPARAM which) {
    const bool small = which == ICON_SMALL;
    return static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kProgramIconId), IMAGE_ICON,
                   GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON),
                   GetSystemMetrics(small ? SM_CYSMICON : SM_CYICON), LR_SHARED));
}

void SetProgramIcons(HWND window) {
    for (const WPARAM which : {WPARAM{ICON_SMALL}, WPARAM{ICON_BIG}}) {
        if (HICON icon = ProgramIcon(which))
            SendMessageA(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
    }
}

namespace {

// Enter or Escape held down since before this window had the keyboard: its press closed a box,
// and its repeats must not press the focused button again once the box is gone.
bool IsHeldDialogKey(const MSG& message) {
    constexpr LPARAM kWasDown = LPARAM{1} << 30;
    return message.message == WM_KEYDOWN && (message.lParam & kWasDown) != 0 &&
           (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE);
}

}  // namespace

int RunMessageLoop(HWND window) {
    MSG message{};
    BOOL got;
    while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) return 1;
        if (window != nullptr && !IsHeldDialogKey(message) && IsDialogMessageA(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

void PaintPending(HWND window) {
    if (window != nullptr) RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // WM_PAINT alone is taken from the queue; input waits for the loop. A window that never
    // validates would be sent WM_PAINT for ever, hence the bound.
    MSG message{};
    for (int i = 0; i < 256 && PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
        DispatchMessageA(&message);
}

}  // namespace harrowgate
