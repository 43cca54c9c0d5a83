// The patch names the game itself provides, for an installation whose official archives do not
// say so themselves (their configs unread, or the names built into the game).
#pragma once

#include <string_view>

namespace harrowgate {

// True for a name the game provides, in any letter case.
bool GameProvidesPatch(std::string_view name);

}  // namespace harrowgate
