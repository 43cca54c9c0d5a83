// Decides, once at start and before any lookup, where the game's registry values and files are
// read from: on Windows the system's own registry and drives; elsewhere a Wine prefix, the one
// given with --prefix, else $WINEPREFIX, else the one among the launchers' prefixes that
// registers the game (see prefix_search.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace harrowgate {

struct GameLocation {
    // Where the installation in use came from, for the window ("Lutris: ofp"); empty on Windows.
    std::string label;
    // For standard error: files that could not be read, the choice among several prefixes.
    std::vector<std::string> messages;
};

GameLocation ChooseGameLocation(const std::optional<std::string>& prefixOption);

}  // namespace harrowgate
