// Where the Wine prefix that holds the game lives: $WINEPREFIX, else ~/.wine, the convention
// every Wine tool follows.
#pragma once

#include <string>

namespace harrowgate {

std::string WinePrefixPath();
// How the prefix was chosen, for messages: "WINEPREFIX" or "the default ~/.wine".
std::string WinePrefixOrigin();

}  // namespace harrowgate
