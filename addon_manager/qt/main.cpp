// Quellar, the addon manager.
#include <iostream>

#include "main_window.h"
#include "needs_command.h"
#include "program_entry.h"
#include "qt_prompts.h"
#include "version.h"

int main(int argc, char** argv) {
    using namespace harrowgate;
    const QtProgram program{
        {"quellar", kVersionText,
         "Quellar, the addon manager for Operation Flashpoint: switches addons on and off and "
         "loads and saves addon templates and tells what a mission needs.",
         true},
        quellar::kAppTitle,
        "org.harrowgate.quellar"};
    const auto needs = [](const CommandLine& line) -> std::optional<int> {
        if (!line.needs) return std::nullopt;
        return quellar::RunNeedsCommand(*line.needs, std::cout, std::cerr);
    };
    return RunQtProgram(argc, argv, program, needs, [](QtProgramServices& services) {
        quellar::MainWindow window(services.files, services.prompts);
        return RunWindow(window, services.prompts, [&] { return window.form().Form_Load(); });
    });
}
