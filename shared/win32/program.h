// What every Win32 program of the project does around its window: the controls' start-up, the
// program's icons, the message loop with the dialog keys, and painting while long work runs.
#pragma once

#include <windows.h>

namespace harrowgate {

// The resource id of the program's icon: the first icon, which Explorer shows.
inline constexpr int kProgramIconId = 1;

// Registers the common controls' classes (tooltips among them). False when that failed.
bool StartControls();
// The program's icon at the system's small (ICON_SMALL) or large (ICON_BIG) size; shared, so
// that the system loads each once and frees it with the program.
HICON ProgramIcon(WPARAM which);
// The program's icon in the caption bar (small) and in Alt+Tab (large).
void SetProgramIcons(HWND window);
// Runs until WM_QUIT and returns its exit code. Tab, Shift+Tab, the arrow keys, Enter, Escape
// and Space work in `window` as in a dialog: Enter sends IDOK and Escape IDCANCEL to it. Enter and
// Escape held down from before act only once, where they were pressed.
int RunMessageLoop(HWND window);
// Paints `window` and every other window of the thread that waits for it, and takes no input,
// so that the window stays drawn while a handler works for long.
void PaintPending(HWND window);

}  // namespace harrowgate
