// The one start of both Linux programs: the command line, where the game is, the window system,
// then the program's own window.
#pragma once

#include <functional>
#include <optional>

#include "command_line.h"
#include "game_editions.h"
#include "game_location.h"

class QWidget;

namespace harrowgate {

class FileOps;
class QtUserPrompts;

struct QtProgram {
    ProgramInfo info;
    const char* applicationName;  // the message boxes' title
    const char* desktopFileName;
};

// What a program's window is made with.
struct QtProgramServices {
    FileOps& files;
    QtUserPrompts& prompts;
    GameFinder& game;
    const GameLocation& location;
};

// `withoutWindow` answers a command line that needs no window with an exit code (nothing: go
// on to the window); where the game is has been chosen by then. `run` makes the window and
// hands it to RunWindow.
int RunQtProgram(int argc, char** argv, const QtProgram& program,
                 const std::function<std::optional<int>(const CommandLine&)>& withoutWindow,
                 const std::function<int(QtProgramServices&)>& run);

// Loads the window's form and, unless its start ended the program, shows the window until it is
// closed; the program's exit code.
int RunWindow(QWidget& window, QtUserPrompts& prompts, const std::function<bool()>& load);

}  // namespace harrowgate
