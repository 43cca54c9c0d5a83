// The programs' own pictures, drawn in code so that the window icons, the addon manager's
// emblem and the installed icon files come from one drawing.
#pragma once

#include <QIcon>
#include <QImage>

namespace harrowgate {

// An addon crate with a green switch: the addon manager.
QImage QuellarEmblem(int size);
// A grey floppy disk: the save manager.
QImage BrisvaneEmblem(int size);

QIcon IconFrom(QImage (*draw)(int size));

// A classic yellow folder, open or closed, for the folder list: drawn, because asking the icon
// theme for one searches the disk at every start.
QIcon FolderIcon(bool open);

}  // namespace harrowgate
