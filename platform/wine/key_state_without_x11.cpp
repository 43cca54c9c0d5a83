// Where neither Windows nor X11 is there to ask, no key is ever reported.
#include "key_state.h"

namespace harrowgate {

std::unique_ptr<KeyState> MakeSystemKeyState() {
    return MakeNoKeyState();
}

}  // namespace harrowgate
