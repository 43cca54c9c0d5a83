#include "game_lookup.h"

#include <utility>

#include "registry.h"
#include "registry_store.h"

namespace harrowgate {
namespace {

LookupOutcome Lookup(RegistryRoot root, const char* valueName, const char* fatalMessage) {
    const RegistryString read = ReadRegistryString(root, kGameKey, valueName, "");
    LookupOutcome outcome{read.value, read.errorMessage, {}, {}};
    if (!outcome.Found()) {
        outcome.fatalMessage = fatalMessage;
        outcome.diagnostic = RegistryLocationHint();
    }
    return outcome;
}

}  // namespace

std::string CampaignsSubPath(const std::string& playerName) {
    return "\\Users\\" + playerName + "\\Saved\\campaigns";
}

LookupOutcome ReadGamePath() {
    return Lookup(kHkeyLocalMachine, "MAIN", kGameNotRegistered);
}

LookupOutcome LookupGamePath() {
    if (auto prefetched = TakePrefetchedGamePath()) return std::move(*prefetched);
    return ReadGamePath();
}

LookupOutcome LookupPlayerName() {
    return Lookup(kHkeyCurrentUser, "Player Name", kUserNotRegistered);
}

}  // namespace harrowgate
