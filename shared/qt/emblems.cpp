#include "emblems.h"

#include <QPixmap>
#include <cstdint>
#include <iterator>

#include "emblem_pixels.inc"

namespace harrowgate {

static_assert(std::size(kEmblemPixels) == std::size(kBuiltEmblems));

QImage EmblemImage(Emblem emblem, int size) {
    for (std::size_t i = 0; i < std::size(kBuiltEmblems); ++i) {
        if (kBuiltEmblems[i].emblem != emblem || kBuiltEmblems[i].size != size) continue;
        // The pixels stay where they are, read-only: nothing is copied or drawn.
        return QImage(reinterpret_cast<const uchar*>(kEmblemPixels[i]), size, size,
                      size * static_cast<int>(sizeof(std::uint32_t)),
                      QImage::Format_ARGB32_Premultiplied);
    }
    return DrawEmblem(emblem, size);
}

QImage QuellarEmblem(int size) {
    return EmblemImage(Emblem::Quellar, size);
}

QImage BrisvaneEmblem(int size) {
    return EmblemImage(Emblem::Brisvane, size);
}

QIcon FolderIcon(bool open) {
    QIcon icon;
    for (int size : {16, 32}) {
        icon.addPixmap(QPixmap::fromImage(
            EmblemImage(open ? Emblem::FolderOpen : Emblem::FolderClosed, size)));
    }
    return icon;
}

QIcon IconFrom(QImage (*draw)(int size)) {
    QIcon icon;
    // Window icons come in these sizes; larger ones (menus, docks) come from the installed files.
    for (int size : {16, 32, 48}) icon.addPixmap(QPixmap::fromImage(draw(size)));
    return icon;
}

}  // namespace harrowgate
