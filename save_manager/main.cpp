// Brisvane, the save manager.
#include <QApplication>

#include "file_ops.h"
#include "folder_opener.h"
#include "key_state.h"
#include "local_clock.h"
#include "main_window.h"
#include "user_prompts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(harrowgate::brisvane::kAppTitle);
    QApplication::setApplicationVersion("1.0.3");
    QGuiApplication::setDesktopFileName("brisvane");
    const auto files = harrowgate::MakeSystemFileOps();
    harrowgate::QtUserPrompts prompts;
    const auto keys = harrowgate::MakeSystemKeyState();
    const harrowgate::LocalClock clock;
    const auto opener = harrowgate::MakeSystemFolderOpener();
    harrowgate::brisvane::Main window({*files, prompts, *keys, clock, *opener});
    if (!window.Form_Load()) return 1;
    window.show();
    return QApplication::exec();
}
