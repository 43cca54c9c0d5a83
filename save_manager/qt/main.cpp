// Brisvane, the save manager.
#include <future>

#include "drive_list.h"
#include "folder_opener.h"
#include "key_state.h"
#include "local_clock.h"
#include "main_window.h"
#include "program_entry.h"
#include "qt_prompts.h"
#include "version.h"

int main(int argc, char** argv) {
    using namespace harrowgate;
    // The hot keys' own X connection (a few round trips) opens while the window system starts;
    // Xlib (1.8 and later) is safe on two threads from its first call.
    auto keysOpening = std::async(std::launch::async, MakeSystemKeyState);
    const QtProgram program{
        {"brisvane", kVersionText,
         "Brisvane, the save manager for Operation Flashpoint: while its window is open, SCROLL "
         "LOCK backs up the campaign's save.fps and PAUSE puts the newest backup back."},
        brisvane::kAppTitle,
        "org.harrowgate.brisvane"};
    return RunQtProgram(argc, argv, program, {}, [&](QtProgramServices& services) {
        const auto keys = keysOpening.get();
        const LocalClock clock;
        const auto opener = MakeSystemFolderOpener();
        brisvane::MainWindow window({services.files, services.prompts, *keys, clock, *opener,
                                     SystemDrives(services.files, services.location.label),
                                     &services.game});
        return RunWindow(window, services.prompts, [&] { return window.form().Form_Load(); });
    });
}
