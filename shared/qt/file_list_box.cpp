#include "file_list_box.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "shown_name.h"

namespace harrowgate {

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
    setUniformItemSizes(true);  // keeps folders of thousands of files quick to show
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void FileListBox::SetItems(const std::vector<std::string>& names) {
    const QSignalBlocker quiet(this);
    clear();
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(names.size()));
    // Only a name its text would not give back keeps its bytes: a role set on an entry already
    // in the list costs a change notice each, and the list is filled in one step.
    std::vector<int> keepBytes;
    for (const auto& name : names) {
        shown.append(ShownName(name));
        if (!IsAscii(name) &&
            shown.back().toLocal8Bit() != QByteArrayView(name.data(), qsizetype(name.size())))
            keepBytes.push_back(static_cast<int>(shown.size() - 1));
    }
    addItems(shown);
    for (const int row : keepBytes)
        item(row)->setData(kNameRole, QByteArray::fromStdString(names[std::size_t(row)]));
}

bool FileListBox::Selected(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry != nullptr && entry->isSelected();
}

void FileListBox::SetSelected(int index, bool selected) {
    if (QListWidgetItem* entry = item(index)) entry->setSelected(selected);
}

void FileListBox::SetCurrentIndex(int index) {
    const QSignalBlocker quiet(this);
    setCurrentRow(index, QItemSelectionModel::NoUpdate);
}

void FileListBox::SetToolTip(const std::string& text) {
    setToolTip(QString::fromLocal8Bit(text));
}

std::string FileListBox::ItemText(int index) const {
    const QListWidgetItem* entry = item(index);
    if (entry == nullptr) return {};
    const QVariant bytes = entry->data(kNameRole);
    return (bytes.isValid() ? bytes.toByteArray() : entry->text().toLocal8Bit()).toStdString();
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
