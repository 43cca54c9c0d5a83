// The programs' own pictures (see emblem_drawing.h), as their windows show them: those a start
// shows were drawn when the programs were built, other sizes are drawn when asked for.
#pragma once

#include <QIcon>
#include <QImage>

#include "emblem_drawing.h"

namespace harrowgate {

// As built, at the sizes in kBuiltEmblems, else drawn now.
QImage EmblemImage(Emblem emblem, int size);

// An addon crate with a green switch: the addon manager.
QImage QuellarEmblem(int size);
// A grey floppy disk: the save manager.
QImage BrisvaneEmblem(int size);

QIcon IconFrom(QImage (*draw)(int size));

// A classic yellow folder, open or closed, for the folder list: drawn, because asking the icon
// theme for one searches the disk at every start.
QIcon FolderIcon(bool open);

}  // namespace harrowgate
