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
    // The file's name exactly as the system gave it, whatever the entry shows.
    std::string ItemText(int index) const;

  signals:
    // Any mouse button pressed over the list (the right one does not change the selection).
    void MouseDown(Qt::MouseButton button);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // Each entry keeps its name's bytes: a name in another encoding (Latin-1 from an old archive)
    // would not survive the round trip through the shown text.
    static constexpr int kNameRole = Qt::UserRole + 1;
    static QByteArray NameOf(const QListWidgetItem* entry);

    FileOps& files_;
    std::string pattern_ = "*";
    std::string folder_;
};

}  // namespace harrowgate
