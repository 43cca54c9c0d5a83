// Brisvane, the save manager, as a native Windows program.
#include <windows.h>

#include "drive_list.h"
#include "file_ops.h"
#include "folder_opener.h"
#include "game_location.h"
#include "key_state.h"
#include "main_window.h"
#include "program.h"
#include "win32_prompts.h"
#include "windows_clock.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    using namespace harrowgate;
    // A drive without a disc, picked in Drive1, must not ask for one.
    SetErrorMode(SEM_FAILCRITICALERRORS);
    StartControls();
    const auto files = MakeSystemFileOps();
    const GameLocation location = ChooseGameLocation({});
    Win32Prompts prompts;
    const auto keys = MakeSystemKeyState();
    const WindowsClock clock;
    const auto opener = MakeSystemFolderOpener();
    brisvane::Win32MainWindow window(
        {*files, prompts, *keys, clock, *opener, SystemDrives(*files, location.label)});
    if (window.handle() == nullptr) return 1;
    prompts.SetOwner(window.handle());
    if (!window.Load()) return 1;
    window.Show(showCommand);
    return RunMessageLoop(window.handle());
}
