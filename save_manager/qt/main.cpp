// Brisvane, the save manager.
#include <QApplication>
#include <cstdio>

#include "command_line.h"
#include "drive_list.h"
#include "file_ops.h"
#include "folder_opener.h"
#include "game_location.h"
#include "game_lookup.h"
#include "key_state.h"
#include "local_clock.h"
#include "main_window.h"
#include "qt_prompts.h"

int main(int argc, char** argv) {
    const harrowgate::ProgramInfo program{
        "brisvane", HARROWGATE_VERSION,
        "Brisvane, the save manager for Operation Flashpoint: while its window is open, SCROLL "
        "LOCK backs up the campaign's save.fps and PAUSE puts the newest backup back."};
    const harrowgate::CommandLine line = harrowgate::ReadCommandLine(argc, argv, program);
    harrowgate::EndQuietlyWhenNoWindowCanOpen(program);
    const auto location = harrowgate::ChooseGameLocation(line.prefix);
    for (const auto& message : location.messages) std::fprintf(stderr, "%s\n", message.c_str());
    // While the window system starts: reading the registry is most of a start's own work.
    harrowgate::PrefetchGamePath();
    QApplication app(argc, argv);
    harrowgate::WindowSystemStarted();
    QApplication::setApplicationName(harrowgate::brisvane::kAppTitle);
    QApplication::setApplicationVersion(HARROWGATE_VERSION);
    QGuiApplication::setDesktopFileName("org.harrowgate.brisvane");
    const auto files = harrowgate::MakeSystemFileOps();
    harrowgate::QtUserPrompts prompts;
    const auto keys = harrowgate::MakeSystemKeyState();
    const harrowgate::LocalClock clock;
    const auto opener = harrowgate::MakeSystemFolderOpener();
    harrowgate::brisvane::MainWindow window(
        {*files, prompts, *keys, clock, *opener, harrowgate::SystemDrives(*files, location.label)});
    prompts.SetOwner(&window);
    if (!window.form().Form_Load()) return 1;
    window.show();
    return QApplication::exec();
}
