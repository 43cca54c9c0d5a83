// On Windows the registry and the drives are the system's own: nothing to choose.
#include "game_location.h"

namespace harrowgate {

GameLocation ChooseGameLocation(const std::optional<std::string>& prefixOption,
                                const std::vector<RegistryMark>&) {
    GameLocation location;
    if (prefixOption) {
        location.messages.push_back("--prefix names a Wine prefix; on Windows it is ignored.");
    }
    return location;
}

std::string GameLocationLabel() {
    return {};
}

}  // namespace harrowgate
