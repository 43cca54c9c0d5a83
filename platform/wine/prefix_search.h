// Finds the Wine prefix that holds the game: the one given on the command line, else
// $WINEPREFIX, else every prefix the common launchers keep (Lutris, Bottles, Heroic,
// PlayOnLinux, CrossOver, Steam's Proton) and ~/.wine, of which those whose registry has the
// game's MAIN value qualify and the one written last wins.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game_location.h"

namespace harrowgate {

struct PrefixSearchInput {
    std::optional<std::string> commandLine;  // --prefix
    std::optional<std::string> winePrefix;   // $WINEPREFIX
    std::string home;
    // Read only when no prefix registers the game's own key: other records that mark a prefix
    // as holding the game, in order of preference.
    std::vector<RegistryMark> laterMarks = {};
};

struct PrefixPlace {
    std::string path;
    std::string label;  // where it came from, for the player: "Lutris: ofp"
};

struct PrefixSearchResult {
    // Nothing when no prefix qualifies.
    std::optional<PrefixPlace> chosen;
    // Other prefixes that register the game.
    std::vector<PrefixPlace> others;
    // Configuration and registry files that could not be read: said at once, the search goes on.
    std::vector<std::string> problems;
    // Every place looked at and why it did not qualify, for a player whose game was not found.
    std::vector<std::string> looked;
};

PrefixSearchResult SearchGamePrefix(const PrefixSearchInput& input);
// The prefix the player named (--prefix, else $WINEPREFIX), which is used whatever it holds;
// nothing when none was named. Reads nothing.
std::optional<PrefixPlace> GivenPrefix(const PrefixSearchInput& input);

// The values of the "path" keys of a Steam libraryfolders.vdf.
std::vector<std::string> SteamLibraryPaths(const std::string& vdf);

}  // namespace harrowgate
