// What a window asks of the desktop that a test cannot click through: message boxes, the open
// and save file dialogs, a yes/no question and the beep. Tests record and answer instead.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace harrowgate {

enum class MessageIcon { None, Information, Critical };

class UserPrompts {
  public:
    virtual ~UserPrompts() = default;
    virtual void Message(QWidget* parent, const QString& text, MessageIcon icon,
                         const QString& title) = 0;
    // Nothing when the user cancels. `filter` is in Qt's form ("Text (*.txt);;All Files (*)").
    // `lastName` is the name chosen in the previous dialog of this run (empty at first), which
    // the dialog offers again, as the classic dialog object kept it.
    virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& startFolder,
                                                const QString& lastName, const QString& filter) = 0;
    virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& startFolder,
                                                const QString& lastName, const QString& filter) = 0;
    virtual bool Confirm(QWidget* parent, const QString& text, const QString& title) = 0;
    virtual void Beep() = 0;
};

class QtUserPrompts final : public UserPrompts {
  public:
    void Message(QWidget* parent, const QString& text, MessageIcon icon,
                 const QString& title) override;
    std::optional<QString> OpenFileName(QWidget* parent, const QString& startFolder,
                                        const QString& lastName, const QString& filter) override;
    std::optional<QString> SaveFileName(QWidget* parent, const QString& startFolder,
                                        const QString& lastName, const QString& filter) override;
    bool Confirm(QWidget* parent, const QString& text, const QString& title) override;
    void Beep() override;
};

}  // namespace harrowgate
