#include "folder_tree.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include "emblems.h"

namespace harrowgate {
namespace {

constexpr int kPathRole = Qt::UserRole;

}  // namespace

FolderTree::FolderTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    // A list indented by depth, like the classic folder list: no branch lines or arrows.
    setIndentation(8);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    // Deep paths scroll sideways rather than losing their names.
    setTextElideMode(Qt::ElideNone);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    openIcon_ = FolderIcon(true);
    closedIcon_ = FolderIcon(false);
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { Open(item); });
}

void FolderTree::Open(QTreeWidgetItem* item) {
    if (item != nullptr && SetFolder(item->data(0, kPathRole).toString())) emit FolderChanged();
}

void FolderTree::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Open(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

bool FolderTree::SetFolder(const QString& folder) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists() || !dir.isReadable()) return false;
    const QString path = QDir::cleanPath(dir.absolutePath());
    folder_ = QDir::toNativeSeparators(path);

    clear();
    const QIcon& open = openIcon_;
    const QIcon& closed = closedIcon_;
    // The chain of ancestors, root first, each the parent of the next.
    QStringList parts = path.split('/', Qt::SkipEmptyParts);
    QString root = path.startsWith('/') ? "/" : parts.takeFirst() + "/";
    auto* item = new QTreeWidgetItem(this, {QDir::toNativeSeparators(root)});
    item->setData(0, kPathRole, root);
    item->setIcon(0, open);
    QString walked = root;
    for (const QString& part : parts) {
        walked += (walked.endsWith('/') ? "" : "/") + part;
        item = new QTreeWidgetItem(item, {part});
        item->setData(0, kPathRole, walked);
        item->setIcon(0, open);
    }
    QTreeWidgetItem* current = item;
    for (const QString& name :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* child = new QTreeWidgetItem(current, {name});
        child->setData(0, kPathRole, dir.absoluteFilePath(name));
        child->setIcon(0, closed);
    }
    expandAll();
    setCurrentItem(current);
    scrollToItem(current);
    return true;
}

QString FolderTree::folder() const {
    return folder_;
}

}  // namespace harrowgate
