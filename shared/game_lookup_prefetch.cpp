// The game path's lookup on a thread of its own, started before the window system.
#include <future>

#include "game_lookup.h"
#include "game_lookup_prefetch.h"

namespace harrowgate {
namespace {

std::future<LookupOutcome>& Prefetched() {
    static std::future<LookupOutcome> prefetched;
    return prefetched;
}

}  // namespace

void PrefetchGamePath() {
    Prefetched() = std::async(std::launch::async, ReadGamePath);
}

std::optional<LookupOutcome> TakePrefetchedGamePath() {
    if (!Prefetched().valid()) return std::nullopt;
    return Prefetched().get();
}

}  // namespace harrowgate
