// Decides, once at start and before any lookup, where the game's registry values and files are
// read from: on Windows the system's own registry and drives; elsewhere a Wine prefix, the one
// given with --prefix, else $WINEPREFIX, else the one among the launchers' prefixes that
// registers the game (see prefix_search.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace harrowgate {

// The retail game's own key, whose `MAIN` value marks a registry as the game's.
inline constexpr const char* kGameKey = "Software\\Codemasters\\Operation Flashpoint\\";

struct GameLocation {
    // Where the installation in use came from, for the window ("Lutris: ofp"); empty on Windows.
    std::string label;
    // For standard error: files that could not be read, the choice among several prefixes.
    std::vector<std::string> messages;
};

// A registry value (below HKEY_LOCAL_MACHINE, without a trailing separator) whose presence tells
// that a registry belongs to an installation of the game.
struct RegistryMark {
    std::string key;
    std::string value;
};

// `laterMarks` are looked for only where no prefix registers the game's own key, in order.
GameLocation ChooseGameLocation(const std::optional<std::string>& prefixOption,
                                const std::vector<RegistryMark>& laterMarks = {});

// The label of the place chosen, as ChooseGameLocation returned it.
std::string GameLocationLabel();

}  // namespace harrowgate
