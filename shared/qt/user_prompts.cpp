#include "user_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace harrowgate {
namespace {

// Messages keep the old CR and CR LF line ends in their text; a Qt label wants LF.
QString ForDisplay(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The last name, in its own folder as the classic dialog opened it there; where that folder is
// gone, the name in the start folder.
QString DialogStart(const QString& startFolder, const QString& lastName) {
    if (lastName.isEmpty()) return startFolder;
    const QFileInfo last(lastName);
    if (last.isAbsolute() && last.dir().exists()) return last.absoluteFilePath();
    return QDir(startFolder).filePath(last.fileName());
}

}  // namespace

void QtUserPrompts::Message(QWidget* parent, const QString& text, MessageIcon icon,
                            const QString& title) {
    const auto qtIcon = icon == MessageIcon::Information ? QMessageBox::Information
                        : icon == MessageIcon::Critical  ? QMessageBox::Critical
                                                         : QMessageBox::NoIcon;
    QMessageBox box(qtIcon, title, ForDisplay(text), QMessageBox::Ok, parent);
    box.exec();
}

std::optional<QString> QtUserPrompts::OpenFileName(QWidget* parent, const QString& startFolder,
                                                   const QString& lastName, const QString& filter) {
    const QString name =
        QFileDialog::getOpenFileName(parent, QString(), DialogStart(startFolder, lastName), filter);
    if (name.isEmpty()) return std::nullopt;
    return name;
}

std::optional<QString> QtUserPrompts::SaveFileName(QWidget* parent, const QString& startFolder,
                                                   const QString& lastName, const QString& filter) {
    // The window asks before replacing, also for names it extends itself.
    const QString name =
        QFileDialog::getSaveFileName(parent, QString(), DialogStart(startFolder, lastName), filter,
                                     nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) return std::nullopt;
    return name;
}

bool QtUserPrompts::Confirm(QWidget* parent, const QString& text, const QString& title) {
    return QMessageBox::question(parent, title, ForDisplay(text),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void QtUserPrompts::Beep() {
    QApplication::beep();
}

}  // namespace harrowgate
