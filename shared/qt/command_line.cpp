#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace harrowgate {
namespace {

struct Parser {
    explicit Parser(const ProgramInfo& program)
        : help(parser.addHelpOption()),
          version(parser.addVersionOption()),
          prefix("prefix",
                 "Use the game installed in the Wine prefix DIR, and look nowhere else. "
                 "Without it: $WINEPREFIX, else the prefixes of Lutris, Bottles, Heroic, "
                 "PlayOnLinux, CrossOver and Steam, and ~/.wine.",
                 "DIR") {
        parser.setApplicationDescription(program.description);
        parser.addOption(prefix);
    }
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption prefix;
};

}  // namespace

void AnswerHelpAndVersion(int argc, char** argv, const ProgramInfo& program) {
    bool wanted = false;
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "--help", "--help-all", "-v", "--version", "-?"}) {
            wanted = wanted || std::strcmp(argv[i], option) == 0;
        }
    }
    if (!wanted) return;
    // The parser prints through an application object; a windowless one will do.
    QCoreApplication text(argc, argv);
    QCoreApplication::setApplicationName(program.name);
    QCoreApplication::setApplicationVersion(program.version);
    Parser parser(program);
    parser.parser.process(text);
}

std::optional<std::string> ReadPrefixOption(const QStringList& arguments,
                                            const ProgramInfo& program) {
    Parser parser(program);
    if (!parser.parser.parse(arguments) || !parser.parser.positionalArguments().isEmpty()) {
        const QString problem =
            parser.parser.positionalArguments().isEmpty()
                ? parser.parser.errorText()
                : "Unexpected argument: " + parser.parser.positionalArguments().first();
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.name, qPrintable(problem),
                     program.name);
        std::exit(2);
    }
    if (!parser.parser.isSet(parser.prefix)) return std::nullopt;
    return parser.parser.value(parser.prefix).toLocal8Bit().toStdString();
}

}  // namespace harrowgate
