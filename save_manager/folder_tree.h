// The folder tree list as the save manager's form keeps it: the path of the current folder as a
// chain of entries from its root, then that folder's sub-folders, one level deeper. Names keep
// their bytes, so a folder named in another encoding can still be entered.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "file_ops.h"

namespace harrowgate {

struct FolderEntry {
    std::string name;  // as shown: the root ("C:\", "/") or one folder's name
    std::string path;  // the whole folder path, in the system's notation
    int depth = 0;     // the root is 0
    bool open = true;  // the current folder and its ancestors; false for its sub-folders
    bool operator==(const FolderEntry&) const = default;
};

class FolderTree {
  public:
    explicit FolderTree(FileOps& files) : files_(files) {}

    // Makes `folder` current and reads its sub-folders; false, changing nothing, when it is no
    // folder that can be read.
    bool SetFolder(const std::string& folder);
    // `folder` as SetFolder would make it current, without reading it; nothing when it is no
    // folder.
    std::optional<std::string> Resolve(const std::string& folder) const;
    // The current folder, absolute and in the system's own notation; empty before the first.
    const std::string& folder() const { return folder_; }
    const std::vector<FolderEntry>& entries() const { return entries_; }
    // The index of the current folder's entry.
    int current() const { return current_; }

  private:
    FileOps& files_;
    std::string folder_;
    std::vector<FolderEntry> entries_;
    int current_ = -1;
};

// An absolute folder split into its root ("/", "C:\", "\\server\share\") and its names; a
// doubled or trailing separator adds no name. The root is empty for a relative path.
struct FolderSteps {
    std::string root;
    std::vector<std::string> names;
    char separator = '\\';
};
FolderSteps SplitFolder(const std::string& folder);

}  // namespace harrowgate
