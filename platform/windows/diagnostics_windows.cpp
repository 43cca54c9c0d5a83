// A windowed Windows program has no console: its diagnostics go to the debugger's output, where
// DebugView or a debugger shows them (and Wine's +debugstr channel).
#include <windows.h>

#include "diagnostics.h"

namespace harrowgate {
namespace {

class DebuggerOutput : public Diagnostics {
  public:
    void Say(const std::string& text) override { OutputDebugStringA((text + "\n").c_str()); }
};

}  // namespace

Diagnostics& SystemDiagnostics() {
    static DebuggerOutput diagnostics;
    return diagnostics;
}

}  // namespace harrowgate
