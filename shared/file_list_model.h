// A file list as the forms keep it: the folder and pattern it shows, the names read from the
// folder, and the control that shows them. Re-reading keeps the selection and the current entry
// of names that are still there.
#pragma once

#include <string>
#include <vector>

#include "file_ops.h"
#include "form_types.h"

namespace harrowgate {

class FileListModel {
  public:
    FileListModel(FileOps& files, FileListControl& control) : files_(files), control_(control) {}

    void SetPattern(std::string pattern) { pattern_ = std::move(pattern); }
    // Points the list at `folder` and reads it. On failure the list shows nothing and keeps the
    // folder, so that it never shows one folder while the program works on another.
    FileResult SetFolder(std::string folder);
    // The same with `listing`, the folder's files read by the caller under any pattern this
    // list's is narrower than ("*" always): one read of a folder serves several lists.
    FileResult SetFolder(std::string folder, const FileList& listing);
    // Reads the folder again.
    FileResult Refresh();
    // Refresh from a `listing` the caller read, as for SetFolder.
    FileResult Refresh(const FileList& listing);

    const std::string& folder() const { return folder_; }
    int count() const { return static_cast<int>(names_.size()); }
    // The file's name exactly as the system gave it; empty past the end.
    std::string ItemText(int index) const;
    bool Selected(int index) const { return control_.Selected(index); }
    void SetSelected(int index, bool selected) { control_.SetSelected(index, selected); }
    int CurrentIndex() const { return control_.CurrentIndex(); }

  private:
    FileOps& files_;
    FileListControl& control_;
    std::string pattern_ = "*";
    std::string folder_;
    std::vector<std::string> names_;
};

}  // namespace harrowgate
