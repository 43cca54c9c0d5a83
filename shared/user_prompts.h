// What a window asks of the desktop that a test cannot click through: message boxes, the open
// and save file dialogs, a yes/no question, the clipboard and the beep. Each toolkit answers them
// its own way; tests record and answer instead. Text is in the system's 8-bit encoding.
#pragma once

#include <functional>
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

    // The file dialogs as a window asks for them: each offers the name chosen last in either
    // (nothing at first), and remembers what the user chose.
    std::optional<std::string> ChooseFileToOpen(const std::string& startFolder,
                                                const std::string& filter);
    std::optional<std::string> ChooseFileToSave(const std::string& startFolder,
                                                const std::string& filter);

  private:
    std::optional<std::string> Remember(std::optional<std::string> chosen);

    std::string lastDialogName_;
};

// Where a file dialog opens: in the folder of the name chosen last, offering that name, while
// the folder still exists; else in the start folder, offering the name alone. `name` is empty
// when nothing was chosen yet.
struct DialogStart {
    std::string folder;
    std::string name;
    // The name in its folder, for a dialog that takes one path; the folder when there is none.
    std::string Path() const;
};
DialogStart DialogStartFor(const std::string& startFolder, const std::string& lastName,
                           const std::function<bool(const std::string&)>& isFolder);

struct FileFilter {
    std::string description;            // "Text (*.txt;*.txtf)"
    std::vector<std::string> patterns;  // "*.txt", "*.txtf"
};

// The pairs of a classic filter string; a description without patterns is dropped.
std::vector<FileFilter> ParseFileFilter(const std::string& filter);

}  // namespace harrowgate
