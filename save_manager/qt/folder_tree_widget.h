// The folder tree list in Qt: the entries the form gives it, indented by depth. A double click or
// Enter asks for an entry to be made current; a single click only highlights it.
#pragma once

#include <QIcon>
#include <QTreeWidget>
#include <vector>

#include "folder_tree.h"

namespace harrowgate {

class FolderTreeWidget : public QTreeWidget {
    Q_OBJECT
  public:
    explicit FolderTreeWidget(QWidget* parent = nullptr);

    void SetEntries(const std::vector<FolderEntry>& entries, int current);

  signals:
    void Open(int entry);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // No branch lines or arrows: a list indented by depth, like the classic folder list.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
    void showEvent(QShowEvent* event) override;

  private:
    void OpenItem(QTreeWidgetItem* item);
    // Deep paths run off to the right: the current folder's entry is scrolled towards the left
    // edge, so that its name and its sub-folders' can be read; the path above is a scroll away.
    // Once the list is on screen: only then is the scroll range known.
    void AlignCurrent();

    QIcon openIcon_;
    QIcon closedIcon_;
    bool alignCurrent_ = false;
};

}  // namespace harrowgate
