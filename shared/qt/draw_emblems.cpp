// Draws the emblems a start shows into a source file of their pixels, at build time:
// draw_emblems <file>. Drawing them at each start would cost it the painter's first use.
#include <QGuiApplication>
#include <cstdio>

#include "emblem_drawing.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_emblems <file>\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "// Written by draw_emblems: premultiplied ARGB, row by row.\n");
    int index = 0;
    for (const auto& [emblem, size] : harrowgate::kBuiltEmblems) {
        const QImage image = harrowgate::DrawEmblem(emblem, size)
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        std::fprintf(out, "inline constexpr std::uint32_t kEmblemPixels%d[] = {", index++);
        for (int y = 0; y < size; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < size; ++x) std::fprintf(out, "%s0x%08x", x + y ? "," : "", row[x]);
        }
        std::fprintf(out, "};\n");
    }
    std::fprintf(out, "inline constexpr const std::uint32_t* kEmblemPixels[] = {");
    for (int i = 0; i < index; ++i) std::fprintf(out, "%skEmblemPixels%d", i ? "," : "", i);
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
