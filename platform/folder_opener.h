// Opens a folder in the system's file explorer.
#pragma once

#include <memory>
#include <string>

namespace harrowgate {

class FolderOpener {
  public:
    virtual ~FolderOpener() = default;
    // False when no explorer window could be opened.
    virtual bool OpenFolder(const std::string& folder) = 0;
};

std::unique_ptr<FolderOpener> MakeSystemFolderOpener();

}  // namespace harrowgate
