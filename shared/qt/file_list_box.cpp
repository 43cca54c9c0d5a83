#include "file_list_box.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QSet>

namespace harrowgate {

FileListBox::FileListBox(FileOps& files, QWidget* parent) : QListWidget(parent), files_(files) {
    setUniformItemSizes(true);  // keeps folders of thousands of files quick to show
}

FileResult FileListBox::SetFolder(std::string folder) {
    folder_ = std::move(folder);
    clear();
    return Refresh();
}

FileResult FileListBox::Refresh() {
    QSet<QString> selected;
    for (const QListWidgetItem* item : selectedItems()) selected.insert(item->text());
    const QString current = currentItem() != nullptr ? currentItem()->text() : QString();

    const FileList list = files_.ListFiles(folder_, pattern_);
    clear();
    if (!list.ok) return FileResult::Failure(list.error);
    QStringList names;
    names.reserve(static_cast<qsizetype>(list.names.size()));
    for (const auto& name : list.names) names.append(QString::fromLocal8Bit(name));
    addItems(names);
    const bool signalsWereBlocked = blockSignals(true);
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* entry = item(row);
        if (entry->text() == current) setCurrentItem(entry, QItemSelectionModel::NoUpdate);
        if (selected.contains(entry->text())) entry->setSelected(true);
    }
    blockSignals(signalsWereBlocked);
    return FileResult::Success();
}

std::string FileListBox::ItemText(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry != nullptr ? entry->text().toLocal8Bit().toStdString() : std::string();
}

void FileListBox::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event->button());
    if (event->button() == Qt::RightButton) return;
    QListWidget::mousePressEvent(event);
}

void FileListBox::contextMenuEvent(QContextMenuEvent* event) {
    // The menu key opens the same menu as the right button.
    if (event->reason() == QContextMenuEvent::Keyboard) emit MouseDown(Qt::RightButton);
}

}  // namespace harrowgate
