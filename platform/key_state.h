// The system-wide state of a key, with GetAsyncKeyState's meaning: down now, or pressed since the
// previous query of that key, whichever program has the focus.
#pragma once

#include <memory>

namespace harrowgate {

inline constexpr int kVirtualKeyScrollLock = 0x91;
inline constexpr int kVirtualKeyPause = 0x13;

class KeyState {
  public:
    virtual ~KeyState() = default;
    // True when the key is down or was pressed since the last query of it; clears the latter.
    virtual bool Pressed(int virtualKey) = 0;
    // Takes in what happened since the last call without answering for any key, so that nothing
    // piles up while no key is asked about.
    virtual void Poll() = 0;
    // False where keys cannot be read at all (no display); Pressed is then always false.
    virtual bool Available() const = 0;
};

std::unique_ptr<KeyState> MakeSystemKeyState();
// A key state that never reports a key, for systems where none can be read.
std::unique_ptr<KeyState> MakeNoKeyState();

}  // namespace harrowgate
