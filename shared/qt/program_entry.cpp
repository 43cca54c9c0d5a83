#include "program_entry.h"

#include <QApplication>
#include <QWidget>

#include "diagnostics.h"
#include "file_ops.h"
#include "game_lookup_prefetch.h"
#include "qt_prompts.h"

namespace harrowgate {

int RunQtProgram(int argc, char** argv, const QtProgram& program,
                 const std::function<std::optional<int>(const CommandLine&)>& withoutWindow,
                 const std::function<int(QtProgramServices&)>& run) {
    const CommandLine line = ReadCommandLine(argc, argv, program.info);
    const GameLocation location = ChooseGameLocation(line.prefix, LaterEditionMarks());
    for (const auto& message : location.messages) SystemDiagnostics().Say(message);
    if (withoutWindow) {
        if (const auto status = withoutWindow(line)) return *status;
    }
    EndQuietlyWhenNoWindowCanOpen(program.info);
    // While the window system starts: reading the registry is most of a start's own work.
    PrefetchGamePath();
    QApplication app(argc, argv);
    WindowSystemStarted();
    QApplication::setApplicationName(program.applicationName);
    QApplication::setApplicationVersion(program.info.version);
    QGuiApplication::setDesktopFileName(program.desktopFileName);
    const auto files = MakeSystemFileOps();
    QtUserPrompts prompts;
    const auto game = MakeSystemGameFinder(*files, SystemDiagnostics());
    QtProgramServices services{*files, prompts, *game, location};
    return run(services);
}

int RunWindow(QWidget& window, QtUserPrompts& prompts, const std::function<bool()>& load) {
    prompts.SetOwner(&window);
    if (!load()) return 1;
    window.show();
    return QApplication::exec();
}

}  // namespace harrowgate
