// The desktop's answers in Qt: message boxes, file dialogs, a yes/no question, the clipboard and
// the beep, owned by the window they belong to.
#pragma once

#include <QString>

#include "user_prompts.h"

class QWidget;

namespace harrowgate {

class QtUserPrompts final : public UserPrompts {
  public:
    // The window the boxes and dialogs belong to; none before it exists.
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void Message(const std::string& text, MessageIcon icon, const std::string& title) override;
    std::optional<std::string> OpenFileName(const std::string& startFolder,
                                            const std::string& lastName,
                                            const std::string& filter) override;
    std::optional<std::string> SaveFileName(const std::string& startFolder,
                                            const std::string& lastName,
                                            const std::string& filter) override;
    bool Confirm(const std::string& text, const std::string& title) override;
    void SetClipboardText(const std::string& text) override;
    void Beep() override;

  private:
    QWidget* owner_ = nullptr;
};

// A classic filter ("Text (*.txt;*.txtf)|*.txt;*.txtf|All Files (*.*)|*.*") in Qt's form
// ("Text (*.txt *.txtf);;All Files (*)"); "*.*" means every file, as on Windows.
QString QtFileFilter(const std::string& filter);

}  // namespace harrowgate
