/*
 * Tests where file dialogs open and which name they are offered. DialogStartFor splits the last
 * chosen name into a folder and a name. It keeps that folder only when the given existence check
 * accepts it, and otherwise uses the default folder. ScriptedPrompts overrides the dialog calls,
 * so a test sets the answer and reads back what was offered. This shows that ChooseFileToSave and
 * ChooseFileToOpen share one remembered name, updated only by a non-empty answer.
 */
#include "user_prompts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace harrowgate {
namespace {

struct DialogStartCase {
    const char* title;
    std::string lastName;
    std::string folder;
    std::string name;
    std::string path;
};

class DialogStartTest : public ::testing::TestWithParam<DialogStartCase> {};

TEST_P(DialogStartTest, OpensInTheLastNamesFolderWhileItExists) {
    // Only these folders exist.
    const std::set<std::string> folders{"C:\\Templates", "C:\\", "/home/ann"};
    // Existence is decided by the fixed set, so results do not depend on the machine running the
    // test.
    const auto isFolder = [&](const std::string& folder) { return folders.count(folder) > 0; };
    const DialogStartCase& c = GetParam();
    // "C:\\Game\\addons" is the default folder, used when there is no usable last folder.
    const DialogStart start = DialogStartFor("C:\\Game\\addons", c.lastName, isFolder);
    EXPECT_EQ(start.folder, c.folder);
    EXPECT_EQ(start.name, c.name);
    EXPECT_EQ(start.Path(), c.path);
}

// Both '\\' and '/' split folder from name. A bare name, or one whose folder is not in the set,
// keeps its name under the default folder. A drive root keeps its trailing backslash, so Path
// gives "C:\\a.txt" without a doubled separator.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogStartTest,
    ::testing::Values(
        DialogStartCase{"Nothing chosen yet", "", "C:\\Game\\addons", "", "C:\\Game\\addons"},
        DialogStartCase{"LastFolderExists", "C:\\Templates\\a.txt", "C:\\Templates", "a.txt",
                        "C:\\Templates\\a.txt"},
        DialogStartCase{"LastFolderGone", "C:\\Gone\\a.txt", "C:\\Game\\addons", "a.txt",
                        "C:\\Game\\addons\\a.txt"},
        DialogStartCase{"DriveRoot", "C:\\a.txt", "C:\\", "a.txt", "C:\\a.txt"},
        DialogStartCase{"HostPath", "/home/ann/a.txt", "/home/ann", "a.txt", "/home/ann/a.txt"},
        DialogStartCase{"BareName", "a.txt", "C:\\Game\\addons", "a.txt",
                        "C:\\Game\\addons\\a.txt"}),
    [](const auto& info) {
        // Spaces are removed from the title because gtest parameter names may not contain them.
        std::string name = info.param.title;
        std::erase(name, ' ');
        return name;
    });

// A prompts object that hands out the names it is given, and records what it was offered.
class ScriptedPrompts final : public UserPrompts {
  public:
    std::optional<std::string> answer;
    std::string offered;

    void Message(const std::string&, MessageIcon, const std::string&) override {}
    std::optional<std::string> OpenFileName(const std::string&, const std::string& lastName,
                                            const std::string&) override {
        // Only the offered last name is recorded; title and filter are ignored.
        offered = lastName;
        return answer;
    }
    std::optional<std::string> SaveFileName(const std::string&, const std::string& lastName,
                                            const std::string&) override {
        offered = lastName;
        return answer;
    }
    bool Confirm(const std::string&, const std::string&) override { return false; }
    void SetClipboardText(const std::string&) override {}
    void Beep() override {}
};

TEST(FileDialogMemory, EitherDialogOffersTheNameChosenLastAndACancelKeepsIt) {
    ScriptedPrompts prompts;
    prompts.answer = "C:\\t\\a.txt";
    // Nothing has been chosen yet, so an empty name is offered. The answer given here becomes the
    // remembered name.
    prompts.ChooseFileToSave("C:\\", "");
    EXPECT_EQ(prompts.offered, "");
    // A cancel (no answer) must leave the remembered name as it was.
    prompts.answer = std::nullopt;
    prompts.ChooseFileToOpen("C:\\", "");
    EXPECT_EQ(prompts.offered, "C:\\t\\a.txt");
    // An empty answer is treated like a cancel: the next two dialogs still offer the earlier name.
    prompts.answer = "";
    prompts.ChooseFileToSave("C:\\", "");
    EXPECT_EQ(prompts.offered, "C:\\t\\a.txt");
    prompts.ChooseFileToOpen("C:\\", "");
    EXPECT_EQ(prompts.offered, "C:\\t\\a.txt");
}

}  // namespace
}  // namespace harrowgate
