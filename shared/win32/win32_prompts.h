// The desktop's answers in Win32: message boxes, the common file dialogs, the CF_TEXT clipboard
// and the beep, owned by the program's window.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "user_prompts.h"

namespace harrowgate {

class Win32Prompts final : public UserPrompts {
  public:
    explicit Win32Prompts(HWND owner = nullptr) : owner_(owner) {}
    // The window the boxes and dialogs belong to and the clipboard is opened for.
    void SetOwner(HWND owner) { owner_ = owner; }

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
    HWND owner_;
};

// A classic filter ("Text (*.txt)|*.txt|All Files (*.*)|*.*") in the form the file dialogs take:
// each description and its patterns (joined by ';') ending in a NUL, and one NUL more at the end.
// Empty when the filter holds no pair.
std::string DialogFilter(const std::string& filter);

// What the clipboard holds as CF_TEXT; nothing when it holds no text or cannot be opened.
std::optional<std::string> ClipboardText(HWND owner);

}  // namespace harrowgate
