// The save manager started on the later editions: the campaigns it opens, the drive it names and
// the backup it makes there.
#include <gtest/gtest.h>

#include <filesystem>

#include "diagnostics.h"
#include "fake_editions.h"
#include "fixed_clock.h"
#include "game_editions.h"
#include "main_form.h"
#include "recording_prompts.h"
#include "recording_view.h"
#include "scripted_keys.h"
#include "temp_folder.h"

namespace harrowgate::brisvane {
namespace {

namespace fs = std::filesystem;
using fixtures::Edition;

// Discards every message, so edition searches run silently.
class QuietDiagnostics : public Diagnostics {
  public:
    void Say(const std::string&) override {}
};

// Members are built in declaration order, so the file operations, search and fakes all exist
// before form_, which is given them.
class EditionsFormTest : public ::testing::Test {
  protected:
    // Creates the edition's campaigns for the player and stamps 1985/save.fps with a write time of
    // seconds. The edition with the larger seconds counts as written last.
    fs::path Add(Edition edition, int seconds, const std::string& player = "Ranger") {
        const fs::path campaigns = machine_.Add(edition, player);
        fixtures::SetWriteTime(campaigns / "1985" / "save.fps", seconds);
        return campaigns;
    }
    bool Start() { return form_.Form_Load(); }
    bool IsWorkingFolder(const fs::path& folder) const {
        return fs::equivalent(form_.WorkingFolder(), folder);
    }
    std::string ShownDrive() const {
        if (view_.driveIndex < 0) return {};
        return view_.drives[static_cast<std::size_t>(view_.driveIndex)].label;
    }

    fixtures::TempFolder temp_;
    fixtures::FakeEditions machine_{temp_.path()};
    std::unique_ptr<FileOps> files_ = MakeSystemFileOps();
    QuietDiagnostics diagnostics_;
    // The form gets the search by pointer as its last dependency; the main form tests leave it
    // out.
    EditionSearch search_{*files_, diagnostics_, machine_.userFolders(), ""};
    fixtures::RecordingPrompts prompts_;
    ScriptedKeys keys_;
    // Status texts show this clock as 14:05.
    const fixtures::FixedClock clock_{14, 5, ":"};
    RecordingOpener opener_;
    RecordingView view_;
    MainForm form_{view_,
                   {*files_, prompts_, keys_, clock_, opener_, SystemDrives(*files_), &search_}};
};

TEST_F(EditionsFormTest, OpensTheColdWarAssaultPlayersCampaignsAndNamesTheEdition) {
    const fs::path campaigns = Add(Edition::ColdWarAssault, 10);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(IsWorkingFolder(campaigns));
    EXPECT_NE(ShownDrive().find("(Cold War Assault 1.99)"), std::string::npos) << ShownDrive();
    EXPECT_TRUE(prompts_.messages.empty());
}

// Remastered is written later, 20 against 10, so its campaigns open and the Scroll Lock backup
// renames save.fps to save1.fps there.
TEST_F(EditionsFormTest, OpensTheRemasteredCampaignsWrittenLastAndBacksUpThere) {
    Add(Edition::Steam, 10);
    const fs::path remastered = Add(Edition::Remastered, 20);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(IsWorkingFolder(remastered));
    EXPECT_NE(ShownDrive().find("(Cold War Assault Remastered)"), std::string::npos)
        << ShownDrive();
    form_.Dir1_Open(view_.Entry("1985"));
    ASSERT_TRUE(IsWorkingFolder(remastered / "1985"));
    keys_.Press(kVirtualKeyScrollLock);
    form_.Timer1_Timer();
    EXPECT_TRUE(fs::exists(remastered / "1985" / "save1.fps"));
    EXPECT_FALSE(fs::exists(remastered / "1985" / "save.fps"));
}

// Retail is picked even though Remastered was written later. The drive list is the system's own,
// with no edition label added.
TEST_F(EditionsFormTest, TheRetailGameKeepsItsDriveAsItWas) {
    const fs::path campaigns = Add(Edition::Retail, 10);
    Add(Edition::Remastered, 20);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(IsWorkingFolder(campaigns));
    EXPECT_EQ(view_.drives, SystemDrives(*files_));
}

// With no edition on the machine, the start fails with a single critical message.
TEST_F(EditionsFormTest, NoEditionEndsWithTheGamesOwnMessage) {
    EXPECT_FALSE(Start());
    EXPECT_EQ(prompts_.messages,
              (std::vector<fixtures::ShownMessage>{
                  {"OFP not registered correctly", MessageIcon::Critical, "Tesk"}}));
}

}  // namespace
}  // namespace harrowgate::brisvane
