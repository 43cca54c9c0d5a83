// The addon manager's handlers, driven through a recording view on real files.
#include "main_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <thread>

#include "fake_install.h"
#include "faulty_file_ops.h"
#include "mission_builder.h"
#include "name_matching.h"
#include "pbo_builder.h"
#include "platform.h"
#include "recording_prompts.h"
#include "recording_view.h"
#include "temp_folder.h"

namespace harrowgate::quellar {
namespace {

namespace fs = std::filesystem;
using fixtures::FileOp;
using fixtures::FolderNames;
using fixtures::ShownMessage;
using fixtures::WriteFile;
using Names = std::vector<std::string>;

// The only message a load gives when every template name ends up active.
const ShownMessage kSuccess{"All Addons in the template located successfully!",
                            MessageIcon::Information, "Addons Activated"};

class AddonFormTest : public ::testing::Test {
  protected:
    // Every file's content is its own name, so a later read shows which original file now sits
    // under a renamed name.
    explicit AddonFormTest(fixtures::FakeInstallOptions options = {})
        : install_(temp_.path(), options) {
        for (const char* name :
             {"ABOX.PBO", "o.pbo", "a.pbo", "c.pbo", "Mine.pbo", "b.pbx", "Mine.pbx"}) {
            WriteFile(install_.addons() / name, name);
        }
    }

    void Start() { ASSERT_TRUE(form_.Form_Load()); }
    // Index 0 is the active list and index 1 the inactive one.
    fixtures::RecordingList& List(int index) {
        return view_.lists[static_cast<std::size_t>(index)];
    }
    std::string Template(const std::string& name, const std::string& bytes) {
        // Templates live outside the install, so writing one never shows up in the addon lists.
        const fs::path path = temp_.path() / "templates" / name;
        WriteFile(path, bytes);
        return path.string();
    }
    void Load(std::optional<std::string> answer) {
        // The queued answer is what the next file dialog returns; std::nullopt plays a cancelled
        // dialog. Button 0 is Load and button 1 is Save.
        prompts_.fileAnswers.push_back(std::move(answer));
        form_.cmd_Click(0);
    }
    void Save(std::optional<std::string> answer) {
        prompts_.fileAnswers.push_back(std::move(answer));
        form_.cmd_Click(1);
    }
    // The one report a load gives (success, or the missing names also on the clipboard), and
    // both lists re-read to show `files` files.
    void ExpectLoadReport(const std::optional<std::string>& missing, std::size_t files) {
        ASSERT_EQ(prompts_.messages.size(), 1u);
        if (missing) {
            EXPECT_EQ(prompts_.messages[0],
                      (ShownMessage{"You are missing these Addons:\r\n" + *missing +
                                        "\r\n(filenames added to clipboard)",
                                    MessageIcon::Critical, "Mission Addons"}));
            // A failed load puts the bare missing list on the clipboard, without the framing text.
            EXPECT_EQ(prompts_.clipboard, *missing);
        } else {
            EXPECT_EQ(prompts_.messages[0], kSuccess);
            // A successful load leaves the clipboard at the recording's starting value "before".
            EXPECT_EQ(prompts_.clipboard, "before");
        }
        // Every addon file is in exactly one list, so the two sizes add up to the file count.
        EXPECT_EQ(List(0).items.size() + List(1).items.size(), files);
    }

    fixtures::TempFolder temp_;
    fixtures::FakeInstall install_;
    std::unique_ptr<FileOps> system_ = MakeSystemFileOps();
    fixtures::FaultyFileOps files_{*system_};
    fixtures::RecordingPrompts prompts_;
    RecordingView view_;
    MainForm form_{view_, files_, prompts_};
};

TEST_F(AddonFormTest, StartsOnTheStandardFolder) {
    Start();
    EXPECT_EQ(view_.caption, "Harrowgate Addon Manager  ver1.0.3");
    // Option 1 is the standard "\addons" folder. The active list sorts without regard to case: a,
    // ABOX, c, Mine, o.
    EXPECT_EQ(view_.checkedOption, 1);
    EXPECT_FALSE(view_.markerVisible);
    EXPECT_EQ(form_.addonFolder(), "\\addons");
    EXPECT_EQ(List(0).items, (Names{"a.pbo", "ABOX.PBO", "c.pbo", "Mine.pbo", "o.pbo"}));
    EXPECT_EQ(List(1).items, (Names{"b.pbx", "Mine.pbx"}));
    // The lists name the managed folder as it is on disk: which installation this is.
    EXPECT_TRUE(EndsWithIgnoringCase(List(0).toolTip, "addons")) << List(0).toolTip;
    EXPECT_EQ(List(1).toolTip, List(0).toolTip);
    EXPECT_TRUE(prompts_.messages.empty());
}

// The extra entries are not addons of either kind (a text file, a .bak, a .pbxx, a directory named
// like an addon), and .hidden.pbo is also left out of both lists.
TEST_F(AddonFormTest, OneReadOfTheFolderFillsBothListsWithTheirOwnFilesOnly) {
    for (const char* name : {"readme.txt", "old.pbo.bak", "x.pbxx", ".hidden.pbo"})
        WriteFile(install_.addons() / name, name);
    fs::create_directory(install_.addons() / "folder.pbo");
    // Counts listings of the managed folder only, so one refresh must cost exactly one read.
    const auto reads = [&] {
        return std::count_if(
            files_.listed().begin(), files_.listed().end(),
            [](const std::string& folder) { return EndsWithIgnoringCase(folder, "\\addons"); });
    };
    Start();
    EXPECT_EQ(reads(), 1) << ::testing::PrintToString(files_.listed());
    EXPECT_EQ(List(0).items, (Names{"a.pbo", "ABOX.PBO", "c.pbo", "Mine.pbo", "o.pbo"}));
    EXPECT_EQ(List(1).items, (Names{"b.pbx", "Mine.pbx"}));
    List(1).Click("b.pbx");
    // Switching b.pbx on triggers one more read, which refills both lists.
    form_.cmd_Click(3);
    EXPECT_EQ(reads(), 2) << ::testing::PrintToString(files_.listed());
    EXPECT_EQ(List(0).items, (Names{"a.pbo", "ABOX.PBO", "b.pbo", "c.pbo", "Mine.pbo", "o.pbo"}));
    EXPECT_EQ(List(1).items, Names{"Mine.pbx"});
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(AddonFormTest, MovesTheSelectionButNeverAnOfficialAddon) {
    Start();
    List(0).Click("a.pbo");
    // ABOX.PBO is official and is skipped. Mine.pbo cannot be renamed because Mine.pbx already
    // exists, so only a.pbo moves.
    List(0).Click("ABOX.PBO", true);
    List(0).Click("Mine.pbo", true);  // Mine.pbx is there already
    form_.cmd_Click(2);
    EXPECT_EQ(FolderNames(install_.addons()),
              (Names{"ABOX.PBO", "Mine.pbo", "Mine.pbx", "a.pbx", "b.pbx", "c.pbo", "o.pbo"}));
    EXPECT_EQ(List(0).items, (Names{"ABOX.PBO", "c.pbo", "Mine.pbo", "o.pbo"}));
    EXPECT_EQ(List(0).Selection(), Names{"Mine.pbo"});  // the failed one stays selected
    EXPECT_EQ(List(1).items, (Names{"a.pbx", "b.pbx", "Mine.pbx"}));

    List(1).Click("a.pbx");
    List(1).Click("b.pbx", true);
    form_.cmd_Click(3);
    // b.pbo still holds "b.pbx", which shows the file was renamed, not recreated.
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / "b.pbo"), "b.pbx");
    EXPECT_EQ(List(1).items, Names{"Mine.pbx"});
    // Neither the skipped official addon nor the blocked rename produces a message.
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(AddonFormTest, NothingSelectedIsSaidThenBothListsAreReread) {
    Start();
    // new.pbx is written after the start, so it can only appear through a re-read.
    WriteFile(install_.addons() / "new.pbx");
    form_.cmd_Click(3);
    EXPECT_EQ(prompts_.messages,
              (std::vector<ShownMessage>{{"Nothing Selected", MessageIcon::None, "Quellar"}}));
    EXPECT_EQ(List(1).items, (Names{"b.pbx", "Mine.pbx", "new.pbx"}));
}

TEST_F(AddonFormTest, SelectAllWorksOnTheListRightClickedLast) {
    Start();
    List(0).Click("ABOX.PBO");
    // Button 1 is the left one and button 2 the right one. A right click opens the popup and
    // remembers which list it came from.
    form_.PBO_MouseDown(1, 1);  // the left button opens nothing
    EXPECT_EQ(view_.popups, 0);
    form_.PBO_MouseDown(1, 2);
    form_.PBO_MouseDown(0, 2);
    EXPECT_EQ(view_.popups, 2);
    EXPECT_EQ(form_.popupListIndex(), 0);
    // Select all acts on the list right-clicked last, list 0, and leaves out the official o.pbo.
    form_.mnuPop_Click();
    // o.pbo is official and stays off; ABOX.PBO keeps the selection it had.
    EXPECT_EQ(List(0).Selection(), (Names{"a.pbo", "ABOX.PBO", "c.pbo", "Mine.pbo"}));
    EXPECT_TRUE(List(1).Selection().empty());
    form_.PBO_MouseDown(1, 2);
    form_.mnuPop_Click();
    EXPECT_EQ(List(1).Selection(), (Names{"b.pbx", "Mine.pbx"}));
}

TEST_F(AddonFormTest, TheMarkerFollowsTheActiveListsCurrentEntryOnly) {
    Start();
    // List 0 has no current entry yet, so the marker keeps its state.
    form_.PBO_Click(0);  // no current entry: unchanged
    EXPECT_FALSE(view_.markerVisible);
    List(0).Click("o.pbo");
    form_.PBO_Click(0);
    // The marker shows for o.pbo. A click on the inactive list leaves it as it was, and a.pbo
    // hides it again.
    EXPECT_TRUE(view_.markerVisible);
    List(1).Click("b.pbx");
    form_.PBO_Click(1);
    EXPECT_TRUE(view_.markerVisible);
    List(0).Click("a.pbo");
    form_.PBO_Click(0);
    EXPECT_FALSE(view_.markerVisible);
}

TEST_F(AddonFormTest, AFolderThatCannotBeShownEmptiesTheListsAndSaysWhere) {
    // With the resistance folder removed, option 0 has nothing to show. Option 3 is the
    // multiplayer missions folder.
    fs::remove_all(install_.resistanceAddons());
    WriteFile(install_.multiplayerMissions() / "ctf.pbx");
    Start();
    form_.Opt_Click(3);
    EXPECT_EQ(form_.addonFolder(), "\\MPMissions");
    EXPECT_EQ(List(1).items, Names{"ctf.pbx"});
    form_.Opt_Click(0);
    EXPECT_EQ(form_.addonFolder(), "\\res\\addons");
    // The message gives the full path that failed, and both lists are emptied so no stale entries
    // from the previous folder remain.
    EXPECT_EQ(
        prompts_.messages,
        (std::vector<ShownMessage>{{"Path not found\r\n" + install_.gamePath() + "\\res\\addons",
                                    MessageIcon::None, "Quellar"}}));
    EXPECT_TRUE(List(0).items.empty());
    EXPECT_TRUE(List(1).items.empty());
    // An unknown option keeps the current folder.
    form_.Opt_Click(7);  // no such choice
    EXPECT_EQ(form_.addonFolder(), "\\res\\addons");
}

struct ResizeCase {
    const char* label;
    WindowState state;
    int outerHeight;
    int listHeight;  // what both lists get; 6135 = untouched
    int outerWidth;  // 6510 = the rule's; 9999 = untouched
    friend std::ostream& operator<<(std::ostream& out, const ResizeCase& c) {
        return out << c.label;
    }
};

class AddonFormResizeTest : public AddonFormTest,
                            public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(AddonFormResizeTest, KeepsTheWidthAndSizesTheListsInTheNormalStateOnly) {
    const auto& c = GetParam();
    view_.state = c.state;
    view_.outerHeight = c.outerHeight;
    // The width is set to the "untouched" value first, so each case can tell whether Form_Resize
    // wrote it.
    view_.outerWidth = 9999;
    form_.Form_Resize();
    EXPECT_EQ(view_.outerWidth, c.outerWidth);
    EXPECT_EQ(view_.listHeights[0], c.listHeight);
    EXPECT_EQ(view_.listHeights[1], c.listHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddonFormResizeTest,
    ::testing::Values(ResizeCase{"Design", WindowState::Normal, 7170, 6370, 6510},
                      ResizeCase{"Low", WindowState::Normal, 810, 10, 6510},
                      ResizeCase{"BelowTheAllowance", WindowState::Normal, 650, 150, 6510},
                      ResizeCase{"Minimized", WindowState::Minimized, 300, 6135, 9999},
                      ResizeCase{"Maximized", WindowState::Maximized, 12000, 6135, 9999}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AddonFormTest, ExitClosesAndOtherIndicesDoNothing) {
    Start();
    // Only index 4 is Exit. Indices 5 and -1 do nothing.
    form_.cmd_Click(5);
    form_.cmd_Click(-1);
    EXPECT_FALSE(view_.closed);
    form_.cmd_Click(4);
    EXPECT_TRUE(view_.closed);
    EXPECT_TRUE(prompts_.messages.empty());
}

// Thousands of renames take seconds on a slow disk: the window must go on painting meanwhile.
TEST_F(AddonFormTest, ALongMoveKeepsTheWindowPainted) {
    Start();
    // The hook sleeps 30 ms per rename but refuses none, which makes the move slow enough that
    // painting during it can be observed.
    files_.SetRefuse([](FileOp op, const std::string&) {
        if (op == FileOp::Rename) std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return false;
    });
    form_.PBO_MouseDown(0, 2);
    form_.mnuPop_Click();
    form_.cmd_Click(2);
    EXPECT_GE(view_.paints, 1);
    // Select all skips the official ABOX.PBO and o.pbo, and Mine.pbo stays because Mine.pbx blocks
    // its rename.
    EXPECT_EQ(List(0).items, (Names{"ABOX.PBO", "Mine.pbo", "o.pbo"}));
}

class UnregisteredAddonFormTest : public AddonFormTest {
  protected:
    // Without the game's registration the install lookup fails.
    UnregisteredAddonFormTest() : AddonFormTest({.registerGame = false}) {}
};

TEST_F(UnregisteredAddonFormTest, AFailedLookupEndsTheStartAndTouchesNothing) {
    EXPECT_FALSE(form_.Form_Load());
    EXPECT_EQ(prompts_.messages, (std::vector<ShownMessage>{{"OFP not registered correctly",
                                                             MessageIcon::Critical, "Quellar"}}));
    // The lists are never filled when the start fails.
    EXPECT_EQ(List(0).fills, 0);
}

struct LoadCase {
    const char* label;
    std::string bytes;
    const char* fileName;
    Names after;
    std::optional<std::string> missing;  // nothing: success
    friend std::ostream& operator<<(std::ostream& out, const LoadCase& c) { return out << c.label; }
};

class AddonFormLoadTest : public AddonFormTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(AddonFormLoadTest, SwitchesToTheTemplateAndReports) {
    const auto& c = GetParam();
    Start();
    Load(Template(c.fileName, c.bytes));
    EXPECT_EQ(FolderNames(install_.addons()), c.after);
    ExpectLoadReport(c.missing, c.after.size());
}

// The folder after a template that names nothing: every non-official addon is off, except
// Mine.pbo, whose .pbx name is taken.
const Names kAllOff = {"ABOX.PBO", "Mine.pbo", "Mine.pbx", "a.pbx", "b.pbx", "c.pbx", "o.pbo"};

INSTANTIATE_TEST_SUITE_P(
    Cases, AddonFormLoadTest,
    ::testing::Values(
        LoadCase{"FirstLineEmpty", "\r\na.pbo\r\n", "t.txt", kAllOff, std::nullopt},
        LoadCase{"NamesOnOneLine",
                 "a.pbo b.pbo\r\n",
                 "t.TXT",
                 {"ABOX.PBO", "Mine.pbo", "Mine.pbx", "a.pbo", "b.pbo", "c.pbx", "o.pbo"},
                 std::nullopt},
        LoadCase{"MissingInOrder",
                 "z.pbo\r\na.pbo\r\ny.pbo\r\n",
                 "t.txt",
                 {"ABOX.PBO", "Mine.pbo", "Mine.pbx", "a.pbo", "b.pbx", "c.pbx", "o.pbo"},
                 "\r\nz.pbo\r\ny.pbo"},
        LoadCase{"ForcedModeRenamesPresentNames",
                 "ABOX.PBO a.pbo\r\n",
                 "t.TxTf",
                 {fixtures::CaseOnlyRenameChangesCase() ? "ABOX.PBo" : "ABOX.PBO", "Mine.pbo",
                  "Mine.pbx", "a.pbo", "b.pbx", "c.pbx", "o.pbo"},
                 std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

// The first load is cancelled, the save gets a name, and the second load is cancelled again.
TEST_F(AddonFormTest, DialogsStartInTheManagedFolderAndOfferTheLastName) {
    Start();
    Load(std::nullopt);
    const std::string saved = (temp_.path() / "mission").string();
    Save(saved);
    Load(std::nullopt);
    ASSERT_EQ(prompts_.dialogs.size(), 3u);
    EXPECT_FALSE(prompts_.dialogs[0].save);
    EXPECT_EQ(prompts_.dialogs[0].filter,
              "Templates and missions (*.txt;*.txtf;mission.sqm;*.pbo)|*.txt;*.txtf;mission.sqm;"
              "*.pbo|Text (*.txt;*.txtf)|*.txt;*.txtf|All Files (*.*)|*.*");
    EXPECT_EQ(prompts_.dialogs[0].lastName, "");
    EXPECT_TRUE(prompts_.dialogs[1].save);
    EXPECT_EQ(prompts_.dialogs[1].filter, "Text (*.txt)|*.txt|All Files (*.*)|*.*");
    // Every dialog starts in the managed folder, the same path the lists show as their tooltip.
    EXPECT_EQ(prompts_.dialogs[2].lastName, saved);  // as chosen, before ".TXT" was added
    for (const auto& dialog : prompts_.dialogs) EXPECT_EQ(dialog.startFolder, List(0).toolTip);
}

TEST_F(AddonFormTest, SavedTemplateLoadsBackAndAReplaceIsAskedFirst) {
    Start();
    const std::string chosen = (temp_.path() / "mine").string();
    Save(chosen);
    // A save writes the active non-official names in list order, then the closing blank line. The
    // first save has no file to replace, so no question is asked.
    EXPECT_EQ(fixtures::ReadFile(temp_.path() / "mine.TXT"), "a.pbo\r\nc.pbo\r\nMine.pbo\r\n\r\n");
    EXPECT_TRUE(prompts_.questions.empty());

    Load(Template("off.txt", "\r\n"));
    prompts_.confirmAnswer = false;
    // The refused replace must leave the earlier contents, which the next load proves by switching
    // the same three addons back on.
    Save(chosen);  // refused: the file keeps what it held
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text,
              chosen + ".TXT already exists.\nDo you want to replace it?");
    Load(chosen + ".TXT");
    EXPECT_EQ(prompts_.messages.back(), kSuccess);
    EXPECT_EQ(List(0).items, (Names{"a.pbo", "ABOX.PBO", "c.pbo", "Mine.pbo", "o.pbo"}));
}

TEST_F(AddonFormTest, AnInvalidFileTypeOrACancelSwitchesNothing) {
    Start();
    const Names before = FolderNames(install_.addons());
    // An unknown extension is refused before any rename. A cancelled dialog adds no message.
    Load(Template("t.doc", "a.pbo\r\n"));
    Load(std::nullopt);
    EXPECT_EQ(prompts_.messages,
              (std::vector<ShownMessage>{{"Invalid file type", MessageIcon::None, "Quellar"}}));
    EXPECT_EQ(FolderNames(install_.addons()), before);
}

// Addons that declare their patch names, and missions that need some of them.
class MissionFormTest : public AddonFormTest {
  protected:
    // Each addon is rebuilt as an archive whose config declares one patch name. tanks.pbx and the
    // resistance folder's res.pbx are providers that start inactive.
    MissionFormTest() {
        for (const auto& [name, patch] :
             std::vector<std::pair<std::string, std::string>>{{"ABOX.PBO", "abox"},
                                                              {"o.pbo", "o"},
                                                              {"a.pbo", "a_units"},
                                                              {"c.pbo", "c_units"},
                                                              {"Mine.pbo", "mine"},
                                                              {"b.pbx", "b_units"},
                                                              {"Mine.pbx", "mine_old"},
                                                              {"tanks.pbx", "tank_t80"}})
            WriteFile(install_.addons() / name, Addon(patch));
        WriteFile(install_.resistanceAddons() / "res.pbx", Addon("res_unit"));
        WriteFile(install_.missions() / "other.pbo",
                  fixtures::BuildPbo({{"mission.sqm", Sqm({})}}));
    }

    static std::string Addon(const std::string& patch) {
        return fixtures::BuildPbo({{"config.cpp", fixtures::Patches({patch})}});
    }
    static std::string Sqm(const Names& names) { return fixtures::Sqm(names); }
    static std::string MissionPbo(const Names& names) {
        // The mission archive carries a "prefix" header entry of "m".
        return fixtures::BuildPbo({{"mission.sqm", Sqm(names)}}, {{"prefix", "m"}});
    }
};

struct MissionLoadCase {
    const char* label;
    std::string file;  // below the temporary folder
    Names needs;
    Names after;
    std::optional<std::string> missing;  // nothing: success
    friend std::ostream& operator<<(std::ostream& out, const MissionLoadCase& c) {
        return out << c.label;
    }
};

class MissionLoadTest : public MissionFormTest,
                        public ::testing::WithParamInterface<MissionLoadCase> {};

// A mission loads as a plain template of the addon files that provide what it needs in the
// managed folder; the report names what no addon provides.
TEST_P(MissionLoadTest, SwitchesOnItsProvidersAndReportsTheRest) {
    const auto& c = GetParam();
    // A .pbo name gets a mission archive, and anything else gets a bare mission.sqm.
    const bool archive = c.file.ends_with(".pbo");
    WriteFile(temp_.path() / c.file, archive ? MissionPbo(c.needs) : Sqm(c.needs));
    Start();
    Load((temp_.path() / c.file).string());
    EXPECT_EQ(FolderNames(install_.addons()), c.after);
    // A load changes only the managed folder, so res.pbx stays off even when a mission names
    // res_unit.
    EXPECT_EQ(FolderNames(install_.resistanceAddons()), Names{"res.pbx"});
    ExpectLoadReport(c.missing, c.after.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissionLoadTest,
    ::testing::Values(MissionLoadCase{"ArchiveWithMissingNames",
                                      "downloads/raid.Eden.pbo",
                                      {"gone", "TANK_T80", "b_units", "res_unit", "also_gone"},
                                      {"ABOX.PBO", "Mine.pbo", "Mine.pbx", "a.pbx", "b.pbo",
                                       "c.pbx", "o.pbo", "tanks.pbo"},
                                      "\r\ngone\r\nalso_gone"},
                      // Recognised by content: as a template this would name no addon at all.
                      MissionLoadCase{"SqmUnderATemplatesName",
                                      "downloads/raid.txt",
                                      {"c_units", "mine"},
                                      {"ABOX.PBO", "Mine.pbo", "Mine.pbx", "a.pbx", "b.pbx",
                                       "c.pbo", "o.pbo", "tanks.pbx"},
                                      std::nullopt},
                      MissionLoadCase{"SqmNeedingNoAddon",
                                      "raid/mission.sqm",
                                      {},
                                      {"ABOX.PBO", "Mine.pbo", "Mine.pbx", "a.pbx", "b.pbx",
                                       "c.pbx", "o.pbo", "tanks.pbx"},
                                      std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MissionFormTest, AMissionThatCannotBeReadSwitchesNothing) {
    // A mission.sqm in binarized form, which the load cannot read as text.
    const std::string binarized("\0raP\x04\0\0\0\x08\0\0\0", 12);
    WriteFile(temp_.path() / "bin.pbo", fixtures::BuildPbo({{"mission.sqm", binarized}}));
    Start();
    const Names before = FolderNames(install_.addons());
    WriteFile(install_.addons() / "new.pbo", Addon("new"));
    Load((temp_.path() / "bin.pbo").string());
    // Only the file added by hand is new: nothing was renamed.
    EXPECT_EQ(FolderNames(install_.addons()).size(), before.size() + 1);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_NE(prompts_.messages[0].text.find("bin.pbo"), std::string::npos);
    // The message names both the file and the reason, and the clipboard stays untouched.
    EXPECT_NE(prompts_.messages[0].text.find("binarized"), std::string::npos);
    EXPECT_EQ(prompts_.messages[0].title, "Quellar");
    EXPECT_EQ(prompts_.clipboard, "before");
    // Re-read as after any load.
    EXPECT_NE(std::find(List(0).items.begin(), List(0).items.end(), "new.pbo"),
              List(0).items.end());
}

// No mission folder provides addons: a mission loaded there would only switch its missions off.
TEST_F(MissionFormTest, AMissionLoadedOnAMissionFolderSwitchesNothing) {
    WriteFile(temp_.path() / "raid.pbo", MissionPbo({"a_units"}));
    Start();
    // Option 2 is a missions folder, where the template load refuses a mission file.
    form_.Opt_Click(2);
    const Names missions = FolderNames(install_.missions());
    Load((temp_.path() / "raid.pbo").string());
    EXPECT_EQ(FolderNames(install_.missions()), missions);
    EXPECT_EQ(prompts_.messages,
              (std::vector<ShownMessage>{{kMissionInMissionFolder, MessageIcon::None, "Quellar"}}));
}

TEST_F(MissionFormTest, ThePopupOffersTheMissionEntryOnTheMissionFoldersOnly) {
    Start();
    for (int option : {0, 1, 2, 3}) {
        SCOPED_TRACE(option);
        form_.Opt_Click(option);
        for (int list : {0, 1}) {
            form_.PBO_MouseDown(list, 2);
            // Only options 2 and 3, the two mission folders, offer the mission entry, and they
            // offer it from either list.
            EXPECT_EQ(view_.missionEntryShown, option >= 2);
        }
    }
}

TEST_F(MissionFormTest, TheMissionEntryReportsAndSwitchesOnlyOnYes) {
    WriteFile(install_.missions() / "raid.pbo",
              MissionPbo({"a_units", "gone", "tank_t80", "b_units", "res_unit"}));
    Start();
    form_.Opt_Click(2);
    form_.PBO_MouseDown(0, 2);
    // With nothing selected the entry only says so.
    form_.mnuNeeds_Click();
    EXPECT_EQ(prompts_.messages,
              (std::vector<ShownMessage>{{"Nothing Selected", MessageIcon::None, "Quellar"}}));

    List(0).Click("raid.pbo");
    // The report lists missing names first, then inactive providers, then active ones, each group
    // in the mission's order. Only the missing names go to the clipboard.
    const std::string report =
        "raid.pbo needs these addons:\r\n"
        "\r\ngone: missing"
        "\r\ntank_t80: \\addons\\tanks.pbx (inactive)"
        "\r\nb_units: \\addons\\b.pbx (inactive)"
        "\r\nres_unit: \\res\\addons\\res.pbx (inactive)"
        "\r\na_units: \\addons\\a.pbo (active)"
        "\r\n\r\n(missing names added to clipboard)"
        "\r\n\r\nSwitch the needed addons on?";
    const Names addons = FolderNames(install_.addons());
    prompts_.confirmAnswer = false;
    form_.mnuNeeds_Click();
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0], (ShownMessage{report, MessageIcon::None, "Mission Addons"}));
    EXPECT_EQ(prompts_.clipboard, "\r\ngone");
    // Answering no changes nothing.
    EXPECT_EQ(FolderNames(install_.addons()), addons);
    EXPECT_EQ(FolderNames(install_.resistanceAddons()), Names{"res.pbx"});

    prompts_.confirmAnswer = true;
    form_.mnuNeeds_Click();
    // Only the switched-off providers change, each in its own folder; nothing goes off.
    EXPECT_EQ(FolderNames(install_.addons()), (Names{"ABOX.PBO", "Mine.pbo", "Mine.pbx", "a.pbo",
                                                     "b.pbo", "c.pbo", "o.pbo", "tanks.pbo"}));
    // Answering yes switches res.pbx on in its own folder, and the missions folder stays
    // unchanged.
    EXPECT_EQ(FolderNames(install_.resistanceAddons()), Names{"res.pbo"});
    EXPECT_EQ(FolderNames(install_.missions()), (Names{"other.pbo", "raid.pbo"}));
    // After a yes there is no message beyond the earlier one.
    EXPECT_EQ(prompts_.messages.size(), 1u);

    // Everything there now: a report without a question.
    form_.mnuNeeds_Click();
    // No inactive provider is left, so no question is asked. gone is still missing, which makes
    // the report critical.
    EXPECT_EQ(prompts_.questions.size(), 2u);
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[1].icon, MessageIcon::Critical);
    EXPECT_NE(prompts_.messages[1].text.find("\r\nb_units: \\addons\\b.pbo (active)"),
              std::string::npos);
}

// A published mission: its list built by a macro of a header in a switched-off archive, and a
// name only the game's own list knows. The archive is needed, and switched on with the rest.
TEST_F(MissionFormTest, TheMissionEntryTellsIncludedArchivesAndTheGamesOwnNames) {
    // lib.pbx supplies a header whose LIST macro expands to its argument plus the string
    // "BIS_Resistance".
    WriteFile(install_.addons() / "lib.pbx",
              fixtures::BuildPbo({{"h\\list.h", "#define LIST(x) #x, \"BIS_Resistance\""}}));
    WriteFile(install_.missions() / "coop.pbo",
              fixtures::BuildPbo({{"mission.sqm",
                                   "#include \"lib\\h\\list.h\"\r\n"
                                   "class Mission { addOns[]={LIST(a_units)}; };\r\n"}}));
    Start();
    form_.Opt_Click(2);
    List(0).Click("coop.pbo");
    prompts_.confirmAnswer = true;
    form_.mnuNeeds_Click();
    ASSERT_EQ(prompts_.questions.size(), 1u);
    // The archive whose header the mission includes is itself reported as needed and marked
    // "included". BIS_Resistance is known only from the game's list, so it is neither missing nor
    // switched.
    EXPECT_EQ(prompts_.questions[0].text,
              "coop.pbo needs these addons:\r\n"
              "\r\nlib: \\addons\\lib.pbx (inactive, included)"
              "\r\na_units: \\addons\\a.pbo (active)"
              "\r\nBIS_Resistance: the game's own, by the game's list"
              "\r\n\r\nSwitch the needed addons on?");
    // Answering yes switches the included archive on with the rest.
    EXPECT_TRUE(fs::exists(install_.addons() / "lib.pbo"));
}

TEST_F(MissionFormTest, TheMissionEntryReadsTheMultiplayerListTooAndSaysWhenNothingIsNeeded) {
    WriteFile(install_.multiplayerMissions() / "ctf.pbx", MissionPbo({}));
    WriteFile(install_.multiplayerMissions() / "coop.pbx", MissionPbo({"a_units"}));
    Start();
    form_.Opt_Click(3);
    List(1).Click("coop.pbx");
    List(1).Click("ctf.pbx", true);
    form_.PBO_MouseDown(1, 2);
    // The entry uses the current entry, ctf.pbx, not the first selected one, coop.pbx.
    form_.mnuNeeds_Click();  // the current entry, not the first selected
    EXPECT_EQ(prompts_.messages,
              (std::vector<ShownMessage>{
                  {"ctf.pbx needs no addons.", MessageIcon::Information, "Mission Addons"}}));
    List(1).Click("coop.pbx");
    form_.mnuNeeds_Click();
    // A mission whose needs are all active gets an information report without a question.
    EXPECT_EQ(prompts_.messages.back(),
              (ShownMessage{"coop.pbx needs these addons:\r\n\r\na_units: \\addons\\a.pbo (active)",
                            MessageIcon::Information, "Mission Addons"}));
    EXPECT_TRUE(prompts_.questions.empty());
}

TEST(MissingReport, ShortensALongListOnScreenOnly) {
    std::string missing;
    for (int i = 0; i < 45; ++i) missing += "\r\ngone" + std::to_string(i) + ".pbo";
    const std::string report = MissingReport(missing);
    // Of 45 names only the first 40 (gone0 to gone39) are shown, followed by a count of the
    // remaining 5.
    EXPECT_NE(report.find("\r\ngone39.pbo\r\n(and 5 more)\r\n(filenames added to clipboard)"),
              std::string::npos);
    EXPECT_EQ(report.find("gone40.pbo"), std::string::npos);
    // A single name over 120 characters is cut to 120 and followed by "...".
    EXPECT_EQ(MissingReport("\r\n" + std::string(121, 'x')),
              "You are missing these Addons:\r\n\r\n" + std::string(120, 'x') +
                  "...\r\n(filenames added to clipboard)");
}

}  // namespace
}  // namespace harrowgate::quellar
