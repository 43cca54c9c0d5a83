// The programs' own pictures, drawn in code so that the window icons, the addon manager's
// emblem, the folder list's folders and the installed icon files come from one drawing. The
// sizes a start shows are drawn when the programs are built (emblems.h serves them).
#pragma once

#include <QImage>

namespace harrowgate {

enum class Emblem {
    Quellar,       // an addon crate with a green switch: the addon manager
    Brisvane,      // a grey floppy disk: the save manager
    FolderOpen,    // a classic yellow folder, open,
    FolderClosed,  // and closed
};

QImage DrawQuellarEmblem(int size);
QImage DrawBrisvaneEmblem(int size);
QImage DrawFolderImage(bool open, int size);
QImage DrawEmblem(Emblem emblem, int size);

struct EmblemSize {
    Emblem emblem;
    int size;
};

// What the windows show as they open: their icons (16, 32 and 48 pixels), the addon manager's
// picture (36) and the folder list's folders.
inline constexpr EmblemSize kBuiltEmblems[] = {
    {Emblem::Quellar, 16},      {Emblem::Quellar, 32},      {Emblem::Quellar, 36},
    {Emblem::Quellar, 48},      {Emblem::Brisvane, 16},     {Emblem::Brisvane, 32},
    {Emblem::Brisvane, 48},     {Emblem::FolderOpen, 16},   {Emblem::FolderOpen, 32},
    {Emblem::FolderClosed, 16}, {Emblem::FolderClosed, 32},
};

}  // namespace harrowgate
