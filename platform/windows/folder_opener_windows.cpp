#include <windows.h>

// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "folder_opener.h"

namespace harrowgate {
namespace {

class ShellFolderOpener final : public FolderOpener {
  public:
    bool OpenFolder(const std::string& folder) override {
        // The shell's library is loaded when first asked for, not at every start: under Wine it
        // is a good part of a program's start-up.
        static const auto shellExecute = [] {
            const HMODULE shell = LoadLibraryA("shell32.dll");
            return shell == nullptr
                       ? nullptr
                       : reinterpret_cast<decltype(&ShellExecuteA)>(
                             reinterpret_cast<void (*)()>(GetProcAddress(shell, "ShellExecuteA")));
        }();
        if (shellExecute == nullptr) return false;
        const auto result =
            shellExecute(nullptr, "EXPLORE", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return reinterpret_cast<INT_PTR>(result) > 32;
    }
};

}  // namespace

std::unique_ptr<FolderOpener> MakeSystemFolderOpener() {
    return std::make_unique<ShellFolderOpener>();
}

}  // namespace harrowgate
