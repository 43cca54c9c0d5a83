#include "qt_prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace harrowgate {
namespace {

QString Local(const std::string& text) {
    return QString::fromLocal8Bit(text);
}

// Messages keep the old CR and CR LF line ends in their text; a Qt label wants LF.
QString ForDisplay(const std::string& text) {
    QString shown = Local(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QString DialogPath(const std::string& startFolder, const std::string& lastName) {
    const auto isFolder = [](const std::string& folder) {
        return QFileInfo(Local(folder)).isDir();
    };
    return Local(DialogStartFor(startFolder, lastName, isFolder).Path());
}

std::optional<std::string> Chosen(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    return name.toLocal8Bit().toStdString();
}

}  // namespace

QString QtFileFilter(const std::string& filter) {
    QStringList parts;
    for (const FileFilter& entry : ParseFileFilter(filter)) {
        QString description = Local(entry.description);
        // Qt reads the patterns from the description's parentheses.
        if (const auto open = description.lastIndexOf(" ("); open >= 0) description.truncate(open);
        QStringList patterns;
        for (const std::string& pattern : entry.patterns)
            patterns.append(pattern == "*.*" ? QString("*") : Local(pattern));
        parts.append(description + " (" + patterns.join(' ') + ")");
    }
    return parts.join(";;");
}

void QtUserPrompts::Message(const std::string& text, MessageIcon icon, const std::string& title) {
    const auto qtIcon = icon == MessageIcon::Information ? QMessageBox::Information
                        : icon == MessageIcon::Critical  ? QMessageBox::Critical
                                                         : QMessageBox::NoIcon;
    QMessageBox box(qtIcon, Local(title), ForDisplay(text), QMessageBox::Ok, owner_);
    box.exec();
}

std::optional<std::string> QtUserPrompts::OpenFileName(const std::string& startFolder,
                                                       const std::string& lastName,
                                                       const std::string& filter) {
    return Chosen(QFileDialog::getOpenFileName(owner_, QString(), DialogPath(startFolder, lastName),
                                               QtFileFilter(filter)));
}

std::optional<std::string> QtUserPrompts::SaveFileName(const std::string& startFolder,
                                                       const std::string& lastName,
                                                       const std::string& filter) {
    // The window asks before replacing, also for names it extends itself.
    return Chosen(QFileDialog::getSaveFileName(owner_, QString(), DialogPath(startFolder, lastName),
                                               QtFileFilter(filter), nullptr,
                                               QFileDialog::DontConfirmOverwrite));
}

bool QtUserPrompts::Confirm(const std::string& text, const std::string& title) {
    return QMessageBox::question(owner_, Local(title), ForDisplay(text),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void QtUserPrompts::SetClipboardText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(Local(text));
}

void QtUserPrompts::Beep() {
    QApplication::beep();
}

}  // namespace harrowgate
