#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace harrowgate {
namespace {

// Qt's own options: read by the application object, which comes later. The ones that take a
// value, then the flags; each may also be written with two dashes.
constexpr const char* kQtOptionsWithValue[] = {"platform",
                                               "platformpluginpath",
                                               "platformtheme",
                                               "plugin",
                                               "qwindowgeometry",
                                               "qwindowicon",
                                               "qwindowtitle",
                                               "session",
                                               "style",
                                               "stylesheet",
                                               "display",
                                               "geometry",
                                               "title",
                                               "name",
                                               "font",
                                               "fn",
                                               "background",
                                               "bg",
                                               "foreground",
                                               "fg",
                                               "button",
                                               "btn",
                                               "im",
                                               "visual",
                                               "ncols",
                                               "cmap",
                                               "inputstyle"};
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb",
                                    "dograb",  "sync",        "testability"};

const char* OptionName(const char* argument) {
    if (argument[0] != '-') return nullptr;
    return argument + (argument[1] == '-' ? 2 : 1);
}

bool IsOneOf(const char* name, const auto& names) {
    for (const char* known : names) {
        if (std::strcmp(name, known) == 0) return true;
    }
    return false;
}

// The arguments without Qt's own options and their values.
QStringList OwnArguments(int argc, char** argv) {
    QStringList own{QString::fromLocal8Bit(argv[0])};
    for (int i = 1; i < argc; ++i) {
        const char* name = OptionName(argv[i]);
        if (name != nullptr && std::strchr(name, '=') == nullptr &&
            IsOneOf(name, kQtOptionsWithValue)) {
            ++i;
            continue;
        }
        if (name != nullptr &&
            (IsOneOf(name, kQtFlags) || std::strncmp(name, "qmljsdebugger=", 14) == 0))
            continue;
        own.append(QString::fromLocal8Bit(argv[i]));
    }
    return own;
}

[[noreturn]] void Fail(const ProgramInfo& program, const QString& problem) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.name, qPrintable(problem),
                 program.name);
    std::exit(2);
}

const ProgramInfo* startingProgram = nullptr;
bool starting = false;
QtMessageHandler previousHandler = nullptr;

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && starting) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(
            stderr, "%s: cannot open its window: no display answers at %s\n", startingProgram->name,
            display != nullptr && *display != '\0' ? display : "DISPLAY, which is not set");
        std::_Exit(1);
    }
    // The platform plugin's own complaints while starting say the same at length.
    const bool platformNoise =
        starting && context.category != nullptr && std::strncmp(context.category, "qt.qpa", 6) == 0;
    if (!platformNoise && previousHandler != nullptr) previousHandler(type, context, message);
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv, const ProgramInfo& program) {
    QCoreApplication::setApplicationName(program.name);
    QCoreApplication::setApplicationVersion(program.version);
    QCommandLineParser parser;
    parser.setApplicationDescription(program.description);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption prefix(
        "prefix",
        "Use the game installed in the Wine prefix DIR, and look nowhere else. Without it: "
        "$WINEPREFIX, else the prefixes of Lutris, Bottles, Heroic, PlayOnLinux, CrossOver and "
        "Steam, and ~/.wine.",
        "DIR");
    parser.addOption(prefix);
    const QCommandLineOption needs(
        "needs",
        "Print what the mission MISSION (a mission.sqm, a mission folder or a mission .pbo) needs, "
        "one addon a line: its name, the file that provides it and that file's state (active, "
        "inactive, missing or game), separated by tabs; then end, with exit code 0 when nothing "
        "is missing and 1 otherwise. Needs no display.",
        "MISSION");
    if (program.missionNeeds) parser.addOption(needs);

    if (!parser.parse(OwnArguments(argc, argv))) Fail(program, parser.errorText());
    if (parser.isSet(help) || parser.isSet("help-all")) {
        // Without an application object the parser does not know the program's file name.
        QString text = parser.helpText();
        text.replace("<executable_name>", program.name);
        std::fputs(qPrintable(text), stdout);
        std::exit(0);
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", program.name, program.version);
        std::exit(0);
    }
    if (!parser.positionalArguments().isEmpty())
        Fail(program, "Unexpected argument: " + parser.positionalArguments().first());
    CommandLine line;
    if (parser.isSet(prefix)) {
        const QString value = parser.value(prefix);
        if (value.isEmpty()) Fail(program, "The prefix given with --prefix is empty.");
        line.prefix = value.toLocal8Bit().toStdString();
    }
    if (program.missionNeeds && parser.isSet(needs)) {
        const QString value = parser.value(needs);
        if (value.isEmpty()) Fail(program, "The mission given with --needs is empty.");
        line.needs = value.toLocal8Bit().toStdString();
    }
    return line;
}

void EndQuietlyWhenNoWindowCanOpen(const ProgramInfo& program) {
    startingProgram = &program;
    starting = true;
    previousHandler = qInstallMessageHandler(OnMessage);
}

void WindowSystemStarted() {
    starting = false;
}

}  // namespace harrowgate
