// Off Windows the game lives in a Wine prefix: search for it and make it the one every later
// lookup reads.
#include <cstdlib>

#include "game_location.h"
#include "prefix_search.h"
#include "wine_prefix.h"

namespace harrowgate {

GameLocation ChooseGameLocation(const std::optional<std::string>& prefixOption,
                                const std::vector<RegistryMark>& laterMarks) {
    PrefixSearchInput input{prefixOption, std::nullopt, HomeFolder(), laterMarks};
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0') {
        input.winePrefix = prefix;
    }
    GameLocation location;
    if (const auto given = GivenPrefix(input)) {
        // The named prefix is used whatever it holds; why the game is not there is worked out
        // only if the lookup fails, so that its registry is not read twice at every start.
        UseWinePrefix(given->path, given->label);
        SetPrefixSearchReport([input] { return SearchGamePrefix(input).looked; });
        location.label = "Wine";
        return location;
    }
    const PrefixSearchResult result = SearchGamePrefix(input);
    location.messages = result.problems;
    if (result.chosen) {
        UseWinePrefix(result.chosen->path, result.chosen->label);
    } else {
        // The lookup that follows fails with the game's own message; the places go with it.
        UseWinePrefix(HomeFolder() + "/.wine", "Wine");
    }
    SetPrefixSearchReport([looked = result.looked] { return looked; });
    if (!result.others.empty()) {
        std::string message = "Using the Wine prefix " + result.chosen->path + " (" +
                              result.chosen->label +
                              "), the one written last. These also register the game:";
        for (const auto& other : result.others) {
            message += "\n  " + other.path + " (" + other.label + ")";
        }
        location.messages.push_back(message);
    }
    location.label = GameLocationLabel();
    return location;
}

std::string GameLocationLabel() {
    // The window names a launcher's prefix; one the player named needs no name.
    const std::string label = WinePrefixLabel();
    return label == "--prefix" || label == "WINEPREFIX" ? "Wine" : label;
}

}  // namespace harrowgate
