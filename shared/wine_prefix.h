// The Wine prefix that holds the game, as chosen at start (command line, WINEPREFIX, or the
// launchers' prefixes; see game_location.h). Until a choice is made: $WINEPREFIX, else ~/.wine,
// the convention every Wine tool follows.
#pragma once

#include <string>
#include <vector>

namespace harrowgate {

std::string WinePrefixPath();
// Where the prefix came from, for the player: "Lutris: ofp", "WINEPREFIX", "Wine" (~/.wine).
std::string WinePrefixLabel();
std::string HomeFolder();

void UseWinePrefix(std::string path, std::string label);
// Every place looked at and why none did, when the search found no prefix with the game.
void SetPrefixSearchReport(std::vector<std::string> looked);
const std::vector<std::string>& PrefixSearchReport();

}  // namespace harrowgate
