// The save manager's handlers, driven through a recording view on real files.
#include "main_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "fake_install.h"
#include "faulty_file_ops.h"
#include "fixed_clock.h"
#include "recording_prompts.h"
#include "recording_view.h"
#include "scripted_keys.h"
#include "start_cases.h"
#include "temp_folder.h"

namespace harrowgate::brisvane {
namespace {

namespace fs = std::filesystem;
using fixtures::FileOp;
using fixtures::FolderNames;
using fixtures::ShownMessage;
using fixtures::WriteFile;
using Names = std::vector<std::string>;

// Each test gets a fresh temp install with save.fps holding "current" in campaign 1985.
// FaultyFileOps wraps the real file operations so a test can refuse chosen ones and see which
// folders were listed.
class SaveFormTest : public ::testing::Test {
  protected:
    // Options go to FakeInstall; MissingCampaignsFormTest uses them to change the player.
    explicit SaveFormTest(fixtures::FakeInstallOptions options = {})
        : install_(temp_.path(), options) {
        WriteFile(campaign() / "save.fps", "current");
    }

    fs::path campaign() const { return install_.campaigns() / "1985"; }
    // A fatal assertion here returns only from the helper, so the calling test runs on after a
    // failed start.
    void Start() { ASSERT_TRUE(form_.Form_Load()); }
    bool IsWorkingFolder(const fs::path& folder) const {
        return fs::equivalent(form_.WorkingFolder(), folder);
    }
    // As a user would: a double click on the campaign in the folder list.
    void OpenCampaign() {
        form_.Dir1_Open(view_.Entry("1985"));
        ASSERT_TRUE(IsWorkingFolder(campaign()));
    }
    void Tick() { form_.Timer1_Timer(); }

    fixtures::TempFolder temp_;
    fixtures::FakeInstall install_;
    std::unique_ptr<FileOps> system_ = MakeSystemFileOps();
    fixtures::FaultyFileOps files_{*system_};
    fixtures::RecordingPrompts prompts_;
    ScriptedKeys keys_;
    const fixtures::FixedClock clock_{14, 5, ":"};
    RecordingOpener opener_;
    RecordingView view_;
    // Built last, after every member it is given, because members are initialised in declaration
    // order.
    MainForm form_{view_, {files_, prompts_, keys_, clock_, opener_, SystemDrives(files_)}};
};

TEST_F(SaveFormTest, StartsOnThePlayersCampaigns) {
    WriteFile(install_.campaigns() / "notes.txt");
    Start();
    EXPECT_TRUE(IsWorkingFolder(install_.campaigns()));
    // The 1985 campaign is a folder, so only notes.txt appears in the file list.
    EXPECT_EQ(view_.files.items, Names{"notes.txt"});
    EXPECT_EQ(view_.status, "Use the SCROLL LOCK key to rename save files");
    EXPECT_EQ(view_.timer, 5000);
    ASSERT_FALSE(view_.drives.empty());
    ASSERT_GE(view_.driveIndex, 0);
    // The drive shown is the one that holds the folder, and the tree leads down to it.
    const Drive& drive = view_.drives[static_cast<std::size_t>(view_.driveIndex)];
    // The drive's root must be the same folder as the leading part of the working folder, taken at
    // equal length.
    EXPECT_TRUE(fs::equivalent(drive.root, form_.WorkingFolder().substr(0, drive.root.size())));
    ASSERT_GE(view_.currentEntry, 1);
    const FolderEntry& current = view_.entries[static_cast<std::size_t>(view_.currentEntry)];
    EXPECT_EQ(current.name, "campaigns");
    EXPECT_EQ(current.path, form_.WorkingFolder());
    EXPECT_EQ(view_.entries.front().depth, 0);
    // The tree ends with the campaign folder, one level below campaigns.
    EXPECT_EQ(view_.entries.back(), (FolderEntry{"1985", (fs::path(current.path) / "1985").string(),
                                                 current.depth + 1, false}));
    EXPECT_TRUE(prompts_.messages.empty());
}

// Started from a folder on another drive than the game's, as from a shortcut: only the folder
// shown is read, and the one started in stays its drive's current folder.
TEST_F(SaveFormTest, TheStartReadsOnlyTheFolderShownAndKeepsTheOneStartedIn) {
    // Picks a start folder whose drive differs from the game's: a new temp subfolder first, then
    // the process's current folder. The test is skipped when both share the game's drive.
    const DriveList drives(SystemDrives(files_));
    const int gameDrive = drives.IndexOf(install_.game().string());
    fs::create_directory(temp_.path() / "started");
    std::string started;
    for (const fs::path& folder : {temp_.path() / "started", fs::current_path()}) {
        if (drives.IndexOf(folder.string()) != gameDrive) {
            started = folder.string();
            break;
        }
    }
    if (started.empty()) GTEST_SKIP() << "no folder on another drive than the game's";
    // Changes the process's current folder for the test and restores it on destruction. before is
    // initialised ahead of the constructor body, so it records the folder from before the change.
    struct StartedIn {
        explicit StartedIn(const fs::path& folder) { fs::current_path(folder); }
        ~StartedIn() { fs::current_path(before); }
        fs::path before = fs::current_path();
    } startedIn(started);

    Start();
    EXPECT_TRUE(IsWorkingFolder(install_.campaigns()));
    ASSERT_FALSE(files_.listed().empty());
    // Every folder listed during the start is the campaigns folder; the started-in folder is never
    // read.
    for (const std::string& folder : files_.listed())
        EXPECT_TRUE(fs::equivalent(folder, install_.campaigns())) << folder;
    EXPECT_EQ(view_.driveIndex, gameDrive);

    // Switching to the started folder's drive returns to that folder, and switching back returns
    // to campaigns.
    view_.driveIndex = drives.IndexOf(started);
    form_.Drive1_Change();
    EXPECT_TRUE(IsWorkingFolder(started));
    view_.driveIndex = gameDrive;
    form_.Drive1_Change();
    EXPECT_TRUE(IsWorkingFolder(install_.campaigns()));
}

TEST_F(SaveFormTest, ScrollLockBacksUpAndPauseReinstates) {
    // With save1.fps already there, Scroll Lock renames save.fps to the next free name, save2.fps,
    // beeps once and stamps the clock's time. Pause then moves save2.fps back over the rewritten
    // save.fps, restoring "current".
    WriteFile(campaign() / "save1.fps", "older");
    Start();
    OpenCampaign();
    EXPECT_EQ(view_.files.items, (Names{"save.fps", "save1.fps"}));
    keys_.Press(kVirtualKeyScrollLock);
    Tick();
    EXPECT_EQ(FolderNames(campaign()), (Names{"save1.fps", "save2.fps"}));
    EXPECT_EQ(view_.lastSaved, "\\save2.fps");
    EXPECT_EQ(view_.status, "Last save file created @ 14:05");
    EXPECT_EQ(prompts_.beeps, 1);
    EXPECT_EQ(view_.files.items, (Names{"save1.fps", "save2.fps"}));

    WriteFile(campaign() / "save.fps", "played on");
    keys_.Press(kVirtualKeyPause);
    Tick();
    EXPECT_EQ(fixtures::ReadFile(campaign() / "save.fps"), "current");
    EXPECT_EQ(view_.lastSaved, "reinstated save2.fps");
    EXPECT_EQ(view_.status, "Last save file reinstated @ 14:05");
    EXPECT_EQ(prompts_.beeps, 2);
    EXPECT_EQ(view_.files.items, (Names{"save.fps", "save1.fps"}));
}

// The backup runs first and leaves no save.fps, after which the reinstate does nothing: one file,
// one beep.
TEST_F(SaveFormTest, BothKeysInOneTickBackUpAndFindNothingToReinstate) {
    Start();
    OpenCampaign();
    keys_.Press(kVirtualKeyScrollLock);
    keys_.Press(kVirtualKeyPause);
    Tick();
    EXPECT_EQ(FolderNames(campaign()), Names{"save1.fps"});
    EXPECT_EQ(prompts_.beeps, 1);
}

TEST_F(SaveFormTest, KeysPressedWhileDisabledOnlyBeepWhenEnabledAgain) {
    Start();
    OpenCampaign();
    // While disabled, the click gives no beep and a tick asks about no key. On re-enabling, the
    // two presses made meanwhile give a beep each and Ready to go!, and the next tick acts on
    // neither.
    view_.enabled = false;
    form_.Check1_Click();
    EXPECT_EQ(prompts_.beeps, 0);
    keys_.Press(kVirtualKeyScrollLock);
    keys_.Press(kVirtualKeyPause);
    const int queries = keys_.queries;
    Tick();
    EXPECT_EQ(keys_.queries, queries);  // a disabled tick asks about no key
    EXPECT_EQ(keys_.polls, 1);
    view_.enabled = true;
    form_.Check1_Click();
    EXPECT_EQ(prompts_.beeps, 2);
    EXPECT_EQ(view_.lastSaved, "Ready to go!");
    Tick();
    EXPECT_EQ(FolderNames(campaign()), Names{"save.fps"});
    EXPECT_EQ(prompts_.beeps, 2);
}

TEST_F(SaveFormTest, AKeyHeldDownActsAtEveryTick) {
    Start();
    OpenCampaign();
    // A held key is seen down at each tick, so two ticks make two backups.
    keys_.Hold(kVirtualKeyScrollLock, true);
    Tick();
    WriteFile(campaign() / "save.fps", "again");
    Tick();
    EXPECT_EQ(FolderNames(campaign()), (Names{"save1.fps", "save2.fps"}));
}

TEST_F(SaveFormTest, AKeyWithoutASaveChangesNothingButRereadsTheFiles) {
    // With no save.fps, Scroll Lock leaves status, last-saved text and beeps alone. The list still
    // picks up save3.fps, written after the campaign was opened.
    fs::remove(campaign() / "save.fps");
    Start();
    OpenCampaign();
    WriteFile(campaign() / "save3.fps");
    keys_.Press(kVirtualKeyScrollLock);
    Tick();
    EXPECT_EQ(view_.status, "Use the SCROLL LOCK key to rename save files");
    EXPECT_EQ(view_.lastSaved, "");
    EXPECT_EQ(prompts_.beeps, 0);
    EXPECT_EQ(view_.files.items, Names{"save3.fps"});
}

TEST_F(SaveFormTest, ARefusedBackupIsShownAsFailed) {
    Start();
    OpenCampaign();
    // Every rename is refused, so the backup fails. The status says so, its tool tip carries the
    // error text, there is no beep and save.fps stays.
    files_.SetRefuse([](FileOp op, const std::string&) { return op == FileOp::Rename; });
    keys_.Press(kVirtualKeyScrollLock);
    Tick();
    EXPECT_EQ(view_.status, "Backup failed @ 14:05");
    EXPECT_EQ(view_.statusToolTip, "Permission denied");
    EXPECT_EQ(prompts_.beeps, 0);
    EXPECT_EQ(FolderNames(campaign()), Names{"save.fps"});
}

TEST_F(SaveFormTest, PurgeReportsAndExploreOpensTheWorkingFolder) {
    // The first purge removes save1.fps and save2.fps and keeps save4.fps. The second finds
    // nothing and still reports, with a count of 0.
    for (const char* name : {"save1.fps", "save2.fps", "save4.fps"}) WriteFile(campaign() / name);
    Start();
    OpenCampaign();
    form_.Command1_Click();
    form_.Command1_Click();
    EXPECT_EQ(prompts_.messages,
              (std::vector<ShownMessage>{
                  {"2 old save file/s purged", MessageIcon::Information, "Purge Old Save Files"},
                  {"0 old save file/s purged", MessageIcon::Information, "Purge Old Save Files"}}));
    EXPECT_EQ(view_.files.items, (Names{"save.fps", "save4.fps"}));
    // Explore opens the working folder and shows no further message.
    form_.Command2_Click();
    EXPECT_EQ(opener_.opened, Names{form_.WorkingFolder()});
    EXPECT_EQ(prompts_.messages.size(), 2u);
}

TEST_F(SaveFormTest, TheTreeLeadsUpAndADriveThatIsNotReadyChangesNothing) {
    Start();
    OpenCampaign();
    // Saved is an ancestor of the campaign in the tree, so opening it leads up; opening campaigns
    // and then 1985 leads back down.
    form_.Dir1_Open(view_.Entry("Saved"));
    EXPECT_TRUE(IsWorkingFolder(install_.game() / "Users" / "Ranger" / "Saved"));
    form_.Dir1_Open(view_.Entry("campaigns"));
    form_.Dir1_Open(view_.Entry("1985"));
    form_.Dir1_Open(-1);  // no entry: nothing
    ASSERT_TRUE(IsWorkingFolder(campaign()));

    // Needs a second drive: the test moves to it, then deletes the campaign folder so the home
    // drive's remembered folder is gone.
    ASSERT_GE(view_.drives.size(), 2u);
    const int home = view_.driveIndex;
    view_.driveIndex = home == 0 ? 1 : 0;
    form_.Drive1_Change();
    const std::string elsewhere = form_.WorkingFolder();
    EXPECT_FALSE(IsWorkingFolder(campaign()));
    // The campaign folder vanishes meanwhile, as a disc taken out would.
    fs::remove_all(campaign());
    view_.driveIndex = home;
    form_.Drive1_Change();
    // Switching back to the home drive leaves the working folder where it was.
    EXPECT_EQ(form_.WorkingFolder(), elsewhere);
    EXPECT_EQ(view_.driveIndex, home);
}

// One window size, with the rectangles expected for the frame, the status label, the folder list
// and the file list.
struct LayoutCase {
    const char* label;
    TwipsSize outer;
    TwipsRect frame, status, dir, file;
    friend std::ostream& operator<<(std::ostream& out, const LayoutCase& c) {
        return out << c.label;
    }
};

class SaveFormLayoutTest : public SaveFormTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SaveFormLayoutTest, FollowsTheLayoutRule) {
    const auto& c = GetParam();
    // Only the outer size is set before the resize, and the four placed rectangles are compared.
    view_.outer = c.outer;
    form_.Form_Resize();
    EXPECT_EQ(view_.places[Control::Frame1], c.frame);
    EXPECT_EQ(view_.places[Control::Label3], c.status);
    EXPECT_EQ(view_.places[Control::Dir1], c.dir);
    EXPECT_EQ(view_.places[Control::File1], c.file);
}

// The expected numbers fit four rules. Frame top is |height − 1725|: 4470 gives 2745 and 1260
// gives 465. Folder list width is |width − 2505|: 5355 gives 2850 and 1620 gives 885. Its height
// is |height − 2250|, giving 2220 and 990. File list left is folder list width + 200.
INSTANTIATE_TEST_SUITE_P(Cases, SaveFormLayoutTest,
                         ::testing::Values(
                             // The first showing: the client area 60 twips inside the sides and
                             // bottom, 450 below the top.
                             LayoutCase{"Design",
                                        {5355, 4470},
                                        {120, 2745, 5255, 1215},
                                        {0, 840, 5055, 315},
                                        {120, 480, 2850, 2220},
                                        {3050, 480, 2055, 2220}},
                             // Smaller than the constants: distances, not negatives.
                             LayoutCase{"Small",
                                        {1620, 1260},
                                        {120, 465, 1520, 1215},
                                        {0, 840, 1320, 315},
                                        {120, 480, 885, 990},
                                        {1085, 480, 2055, 990}}),
                         [](const auto& info) { return std::string(info.param.label); });

// Not a SaveFormTest: each case needs its own install options, so the objects are built inside the
// test, with the form last.
class SaveFormFatalTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(SaveFormFatalTest, AFailedLookupEndsTheStartBeforeTheTimerRuns) {
    fixtures::TempFolder temp;
    const fixtures::FakeInstall install(temp.path(), GetParam().options);
    const auto files = MakeSystemFileOps();
    fixtures::RecordingPrompts prompts;
    ScriptedKeys keys;
    const fixtures::FixedClock clock{14, 5, ":"};
    RecordingOpener opener;
    RecordingView view;
    MainForm form(view, {*files, prompts, keys, clock, opener, SystemDrives(*files)});
    EXPECT_FALSE(form.Form_Load());
    EXPECT_EQ(prompts.messages,
              (std::vector<ShownMessage>{{GetParam().message, MessageIcon::Critical, "Tesk"}}));
    // The failed start sets no timer and queries no key.
    EXPECT_EQ(view.timer, 0);
    EXPECT_EQ(keys.queries, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFormFatalTest, ::testing::ValuesIn(kFailedStarts),
                         StartCaseName);

class MissingCampaignsFormTest : public SaveFormTest {
  protected:
    // A player with no campaigns; the test also removes the Users folder.
    MissingCampaignsFormTest() : SaveFormTest({.playerName = "Nobody"}) {}
};

TEST_F(MissingCampaignsFormTest, WithoutCampaignsTheGameFolderIsShown) {
    fs::remove_all(install_.game() / "Users");
    Start();
    EXPECT_TRUE(IsWorkingFolder(install_.game()));
}

// Expected splits: either separator on drive paths, doubled and trailing separators dropped, a
// root alone giving no names, a UNC root keeping server and share, and no root for a relative
// path.
TEST(SplitFolder, FindsTheRootAndTheNames) {
    struct Case {
        const char* folder;
        const char* root;
        Names names;
    };
    const Case cases[] = {
        {"C:\\Games\\OFP", "C:\\", {"Games", "OFP"}},
        {"c:/Games//OFP/", "c:\\", {"Games", "OFP"}},
        {"C:\\", "C:\\", {}},
        {"/home/ann/ofp", "/", {"home", "ann", "ofp"}},
        {"/home/a\\b", "/", {"home", "a\\b"}},  // a backslash is a letter off Windows
        {"\\\\server\\share\\saves", "\\\\server\\share\\", {"saves"}},
        {"relative\\folder", "", {"relative", "folder"}},
    };
    for (const Case& c : cases) {
        const FolderSteps steps = SplitFolder(c.folder);
        EXPECT_EQ(steps.root, c.root) << c.folder;
        EXPECT_EQ(steps.names, c.names) << c.folder;
    }
}

TEST(DriveList, PicksTheDriveThatHoldsAFolderAndRemembersItsFolder) {
    // IndexOf takes the longest root holding the folder. It also matches a root without its
    // trailing separator, or in other letter case and slash, and gives -1 when none holds it.
    // CurrentFolder starts at the root and follows RememberFolder for the drive holding that
    // folder. It is empty for an index out of range.
    DriveList drives({{"/", "/", ""}, {"c: (Wine)", "/p/drive_c/", ""}, {"d:", "D:\\", ""}});
    EXPECT_EQ(drives.IndexOf("/p/drive_c/Games"), 1);  // the longest root that holds it
    EXPECT_EQ(drives.IndexOf("/p/drive_c"), 1);
    EXPECT_EQ(drives.IndexOf("/p/other"), 0);
    EXPECT_EQ(drives.IndexOf("d:/saves"), 2);
    EXPECT_EQ(drives.IndexOf("E:\\"), -1);
    EXPECT_EQ(drives.CurrentFolder(1), "/p/drive_c/");
    drives.RememberFolder("/p/drive_c/Games");
    EXPECT_EQ(drives.CurrentFolder(1), "/p/drive_c/Games");
    EXPECT_EQ(drives.CurrentFolder(0), "/");
    EXPECT_EQ(drives.CurrentFolder(7), "");
}

}  // namespace
}  // namespace harrowgate::brisvane
