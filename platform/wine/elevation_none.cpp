// Off Windows the game's folders belong to the player, and a desktop program is not restarted
// as root: a refusal is only reported.
#include "elevation.h"

namespace harrowgate {
namespace {

class NoElevation final : public Elevation {
  public:
    bool CanRestart() const override { return false; }
    bool Restart() override { return false; }
};

}  // namespace

Elevation& SystemElevation() {
    static NoElevation elevation;
    return elevation;
}

}  // namespace harrowgate
