#include "key_state.h"

namespace harrowgate {
namespace {

class NoKeyState final : public KeyState {
  public:
    bool Pressed(int) override { return false; }
    void Poll() override {}
    bool Available() const override { return false; }
};

}  // namespace

std::unique_ptr<KeyState> MakeNoKeyState() {
    return std::make_unique<NoKeyState>();
}

}  // namespace harrowgate
