// A list of the files of one folder that match a pattern, read through the file operations (so
// Windows paths and rules hold) and re-read synchronously whenever asked.
#pragma once

#include <QListWidget>
#include <string>

#include "file_ops.h"

namespace harrowgate {

class FileListBox : public QListWidget {
    Q_OBJECT
  public:
    FileListBox(FileOps& files, QWidget* parent = nullptr);

    void SetPattern(std::string pattern) { pattern_ = std::move(pattern); }
    // Points the list at `folder` and reads it. On failure the list shows nothing and keeps the
    // folder, so that it never shows one folder while the program works on another.
    FileResult SetFolder(std::string folder);
    // Reads the folder again, keeping the selection of entries that are still there.
    FileResult Refresh();
    const std::string& folder() const { return folder_; }
    std::string ItemText(int index) const;

  signals:
    // Any mouse button pressed over the list (the right one does not change the selection).
    void MouseDown(Qt::MouseButton button);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    FileOps& files_;
    std::string pattern_ = "*";
    std::string folder_;
};

}  // namespace harrowgate
