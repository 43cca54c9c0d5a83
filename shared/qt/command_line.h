// The programs' command line, read whole before anything needs a display: --help and --version
// print and end the program, --prefix names the Wine prefix to use, --needs (the addon manager's)
// names a mission to report on, anything else ends it with a message and exit code 2. Qt's own
// options (-platform, -style, ...) are left to Qt.
#pragma once

#include <optional>
#include <string>

namespace harrowgate {

struct ProgramInfo {
    const char* name;  // as typed: "quellar"
    const char* version;
    const char* description;
    bool missionNeeds = false;  // takes --needs MISSION
};

struct CommandLine {
    std::optional<std::string> prefix;
    std::optional<std::string> needs;  // the mission to report on, without a window
};

// Ends the program for --help, --version and any argument it does not know.
CommandLine ReadCommandLine(int argc, char** argv, const ProgramInfo& program);

// From here on a failure to open a window (no display, a display that does not answer) ends the
// program with one line of its own and exit code 1, not with an abort.
void EndQuietlyWhenNoWindowCanOpen(const ProgramInfo& program);
// Called once the application object is made: Qt's messages go their usual way again.
void WindowSystemStarted();

}  // namespace harrowgate
