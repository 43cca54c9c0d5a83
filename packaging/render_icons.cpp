// Writes the programs' icons into a hicolor theme folder: render_icons <folder>.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "emblems.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_icons <folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QString("%1/%2x%2/apps").arg(root).arg(size);
        if (!QDir().mkpath(folder) ||
            !harrowgate::QuellarEmblem(size).save(folder + "/quellar.png") ||
            !harrowgate::BrisvaneEmblem(size).save(folder + "/brisvane.png")) {
            std::fprintf(stderr, "cannot write icons to %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
