// Quellar, the addon manager.
#include <QApplication>

#include "file_ops.h"
#include "main_window.h"
#include "user_prompts.h"

// Creates the window over the system's file operations and Qt prompts. It ends with status 1,
// without showing the window, when Form_Load returns false, and otherwise runs the event loop.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(harrowgate::quellar::kAppTitle);
    QApplication::setApplicationVersion("1.0.3");
    QGuiApplication::setDesktopFileName("quellar");
    const auto files = harrowgate::MakeSystemFileOps();
    harrowgate::QtUserPrompts prompts;
    harrowgate::quellar::Main window(*files, prompts);
    if (!window.Form_Load()) return 1;
    window.show();
    return QApplication::exec();
}
