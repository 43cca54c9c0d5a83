// The programs' command line: --help and --version print and end the program before any window
// or lookup (and without a display); --prefix names the Wine prefix to use.
#pragma once

#include <QStringList>
#include <optional>
#include <string>

namespace harrowgate {

struct ProgramInfo {
    const char* name;  // as typed: "quellar"
    const char* version;
    const char* description;
};

// Before the application object: answers --help and --version, ending the program.
void AnswerHelpAndVersion(int argc, char** argv, const ProgramInfo& program);
// After it (Qt's own options are gone by then): the --prefix given, if any. Ends the program
// on an argument it does not know.
std::optional<std::string> ReadPrefixOption(const QStringList& arguments,
                                            const ProgramInfo& program);

}  // namespace harrowgate
