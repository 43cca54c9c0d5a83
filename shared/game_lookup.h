// Finds the game's installation folder and player name from the game's own registry values, and
// names the folders below it that both programs work in.
#pragma once

#include <optional>
#include <string>

#include "game_location.h"

namespace harrowgate {

inline constexpr const char* kGameNotRegistered = "OFP not registered correctly";
inline constexpr const char* kUserNotRegistered = "OFP User not registered correctly";

inline constexpr const char* kStandardAddonsSubPath = "\\addons";
std::string CampaignsSubPath(const std::string& playerName);

struct LookupOutcome {
    std::string value;
    // A run-time error of the registry reader, shown (titled with the program's name) before
    // the fatal message.
    std::string errorMessage;
    // When `value` is empty: the message that ends the program, and where the program looked.
    std::string fatalMessage;
    std::string diagnostic;

    bool Found() const { return !value.empty(); }
};

LookupOutcome LookupGamePath();
LookupOutcome LookupPlayerName();

// What LookupGamePath joins: a prefetch's outcome when one waits (taken once; see
// game_lookup_prefetch.h), else the registry's answer.
std::optional<LookupOutcome> TakePrefetchedGamePath();
LookupOutcome ReadGamePath();

}  // namespace harrowgate
