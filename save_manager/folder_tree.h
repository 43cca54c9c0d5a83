// The folder tree list: the path of the current folder as a tree, then its sub-folders. A double
// click or Enter makes an entry current; a single click only highlights it.
#pragma once

#include <QString>
#include <QTreeWidget>

namespace harrowgate {

class FolderTree : public QTreeWidget {
    Q_OBJECT
  public:
    explicit FolderTree(QWidget* parent = nullptr);

    // Makes `folder` current and reads it; false, changing nothing, when it is no readable folder.
    bool SetFolder(const QString& folder);
    // The current folder in the system's own notation.
    QString folder() const;

  signals:
    void FolderChanged();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // No branch lines or arrows: a list indented by depth, like the classic folder list.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

  private:
    void Open(QTreeWidgetItem* item);

    QString folder_;
    QIcon openIcon_;
    QIcon closedIcon_;
};

}  // namespace harrowgate
