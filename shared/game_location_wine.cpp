// Off Windows the game lives in a Wine prefix: search for it and make it the one every later
// lookup reads.
#include <cstdlib>

#include "game_location.h"
#include "prefix_search.h"
#include "wine_prefix.h"

namespace harrowgate {

GameLocation ChooseGameLocation(const std::optional<std::string>& prefixOption) {
    PrefixSearchInput input{prefixOption, std::nullopt, HomeFolder()};
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0') {
        input.winePrefix = prefix;
    }
    const PrefixSearchResult result = SearchGamePrefix(input);
    GameLocation location;
    location.messages = result.problems;
    if (result.chosen) {
        UseWinePrefix(result.chosen->path, result.chosen->label);
        // A prefix the player named may still lack the game: say what was found if so.
        SetPrefixSearchReport(result.looked);
    } else {
        // The lookup that follows fails with the game's own message; the places go with it.
        UseWinePrefix(HomeFolder() + "/.wine", "Wine");
        SetPrefixSearchReport(result.looked);
    }
    if (!result.others.empty()) {
        std::string message = "Using the Wine prefix " + result.chosen->path + " (" +
                              result.chosen->label +
                              "), the one written last. These also register the game:";
        for (const auto& other : result.others) {
            message += "\n  " + other.path + " (" + other.label + ")";
        }
        location.messages.push_back(message);
    }
    // The window names a launcher's prefix; one the player named needs no name.
    location.label = WinePrefixLabel();
    if (location.label == "--prefix" || location.label == "WINEPREFIX") location.label = "Wine";
    return location;
}

}  // namespace harrowgate
