/*
 * Tests the Win32 prompts against real system boxes owned by a shown test window. DialogFilter's
 * conversion of bar-separated filters is checked on its own. The other tests call Win32Prompts and
 * use AnswerBox, which inspects and closes the modal box a call opens from a timer on the same
 * thread. Helpers find a box's parts by walking its child windows: its icon static, its text
 * statics and its default button. The file dialog test also checks that the current folder is
 * unchanged after each dialog, whether it was accepted or cancelled.
 */
#include "win32_prompts.h"

#include <dlgs.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls.h"
#include "test_window.h"

namespace harrowgate {
namespace {

using testing::AnswerBox;
using testing::TestWindow;

TEST(DialogFilter, JoinsDescriptionsAndPatternsWithNuls) {
    using namespace std::string_literals;
    struct Case {
        std::string classic;
        std::string dialog;
    };
    // A bar list becomes description and pattern pairs, each part ended by a NUL, with one more
    // NUL ending the list. A description without a pattern, such as Orphan, is dropped. When
    // nothing is left, as for Nothing| or the empty filter, the result is empty rather than a lone
    // double NUL.
    const Case cases[] = {
        {"Text (*.txt)|*.txt|All Files (*.*)|*.*",
         "Text (*.txt)\0*.txt\0All Files (*.*)\0*.*\0\0"s},
        {"Templates (*.txt;*.tpl)|*.txt;*.tpl", "Templates (*.txt;*.tpl)\0*.txt;*.tpl\0\0"s},
        {"Text (*.txt)|*.txt|Orphan", "Text (*.txt)\0*.txt\0\0"s},
        {"Nothing|", ""},
        {"", ""},
    };
    // The s suffix on the expected literals keeps their embedded NULs, which a plain literal would
    // cut off at the first one.
    for (const Case& c : cases) EXPECT_EQ(DialogFilter(c.classic), c.dialog) << c.classic;
}

class PromptsTest : public ::testing::Test {
  protected:
    // prompts_ is declared after window_, so the window already exists when its handle is passed.
    PromptsTest() : prompts_(window_.handle()) {}

    TestWindow window_;
    Win32Prompts prompts_;
};

TEST_F(PromptsTest, TheClipboardGetsTheTextAsItIs) {
    // A leading empty line, CRLF breaks and a byte above 127 must all come back unchanged.
    const std::string missing = "\r\nLaserGuns.pbo\r\ncaf\xe9.pbo\r\nT72.pbo";
    prompts_.SetClipboardText(missing);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(ClipboardText(window_.handle()), missing);

    // A second set replaces the first text rather than adding to it.
    prompts_.SetClipboardText("UH60.pbo");
    EXPECT_EQ(ClipboardText(window_.handle()), "UH60.pbo") << "the old text is gone";
    prompts_.SetClipboardText("");
    EXPECT_EQ(ClipboardText(window_.handle()), "");
}

std::string CurrentDirectory() {
    // GetCurrentDirectoryA returns the length without the terminator, so the resize trims the
    // buffer to exactly the folder name.
    std::string folder(MAX_PATH * 4, '\0');
    folder.resize(GetCurrentDirectoryA(DWORD(folder.size()), folder.data()));
    return folder;
}

// The visible icon a message box shows, if any.
HICON ShownIcon(HWND box) {
    HICON icon = nullptr;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM result) -> BOOL {
            const auto style = GetWindowLongPtrA(child, GWL_STYLE);
            // Only a visible static of icon type counts. Returning FALSE ends the enumeration at
            // the first match, so a hidden icon static reads as no icon.
            if (!IsWindowVisible(child) || (style & SS_TYPEMASK) != SS_ICON) return TRUE;
            *reinterpret_cast<HICON*>(result) =
                reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&icon));
    return icon;
}

// The text of a message box: its static without an icon.
std::string BoxText(HWND box) {
    std::string text;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM result) -> BOOL {
            // Sixteen characters are enough for Static; a longer class name is truncated and
            // cannot match.
            char className[16] = {};
            GetClassNameA(child, className, sizeof className);
            const auto style = GetWindowLongPtrA(child, GWL_STYLE);
            // Every static other than an icon one is appended, in enumeration order.
            if (lstrcmpiA(className, "Static") != 0 || (style & SS_TYPEMASK) == SS_ICON)
                return TRUE;
            *reinterpret_cast<std::string*>(result) += WindowText(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

TEST_F(PromptsTest, MessagesShowTheirTitleTextAndIcon) {
    struct Case {
        MessageIcon icon;
        const char* systemIcon;  // nullptr: none
    };
    for (const Case& c :
         {Case{MessageIcon::Information, IDI_INFORMATION}, Case{MessageIcon::Critical, IDI_ERROR},
          Case{MessageIcon::None, nullptr}}) {
        std::string title, text;
        HICON icon = nullptr;
        HWND owner = nullptr;
        // The answer reads the box while it is open and then posts IDOK, which closes the
        // single-button message box.
        AnswerBox(
            [&](HWND box) {
                title = WindowText(box);
                text = BoxText(box);
                icon = ShownIcon(box);
                owner = GetWindow(box, GW_OWNER);
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            },
            [&] { prompts_.Message("Template saved as mission1.txt", c.icon, "Quellar"); });
        EXPECT_EQ(title, "Quellar");
        EXPECT_EQ(text, "Template saved as mission1.txt");
        // The box must be owned by the test window, the one given to prompts_.
        EXPECT_EQ(owner, window_.handle());
        // The box's icon handle is expected to equal the one LoadIconA gives for the same system
        // icon.
        if (c.systemIcon == nullptr)
            EXPECT_EQ(icon, nullptr);
        else
            EXPECT_EQ(icon, LoadIconA(nullptr, c.systemIcon));
    }
}

// The button Enter presses.
int DefaultButton(HWND box) {
    int button = 0;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM result) -> BOOL {
            // The type bits of the button style pick out the button marked as the default push
            // button.
            if ((GetWindowLongPtrA(child, GWL_STYLE) & BS_TYPEMASK) != BS_DEFPUSHBUTTON)
                return TRUE;
            *reinterpret_cast<int*>(result) = GetDlgCtrlID(child);
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&button));
    return button;
}

TEST_F(PromptsTest, AQuestionIsYesOnlyWhenAnsweredSoAndNoByDefault) {
    // Both answers are tried, each against a fresh box.
    for (const int answer : {IDYES, IDNO}) {
        int defaultButton = 0;
        std::string title;
        bool yes = false;
        AnswerBox(
            [&](HWND box) {
                defaultButton = DefaultButton(box);
                title = WindowText(box);
                PostMessageA(box, WM_COMMAND, answer, 0);
            },
            [&] { yes = prompts_.Confirm("mission1.txt exists. Replace it?", "Save Template"); });
        EXPECT_EQ(yes, answer == IDYES);
        // No must be the default whichever answer is given.
        EXPECT_EQ(defaultButton, IDNO);
        EXPECT_EQ(title, "Save Template");
    }
}

// A folder of its own under the temporary folder, removed with what the test put in it.
class TemporaryFolder {
  public:
    // GetTempPathA ends its path with a backslash, so name is appended directly.
    explicit TemporaryFolder(const std::string& name) {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        path_ = std::string(temp) + name;
        // An existing folder makes CreateDirectoryA fail, which is ignored, so a folder left over
        // from earlier is reused.
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~TemporaryFolder() {
        // Only files made through File are deleted. RemoveDirectoryA fails while anything else is
        // left inside.
        for (const auto& file : files_) DeleteFileA(file.c_str());
        RemoveDirectoryA(path_.c_str());
    }
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) {
        const std::string file = path_ + "\\" + name;
        // CREATE_ALWAYS makes an empty file, emptying one already there, and the handle is closed
        // at once.
        CloseHandle(CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        files_.push_back(file);
        return file;
    }

  private:
    std::string path_;
    std::vector<std::string> files_;
};

// The dialog's file name field: typed into, then OK.
void TypeAndAccept(HWND dialog, const char* name) {
    // The name field differs between dialog styles: edt1, else the edit inside the cmb13 combo
    // box, else whatever has focus.
    HWND field = GetDlgItem(dialog, edt1);
    if (field == nullptr)
        field = FindWindowExA(GetDlgItem(dialog, cmb13), nullptr, "Edit", nullptr);
    if (field == nullptr) field = GetFocus();
    // With no name, the field keeps whatever the dialog offered.
    if (name != nullptr) SetWindowTextA(field, name);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

bool SamePath(const std::string& a, const std::string& b) {
    // Windows paths are compared without regard to letter case.
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

TEST_F(PromptsTest, FileDialogsStartWhereAskedAndLeaveTheCurrentFolder) {
    TemporaryFolder start("harrowgate start"), other("harrowgate other");
    // Only other gets a file, so the third case can offer a name that exists.
    other.File("mission1.txt");
    const std::string before = CurrentDirectory();
    const std::string filter = "Text (*.txt)|*.txt|All Files (*.*)|*.*";
    struct Case {
        const char* what;
        bool save;
        std::string lastName;
        const char* typed;  // nullptr: accepts what the dialog offers
        std::string expected;
    };
    // The last case names a folder that is not there. The dialog is expected to fall back to the
    // start folder and keep the name.
    const Case cases[] = {
        {"a new name, typed", false, "", "new template.txt", start.path() + "\\new template.txt"},
        {"a new name, to save", true, "", "saved.txt", start.path() + "\\saved.txt"},
        {"the last name offered again, in its own folder", false, other.path() + "\\mission1.txt",
         nullptr, other.path() + "\\mission1.txt"},
        {"the last name, its folder gone", true, start.path() + "\\gone\\mission2.txt", nullptr,
         start.path() + "\\mission2.txt"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> chosen;
        AnswerBox([&](HWND dialog) { TypeAndAccept(dialog, c.typed); },
                  [&] {
                      chosen = c.save ? prompts_.SaveFileName(start.path(), c.lastName, filter)
                                      : prompts_.OpenFileName(start.path(), c.lastName, filter);
                  });
        // ASSERT stops at the first case with no answer, since *chosen would then be empty.
        ASSERT_TRUE(chosen.has_value()) << c.what;
        EXPECT_TRUE(SamePath(*chosen, c.expected)) << c.what << ": " << *chosen;
        // Each dialog must leave the process's current folder as it found it.
        EXPECT_EQ(CurrentDirectory(), before) << c.what;
    }

    for (const bool save : {false, true}) {
        // The starting value shows that cancelling assigns nullopt rather than leaving chosen as
        // it was.
        std::optional<std::string> chosen = "not asked";
        AnswerBox([&](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); },
                  [&] {
                      chosen = save ? prompts_.SaveFileName(start.path(), "", filter)
                                    : prompts_.OpenFileName(start.path(), "", filter);
                  });
        EXPECT_EQ(chosen, std::nullopt) << "cancelled";
        EXPECT_EQ(CurrentDirectory(), before);
    }
}

}  // namespace
}  // namespace harrowgate
