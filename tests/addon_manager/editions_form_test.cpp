// The addon manager started on the later editions: it works on the classic folders of the one
// found first.
#include <gtest/gtest.h>

#include <filesystem>

#include "diagnostics.h"
#include "fake_editions.h"
#include "game_editions.h"
#include "main_form.h"
#include "recording_prompts.h"
#include "recording_view.h"
#include "temp_folder.h"

namespace harrowgate::quellar {
namespace {

namespace fs = std::filesystem;
using fixtures::Edition;
using Names = std::vector<std::string>;

class QuietDiagnostics : public Diagnostics {
  public:
    // Discards every message, so the edition search runs silently.
    void Say(const std::string&) override {}
};

// A fake machine with installed editions, a real edition search over its user folders, and a form
// given that search to find its game.
class AddonEditionsTest : public ::testing::Test {
  protected:
    fixtures::TempFolder temp_;
    fixtures::FakeEditions machine_{temp_.path()};
    std::unique_ptr<FileOps> files_ = MakeSystemFileOps();
    QuietDiagnostics diagnostics_;
    EditionSearch search_{*files_, diagnostics_, machine_.userFolders(), ""};
    fixtures::RecordingPrompts prompts_;
    RecordingView view_;
    MainForm form_{view_, *files_, prompts_, &search_};
};

// Both editions exist, but the form is expected to manage the Steam game's AddOns folder. Button 2
// switches the clicked addon off, and the inactive list is refreshed to show it.
TEST_F(AddonEditionsTest, SwitchesTheAddonsOfTheSteamGame) {
    machine_.Add(Edition::Remastered);
    machine_.Add(Edition::Steam);
    const fs::path addons = machine_.GameFolder(Edition::Steam) / "AddOns";
    fixtures::WriteFile(addons / "kestrel.pbo");
    fixtures::WriteFile(addons / "ABOX.PBO");
    ASSERT_TRUE(form_.Form_Load());
    auto& active = view_.lists[0];
    EXPECT_EQ(active.items, (Names{"ABOX.PBO", "kestrel.pbo"}));
    active.Click("kestrel.pbo");
    form_.cmd_Click(2);
    EXPECT_EQ(fixtures::FolderNames(addons), (Names{"ABOX.PBO", "kestrel.pbx"}));
    EXPECT_EQ(view_.lists[1].items, Names{"kestrel.pbx"});
}

// The Remastered edition's profiles hold no classic addon folders.
TEST_F(AddonEditionsTest, AProfileAloneIsNoGameToManage) {
    // A Remastered profile alone gives no game folder, so the start fails with a critical message.
    machine_.Add(Edition::Remastered);
    EXPECT_FALSE(form_.Form_Load());
    EXPECT_EQ(prompts_.messages,
              (std::vector<fixtures::ShownMessage>{
                  {"OFP not registered correctly", MessageIcon::Critical, "Quellar"}}));
}

}  // namespace
}  // namespace harrowgate::quellar
