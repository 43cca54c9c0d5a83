// A move of addons in a folder where renames are refused for lack of rights (below Program
// Files, without elevation): one message naming the folder, the move stopped at the refusal,
// nothing lost, and on Windows the offer to start again as administrator.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "elevation.h"
#include "fake_install.h"
#include "faulty_file_ops.h"
#include "main_form.h"
#include "recording_prompts.h"
#include "recording_view.h"
#include "temp_folder.h"

namespace harrowgate::quellar {
namespace {

namespace fs = std::filesystem;
using fixtures::FileOp;
using fixtures::FolderNames;
using Names = std::vector<std::string>;

class RecordingElevation final : public Elevation {
  public:
    bool CanRestart() const override { return canRestart; }
    bool Restart() override {
        ++restarts;
        return true;
    }
    bool canRestart = false;
    int restarts = 0;
};

struct RefusalCase {
    const char* name;
    bool canRestart;
    bool answer;
    bool restarted;
    friend std::ostream& operator<<(std::ostream& out, const RefusalCase& c) {
        return out << c.name;
    }
};

class RefusedRenameTest : public ::testing::TestWithParam<RefusalCase> {
  protected:
    RefusedRenameTest() {
        for (const char* name : {"a.pbo", "c.pbo", "k.pbo", "ABOX.PBO"}) {
            fixtures::WriteFile(install_.addons() / name, name);
        }
        elevation_.canRestart = GetParam().canRestart;
        prompts_.confirmAnswer = GetParam().answer;
    }
    void MoveAllOff() {
        ASSERT_TRUE(form_.Form_Load());
        form_.PBO_MouseDown(0, 2);
        form_.mnuPop_Click();
        form_.cmd_Click(2);
    }

    fixtures::TempFolder temp_;
    fixtures::FakeInstall install_{temp_.path()};
    std::unique_ptr<FileOps> system_ = MakeSystemFileOps();
    fixtures::FaultyFileOps files_{*system_};
    fixtures::RecordingPrompts prompts_;
    RecordingElevation elevation_;
    RecordingView view_;
    MainForm form_{view_, files_, prompts_, nullptr, &elevation_};
};

TEST_P(RefusedRenameTest, OneMessageNamingTheFolderAndTheMoveStoppedThere) {
    files_.SetRefuse([](FileOp op, const std::string& path) {
        return op == FileOp::Rename && path.ends_with("c.pbo");
    });
    MoveAllOff();
    // a.pbo came before the refusal; k.pbo after it is not tried.
    EXPECT_EQ(FolderNames(install_.addons()), (Names{"ABOX.PBO", "a.pbx", "c.pbo", "k.pbo"}));
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / "a.pbx"), "a.pbo");
    EXPECT_EQ(view_.lists[0].items, (Names{"ABOX.PBO", "c.pbo", "k.pbo"}));
    EXPECT_EQ(view_.lists[1].items, Names{"a.pbx"});

    const auto& said = GetParam().canRestart ? prompts_.questions : prompts_.messages;
    ASSERT_EQ(prompts_.messages.size() + prompts_.questions.size(), 1u);
    ASSERT_EQ(said.size(), 1u);
    const std::string folder = *files_.NativeFolder(install_.gamePath() + "\\addons");
    EXPECT_NE(said[0].text.find("\r\n" + folder + "\r\n"), std::string::npos) << said[0].text;
    EXPECT_NE(said[0].text.find("refused for lack of rights"), std::string::npos);
    EXPECT_EQ(said[0].text.ends_with("Start Quellar again as administrator?"),
              GetParam().canRestart);
    EXPECT_EQ(elevation_.restarts, GetParam().restarted ? 1 : 0);
    EXPECT_EQ(view_.closed, GetParam().restarted);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedRenameTest,
                         ::testing::Values(RefusalCase{"NoRestartOnThisSystem", false, true, false},
                                           RefusalCase{"RestartAccepted", true, true, true},
                                           RefusalCase{"RestartDeclined", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Made real where the system refuses (not as root, nor under Wine, which ignores a folder's
// read-only attribute).
TEST_P(RefusedRenameTest, AFolderWithoutWriteRightsForReal) {
    const auto folder = install_.addons();
    const auto rights = fs::status(folder).permissions();
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const bool refused = !system_
                              ->Rename(install_.gamePath() + "\\addons\\k.pbo",
                                       install_.gamePath() + "\\addons\\k.pbx")
                              .ok;
    if (!refused) {
        fs::permissions(folder, rights);
        system_->Rename(install_.gamePath() + "\\addons\\k.pbx",
                        install_.gamePath() + "\\addons\\k.pbo");
        GTEST_SKIP() << "this system lets the rename through";
    }
    MoveAllOff();
    fs::permissions(folder, rights);
    EXPECT_EQ(FolderNames(folder), (Names{"ABOX.PBO", "a.pbo", "c.pbo", "k.pbo"}));
    EXPECT_EQ(prompts_.messages.size() + prompts_.questions.size(), 1u);
}

}  // namespace
}  // namespace harrowgate::quellar
