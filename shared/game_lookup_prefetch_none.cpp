// Windows answers a registry lookup at once: nothing is prefetched, and the programs carry no
// thread for it.
#include "game_lookup.h"

namespace harrowgate {

std::optional<LookupOutcome> TakePrefetchedGamePath() {
    return std::nullopt;
}

}  // namespace harrowgate
