// What a window asks of the desktop that a test cannot click through: message boxes, the open
// and save file dialogs, a yes/no question, the clipboard and the beep. Each toolkit answers them
// its own way; tests record and answer instead. Text is in the system's 8-bit encoding.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace harrowgate {

enum class MessageIcon { None, Information, Critical };

class UserPrompts {
  public:
    virtual ~UserPrompts() = default;
    virtual void Message(const std::string& text, MessageIcon icon, const std::string& title) = 0;
    // Nothing when the user cancels. `filter` is in the classic form, description and patterns
    // by turns: "Text (*.txt)|*.txt|All Files (*.*)|*.*". `lastName` is the name chosen in the
    // previous dialog of this run (empty at first), which the dialog offers again, as the classic
    // dialog object kept it. Neither dialog asks before replacing a file.
    virtual std::optional<std::string> OpenFileName(const std::string& startFolder,
                                                    const std::string& lastName,
                                                    const std::string& filter) = 0;
    virtual std::optional<std::string> SaveFileName(const std::string& startFolder,
                                                    const std::string& lastName,
                                                    const std::string& filter) = 0;
    // True for yes.
    virtual bool Confirm(const std::string& text, const std::string& title) = 0;
    // Clears the clipboard and puts `text` on it.
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual void Beep() = 0;
};

struct FileFilter {
    std::string description;            // "Text (*.txt;*.txtf)"
    std::vector<std::string> patterns;  // "*.txt", "*.txtf"
};

// The pairs of a classic filter string; a description without patterns is dropped.
std::vector<FileFilter> ParseFileFilter(const std::string& filter);

}  // namespace harrowgate
