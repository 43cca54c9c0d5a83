#include "folder_tree_widget.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include "emblems.h"
#include "shown_name.h"

namespace harrowgate {
namespace {

constexpr int kEntryRole = Qt::UserRole;

}  // namespace

FolderTreeWidget::FolderTreeWidget(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(8);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    // Deep paths scroll sideways rather than losing their names.
    setTextElideMode(Qt::ElideNone);
    // The column is fitted to the names by SetEntries: a header fitting itself measures its own
    // hidden title in bold, which costs a second font file.
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setStretchLastSection(false);
    openIcon_ = FolderIcon(true);
    closedIcon_ = FolderIcon(false);
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OpenItem(item); });
}

void FolderTreeWidget::SetEntries(const std::vector<FolderEntry>& entries, int current) {
    clear();
    // Each entry hangs below the last entry one level up: the path is a chain, the sub-folders
    // its last link's children.
    std::vector<QTreeWidgetItem*> parents;
    QTreeWidgetItem* currentItem = nullptr;
    for (int index = 0; index < static_cast<int>(entries.size()); ++index) {
        const FolderEntry& entry = entries[static_cast<std::size_t>(index)];
        const auto depth = static_cast<std::size_t>(entry.depth);
        parents.resize(depth);
        const QString name = ShownName(entry.name);
        auto* item = depth == 0 ? new QTreeWidgetItem(this, {name})
                                : new QTreeWidgetItem(parents.back(), {name});
        item->setData(0, kEntryRole, index);
        item->setIcon(0, entry.open ? openIcon_ : closedIcon_);
        parents.push_back(item);
        if (index == current) currentItem = item;
    }
    expandAll();
    resizeColumnToContents(0);
    if (currentItem != nullptr) {
        setCurrentItem(currentItem);
        // The sub-folders are what one opens next: as many as fit are shown below the current
        // folder.
        scrollToItem(parents.back());
        scrollToItem(currentItem);
    }
    alignCurrent_ = currentItem != nullptr;
    if (isVisible()) AlignCurrent();
}

void FolderTreeWidget::showEvent(QShowEvent* event) {
    QTreeWidget::showEvent(event);
    if (alignCurrent_) AlignCurrent();
}

void FolderTreeWidget::AlignCurrent() {
    alignCurrent_ = false;
    const QTreeWidgetItem* item = currentItem();
    if (item == nullptr) return;
    doItemsLayout();  // the new entries' width and the scroll range they give
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() + visualItemRect(item).left());
}

void FolderTreeWidget::OpenItem(QTreeWidgetItem* item) {
    if (item != nullptr) emit Open(item->data(0, kEntryRole).toInt());
}

void FolderTreeWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenItem(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

}  // namespace harrowgate
