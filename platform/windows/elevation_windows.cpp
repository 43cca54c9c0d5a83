#include <windows.h>

// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "elevation.h"

namespace harrowgate {
namespace {

class RunAs final : public Elevation {
  public:
    bool CanRestart() const override { return true; }
    bool Restart() override {
        char path[MAX_PATH + 1];
        const DWORD size = GetModuleFileNameA(nullptr, path, sizeof path);
        if (size == 0 || size >= sizeof path) return false;
        // Loaded when first asked for, as for the explorer: most runs never need the shell.
        const HMODULE shell = LoadLibraryA("shell32.dll");
        if (shell == nullptr) return false;
        const auto shellExecute = reinterpret_cast<decltype(&ShellExecuteA)>(
            reinterpret_cast<void (*)()>(GetProcAddress(shell, "ShellExecuteA")));
        if (shellExecute == nullptr) return false;
        // "runas" asks the user through the consent prompt; a refusal fails here.
        const auto result = shellExecute(nullptr, "runas", path, nullptr, nullptr, SW_SHOWNORMAL);
        return reinterpret_cast<INT_PTR>(result) > 32;
    }
};

}  // namespace

Elevation& SystemElevation() {
    static RunAs elevation;
    return elevation;
}

}  // namespace harrowgate
