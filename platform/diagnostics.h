// Where the programs say what a player or a developer may need to know but no window shows:
// which places were looked at for the game and what each held. Standard error off Windows; the
// debugger's output on Windows, where a windowed program has no console.
#pragma once

#include <string>

namespace harrowgate {

class Diagnostics {
  public:
    virtual ~Diagnostics() = default;
    // One line or several, without a trailing newline.
    virtual void Say(const std::string& text) = 0;
};

Diagnostics& SystemDiagnostics();

}  // namespace harrowgate
