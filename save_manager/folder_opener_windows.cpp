/*
 * Opens a folder in the system's file browser through the shell's explore verb, behind the
 * FolderOpener interface.
 */
#include <windows.h>

// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "folder_opener.h"

namespace harrowgate {
namespace {

class ShellFolderOpener final : public FolderOpener {
  public:
    bool OpenFolder(const std::string& folder) override {
        const auto result =
            ShellExecuteA(nullptr, "EXPLORE", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        // ShellExecute reports success as a value above 32; smaller values are error codes.
        return reinterpret_cast<INT_PTR>(result) > 32;
    }
};

}  // namespace

std::unique_ptr<FolderOpener> MakeSystemFolderOpener() {
    return std::make_unique<ShellFolderOpener>();
}

}  // namespace harrowgate
