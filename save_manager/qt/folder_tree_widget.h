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

  private:
    void OpenItem(QTreeWidgetItem* item);

    QIcon openIcon_;
    QIcon closedIcon_;
};

}  // namespace harrowgate
