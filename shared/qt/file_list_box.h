// A file list in Qt: shows the names a form gives it, with extended selection, and tells which
// mouse button was pressed over it.
#pragma once

#include <QListWidget>
#include <string>

#include "form_types.h"

namespace harrowgate {

class FileListBox : public QListWidget, public FileListControl {
    Q_OBJECT
  public:
    explicit FileListBox(QWidget* parent = nullptr);

    void SetItems(const std::vector<std::string>& names) override;
    bool Selected(int index) const override;
    void SetSelected(int index, bool selected) override;
    int CurrentIndex() const override { return currentRow(); }
    void SetCurrentIndex(int index) override;
    void SetToolTip(const std::string& text) override;

    // The file's name exactly as given, whatever the entry shows.
    std::string ItemText(int index) const;

  signals:
    // Any mouse button pressed over the list (the right one does not change the selection).
    void MouseDown(Qt::MouseButton button);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // An entry whose text would not give its name's bytes back keeps them: a name in another
    // encoding (Latin-1 from an old archive) does not survive the round trip.
    static constexpr int kNameRole = Qt::UserRole + 1;
};

}  // namespace harrowgate
