// Quellar, the addon manager, as a native Windows program.
#include <windows.h>

#include "file_ops.h"
#include "game_location.h"
#include "main_window.h"
#include "program.h"
#include "win32_prompts.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    harrowgate::StartControls();
    const auto files = harrowgate::MakeSystemFileOps();
    harrowgate::ChooseGameLocation({});
    harrowgate::Win32Prompts prompts;
    harrowgate::quellar::Win32MainWindow window(*files, prompts);
    if (window.handle() == nullptr) return 1;
    prompts.SetOwner(window.handle());
    // A failed start-up has said why in a message box; the window never shows.
    if (!window.Load()) return 1;
    window.Show(show);
    return harrowgate::RunMessageLoop(window.handle());
}
