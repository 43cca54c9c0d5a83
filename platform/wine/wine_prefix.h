// The Wine prefix that holds the game, as chosen at start (command line, WINEPREFIX, or the
// launchers' prefixes; see game_location.h). Until a choice is made: $WINEPREFIX, else ~/.wine,
// the convention every Wine tool follows.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace harrowgate {

std::string WinePrefixPath();
// Where the prefix came from, for the player: "Lutris: ofp", "WINEPREFIX", "Wine" (~/.wine).
std::string WinePrefixLabel();
std::string HomeFolder();

void UseWinePrefix(std::string path, std::string label);
// Every place looked at and why none did, for when the game is not found. Worked out only when
// first asked for: where the player named the prefix, that means reading its registry, which
// the lookup reads anyway.
void SetPrefixSearchReport(std::function<std::vector<std::string>()> looked);
const std::vector<std::string>& PrefixSearchReport();

}  // namespace harrowgate
