// Quellar, the addon manager.
#include <QApplication>
#include <cstdio>
#include <iostream>

#include "command_line.h"
#include "file_ops.h"
#include "game_location.h"
#include "game_lookup.h"
#include "main_window.h"
#include "needs_command.h"
#include "qt_prompts.h"

int main(int argc, char** argv) {
    const harrowgate::ProgramInfo program{
        "quellar", HARROWGATE_VERSION,
        "Quellar, the addon manager for Operation Flashpoint: switches addons on and off and "
        "loads and saves addon templates and tells what a mission needs.",
        true};
    const harrowgate::CommandLine line = harrowgate::ReadCommandLine(argc, argv, program);
    if (line.needs) {
        const auto location = harrowgate::ChooseGameLocation(line.prefix);
        for (const auto& message : location.messages) std::fprintf(stderr, "%s\n", message.c_str());
        return harrowgate::quellar::RunNeedsCommand(*line.needs, std::cout, std::cerr);
    }
    harrowgate::EndQuietlyWhenNoWindowCanOpen(program);
    const auto location = harrowgate::ChooseGameLocation(line.prefix);
    for (const auto& message : location.messages) std::fprintf(stderr, "%s\n", message.c_str());
    // While the window system starts: reading the registry is most of a start's own work.
    harrowgate::PrefetchGamePath();
    QApplication app(argc, argv);
    harrowgate::WindowSystemStarted();
    QApplication::setApplicationName(harrowgate::quellar::kAppTitle);
    QApplication::setApplicationVersion(HARROWGATE_VERSION);
    QGuiApplication::setDesktopFileName("org.harrowgate.quellar");
    const auto files = harrowgate::MakeSystemFileOps();
    harrowgate::QtUserPrompts prompts;
    harrowgate::quellar::MainWindow window(*files, prompts);
    prompts.SetOwner(&window);
    if (!window.form().Form_Load()) return 1;
    window.show();
    return QApplication::exec();
}
