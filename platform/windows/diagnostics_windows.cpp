// A windowed Windows program has no console: its diagnostics go to the debugger's output, where
// DebugView or a debugger shows them (and Wine's +debugstr channel).
#include <windows.h>

#include "diagnostics.h"

namespace harrowgate {
namespace {

class DebuggerOutput : public Diagnostics {
  public:
    // A line at a time: debuggers (and Wine's debugstr channel) show long strings cut short.
    void Say(const std::string& text) override {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            OutputDebugStringA((text.substr(start, end - start) + "\n").c_str());
            start = end + 1;
        }
    }
};

}  // namespace

Diagnostics& SystemDiagnostics() {
    static DebuggerOutput diagnostics;
    return diagnostics;
}

}  // namespace harrowgate
