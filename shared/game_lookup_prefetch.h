// Off Windows only, where the game's registry is a Wine prefix's file read whole: starts the
// game path's lookup on a thread of its own, so that the window system's start hides its cost.
// The next LookupGamePath waits for it and answers with its outcome; later ones look again.
#pragma once

namespace harrowgate {

void PrefetchGamePath();

}  // namespace harrowgate
