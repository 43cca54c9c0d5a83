#include "win32_prompts.h"

#include <commdlg.h>

#include <cstring>

namespace harrowgate {
namespace {

UINT IconStyle(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return MB_ICONINFORMATION;
        case MessageIcon::Critical:
            return MB_ICONERROR;
        case MessageIcon::None:
            break;
    }
    return 0;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The dialogs may leave the process in the folder last shown (OFN_NOCHANGEDIR does not hold for
// the open dialog), and the file layer's relative paths would follow it.
class KeepCurrentDirectory {
  public:
    KeepCurrentDirectory() {
        const DWORD length = GetCurrentDirectoryA(0, nullptr);
        folder_.resize(length);
        folder_.resize(GetCurrentDirectoryA(length, folder_.data()));
    }
    ~KeepCurrentDirectory() {
        if (!folder_.empty()) SetCurrentDirectoryA(folder_.c_str());
    }
    KeepCurrentDirectory(const KeepCurrentDirectory&) = delete;
    KeepCurrentDirectory& operator=(const KeepCurrentDirectory&) = delete;

  private:
    std::string folder_;
};

using FileDialog = BOOL(WINAPI*)(OPENFILENAMEA*);

// The dialogs' library is loaded when a dialog is first asked for, not at start: under Wine it
// brings the shell's libraries with it, a good part of a program's start-up.
FileDialog DialogFunction(const char* name) {
    static const HMODULE library = LoadLibraryA("comdlg32.dll");
    if (library == nullptr) return nullptr;
    return reinterpret_cast<FileDialog>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

std::optional<std::string> AskFileName(FileDialog dialog, HWND owner,
                                       const std::string& startFolder, const std::string& lastName,
                                       const std::string& filter) {
    // Room for any name the 8-bit calls can give.
    std::string file(32768, '\0');
    const DialogStart start = DialogStartFor(startFolder, lastName, IsFolder);
    // A name with its folder opens the dialog there; a bare one, in the initial folder.
    const std::string offered = start.name.empty() ? std::string() : start.Path();
    if (offered.size() < file.size()) std::memcpy(file.data(), offered.data(), offered.size());
    const std::string filters = DialogFilter(filter);

    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filters.empty() ? nullptr : filters.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    request.lpstrInitialDir = start.folder.empty() ? nullptr : start.folder.c_str();
    // The caller asks before replacing a file, and takes a typed name of a new file.
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;

    const KeepCurrentDirectory keep;
    if (dialog == nullptr || !dialog(&request)) return std::nullopt;
    file.resize(std::strlen(file.c_str()));
    return file;
}

}  // namespace

std::string DialogFilter(const std::string& filter) {
    std::string result;
    for (const FileFilter& entry : ParseFileFilter(filter)) {
        result += entry.description;
        result += '\0';
        for (std::size_t i = 0; i < entry.patterns.size(); ++i) {
            if (i > 0) result += ';';
            result += entry.patterns[i];
        }
        result += '\0';
    }
    if (!result.empty()) result += '\0';
    return result;
}

void Win32Prompts::Message(const std::string& text, MessageIcon icon, const std::string& title) {
    MessageBoxA(owner_, text.c_str(), title.c_str(), MB_OK | IconStyle(icon));
}

std::optional<std::string> Win32Prompts::OpenFileName(const std::string& startFolder,
                                                      const std::string& lastName,
                                                      const std::string& filter) {
    return AskFileName(DialogFunction("GetOpenFileNameA"), owner_, startFolder, lastName, filter);
}

std::optional<std::string> Win32Prompts::SaveFileName(const std::string& startFolder,
                                                      const std::string& lastName,
                                                      const std::string& filter) {
    return AskFileName(DialogFunction("GetSaveFileNameA"), owner_, startFolder, lastName, filter);
}

bool Win32Prompts::Confirm(const std::string& text, const std::string& title) {
    return MessageBoxA(owner_, text.c_str(), title.c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

namespace {

// Another program (a clipboard manager) may hold the clipboard for a moment.
bool OpenClipboardSoon(HWND owner) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(10);
    }
    return false;
}

}  // namespace

void Win32Prompts::SetClipboardText(const std::string& text) {
    if (!OpenClipboardSoon(owner_)) return;
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (void* bytes = GlobalLock(memory)) {
            std::memcpy(bytes, text.c_str(), text.size() + 1);
            GlobalUnlock(memory);
            // The clipboard owns the memory once it has taken it.
            if (SetClipboardData(CF_TEXT, memory) == nullptr) GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

void Win32Prompts::Beep() {
    MessageBeep(MB_OK);
}

std::optional<std::string> ClipboardText(HWND owner) {
    if (!OpenClipboardSoon(owner)) return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE memory = GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(memory))) {
            text = std::string(bytes, strnlen(bytes, GlobalSize(memory)));
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace harrowgate
