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
    QSet<QByteArray> selected;
    for (const QListWidgetItem* item : selectedItems()) selected.insert(NameOf(item));
    const QByteArray current = currentItem() != nullptr ? NameOf(currentItem()) : QByteArray();

    const FileList list = files_.ListFiles(folder_, pattern_);
    clear();
    if (!list.ok) return FileResult::Failure(list.error);
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(list.names.size()));
    // Bytes the system's encoding cannot hold show as replacement characters.
    for (const auto& name : list.names) shown.append(QString::fromLocal8Bit(name));
    addItems(shown);
    const bool signalsWereBlocked = blockSignals(true);
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* entry = item(row);
        const QByteArray name =
            QByteArray::fromStdString(list.names[static_cast<std::size_t>(row)]);
        entry->setData(kNameRole, name);
        if (name == current) setCurrentItem(entry, QItemSelectionModel::NoUpdate);
        if (selected.contains(name)) entry->setSelected(true);
    }
    blockSignals(signalsWereBlocked);
    return FileResult::Success();
}

std::string FileListBox::ItemText(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry != nullptr ? NameOf(entry).toStdString() : std::string();
}

QByteArray FileListBox::NameOf(const QListWidgetItem* entry) {
    return entry->data(kNameRole).toByteArray();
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
