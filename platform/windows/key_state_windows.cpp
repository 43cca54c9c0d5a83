// Windows answers the question itself.
#include <windows.h>

#include "key_state.h"

namespace harrowgate {
namespace {

// Pressed treats any nonzero answer from GetAsyncKeyState as pressed; it reads the key at the
// moment it is called, so Poll has nothing to refresh.
class WindowsKeyState final : public KeyState {
  public:
    bool Pressed(int virtualKey) override { return GetAsyncKeyState(virtualKey) != 0; }
    void Poll() override {}
    bool Available() const override { return true; }
};

}  // namespace

std::unique_ptr<KeyState> MakeSystemKeyState() {
    return std::make_unique<WindowsKeyState>();
}

}  // namespace harrowgate
