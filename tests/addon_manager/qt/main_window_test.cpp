/*
 * Drives the addon manager's main window with real mouse clicks and checks the effects on disk, in
 * both lists and in the recorded prompts. Moving entries off renames .pbo to .pbx in the same
 * folder, and moving them on renames them back. Entries the tests treat as official stay put and
 * lose their selection. A rename whose target name exists is skipped silently and stays selected.
 * After each move both lists are read again from disk. The folder options choose which folder is
 * managed, and the popup menu selects all in the list right-clicked last or, in mission folders,
 * reports what a mission needs.
 */
#include <filesystem>
#include <ostream>

#include <QThread>
#include <QTimer>

#include "addon_window_fixture.h"
#include "mission_builder.h"
#include "pbo_builder.h"
#include "tab_order.h"

namespace harrowgate::quellar {
namespace {

namespace fs = std::filesystem;
using fixtures::FileOp;
using fixtures::FolderNames;
using fixtures::ShownMessage;
using fixtures::WriteFile;

// The active list sorts ignoring case (a.pbo, ABOX.PBO, c.pbo), leaves out .h.pbo, and no message
// is shown at start.
TEST_F(AddonWindowTest, StartsOnTheStandardFolder) {
    Start();
    EXPECT_EQ(window_.windowTitle(), "Harrowgate Addon Manager  ver1.0.3");
    EXPECT_TRUE(Option(1)->isChecked());
    EXPECT_EQ(window_.form().addonFolder(), "\\addons");
    EXPECT_EQ(Items(List(0)), (Names{"a.pbo", "ABOX.PBO", "c.pbo", "Mine.pbo", "o.pbo"}));
    EXPECT_EQ(Items(List(1)), (Names{"b.pbx", "Mine.pbx"}));
    EXPECT_FALSE(Marker()->isVisible());
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_FALSE(window_.windowIcon().isNull());
}

// Positions are in twips as in the design and are divided by 15 to get pixels. For example, cmd0's
// left 2700 becomes 180 and its width 1005 becomes 67.
struct Place {
    const char* name;
    const char* text;
    const char* toolTip;
    int left, top, width, height;
    friend std::ostream& operator<<(std::ostream& out, const Place& p) { return out << p.name; }
};

TEST_F(AddonWindowTest, ControlsStandWhereTheDesignPutsThem) {
    const Place places[] = {
        {"PBO0", nullptr, "", 90, 225, 2400, 6135},
        {"PBO1", nullptr, "", 3915, 225, 2400, 6135},
        {"cmd0", "Load", "load addon template", 2700, 1800, 1005, 375},
        {"cmd1", "Save", "save addon template", 2700, 2295, 1005, 375},
        {"cmd2", "---->", "deactivate", 2700, 2925, 1005, 375},
        {"cmd3", "<----", "activate", 2700, 3420, 1005, 375},
        {"cmd4", "Exit", "", 2700, 4095, 1005, 375},
        {"Label1", "Active Addons", "", 90, 0, 1320, 240},
        {"Label2", "Inactive Addons", "", 3915, 0, 1320, 240},
        {"Frame1", nullptr, "", 2565, 135, 1230, 1545},
        {"Opt0", "Resistance", "", 90, 225, 1095, 240},
        {"Opt1", "Standard", "", 90, 540, 1095, 240},
        {"Opt2", "SPmission", "", 90, 855, 1065, 240},
        {"Opt3", "MPmission", "", 90, 1200, 1065, 240},
        {"stdFlag", "Official", "", 2700, 4725, 1005, 285},
        {"Picture1", nullptr, "", 2925, 5625, 540, 540},
    };
    Start();
    window_.resize(window_.width(), 444);  // the design height, so that the lists keep theirs
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        const QWidget* control = window_.findChild<QWidget*>(place.name);
        ASSERT_NE(control, nullptr);
        // The lists are checked against their own height because it follows the window height;
        // every other control must have its design height, for example 375 / 15 = 25.
        const int height =
            std::string(place.name).starts_with("PBO") ? control->height() : place.height / 15;
        EXPECT_EQ(control->geometry(),
                  QRect(place.left / 15, place.top / 15, place.width / 15, height));
        // The lists name the managed folder as it is on disk: which installation this is.
        EXPECT_EQ(control->toolTip().toStdString(), std::string(place.name).starts_with("PBO")
                                                        ? install_.addons().string()
                                                        : place.toolTip);
        if (place.text == nullptr) continue;
        // Buttons and radio buttons both cast to QAbstractButton; the other controls given a text
        // here are labels.
        if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
            EXPECT_EQ(button->text().toStdString(), place.text);
        } else {
            EXPECT_EQ(qobject_cast<const QLabel*>(control)->text().toStdString(), place.text);
        }
    }
    // The frame's caption is a separate label, checked by name.
    EXPECT_NE(window_.findChild<QLabel*>("Frame1Caption"), nullptr);
    EXPECT_EQ(window_.findChild<QLabel*>("Frame1Caption")->text(), "Addon Path");
    EXPECT_EQ(Marker()->palette().color(QPalette::Window), QColor(128, 255, 128));

    // Tab order: both lists, the five buttons, then the folder choice.
    EXPECT_EQ(fixtures::TabOrder(List(0)), (Names{"PBO0", "PBO1", "cmd0", "cmd1", "cmd2", "cmd3",
                                                  "cmd4", "Opt0", "Opt1", "Opt2", "Opt3"}));
}

// a.pbo and c.pbo become .pbx while the official ABOX.PBO stays. FolderNames sorts by bytes, so
// upper case comes first, whereas the lists ignore case.
TEST_F(AddonWindowTest, MovesAMixedSelectionOffAndBackOn) {
    Start();
    Click(0, "a.pbo");
    Click(0, "ABOX.PBO", Qt::ControlModifier);
    Click(0, "c.pbo", Qt::ControlModifier);
    QTest::mouseClick(Button(2), Qt::LeftButton);
    EXPECT_EQ(FolderNames(install_.addons()), (Names{".h.pbo", "ABOX.PBO", "Mine.pbo", "Mine.pbx",
                                                     "a.pbx", "b.pbx", "c.pbx", "o.pbo"}));
    EXPECT_EQ(Items(List(0)), (Names{"ABOX.PBO", "Mine.pbo", "o.pbo"}));
    EXPECT_EQ(Items(List(1)), (Names{"a.pbx", "b.pbx", "c.pbx", "Mine.pbx"}));
    EXPECT_TRUE(Selected(List(0)).empty());  // the official one was deselected

    Click(1, "a.pbx");
    // Shift-click selects a.pbx through c.pbx. Moving them on gives b.pbo the content "b.pbx",
    // which shows the original file was renamed.
    Click(1, "c.pbx", Qt::ShiftModifier);  // a range of three
    QTest::mouseClick(Button(3), Qt::LeftButton);
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / "a.pbo"), "a.pbo");
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / "b.pbo"), "b.pbx");
    EXPECT_EQ(Items(List(1)), (Names{"Mine.pbx"}));
    EXPECT_TRUE(prompts_.messages.empty());
}

// A selection of official entries only renames nothing, clears the selection and shows no message.
TEST_F(AddonWindowTest, AnAllOfficialSelectionRenamesNothing) {
    Start();
    Click(0, "ABOX.PBO");
    Click(0, "o.pbo", Qt::ControlModifier);
    const Names before = FolderNames(install_.addons());
    QTest::mouseClick(Button(2), Qt::LeftButton);
    EXPECT_EQ(FolderNames(install_.addons()), before);
    EXPECT_TRUE(Selected(List(0)).empty());
    EXPECT_TRUE(prompts_.messages.empty());
}

// Even with nothing selected the lists are read again, so new.pbx, written after Start, appears.
TEST_F(AddonWindowTest, NothingSelectedIsSaidThenBothListsAreReread) {
    Start();
    WriteFile(install_.addons() / "new.pbx");
    QTest::mouseClick(Button(3), Qt::LeftButton);
    EXPECT_EQ(prompts_.messages,
              (std::vector<ShownMessage>{{"Nothing Selected", MessageIcon::None, "Quellar"}}));
    EXPECT_EQ(Items(List(1)), (Names{"b.pbx", "Mine.pbx", "new.pbx"}));

    // The fixture wrote no missions, so both lists are empty, and a move on them gives the same
    // message a second time.
    QTest::mouseClick(Option(2), Qt::LeftButton);  // Missions: both lists empty
    EXPECT_EQ(List(0)->count(), 0);
    QTest::mouseClick(Button(2), Qt::LeftButton);
    EXPECT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages.back().text, "Nothing Selected");
}

// Mine.pbx already exists, so Mine.pbo is not renamed: both files keep their contents, the entry
// stays selected and no message appears.
TEST_F(AddonWindowTest, ATakenTargetLeavesBothFilesAndTheSelection) {
    Start();
    Click(0, "Mine.pbo");
    QTest::mouseClick(Button(2), Qt::LeftButton);
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / "Mine.pbo"), "Mine.pbo");
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / "Mine.pbx"), "Mine.pbx");
    EXPECT_EQ(Selected(List(0)), (Names{"Mine.pbo"}));
    EXPECT_TRUE(prompts_.messages.empty());
}

// A right click leaves the selection alone. Select All adds every non-official entry and keeps
// ABOX.PBO selected, but not o.pbo. After the move only Mine.pbo is left selected, because its
// target was taken.
TEST_F(AddonWindowTest, SelectAllSkipsOfficialEntriesAndKeepsTheirSelection) {
    Start();
    Click(0, "ABOX.PBO");
    RightClick(0);
    EXPECT_EQ(Selected(List(0)), (Names{"ABOX.PBO"}));  // the right button does not select
    SelectAll();
    EXPECT_EQ(Selected(List(0)),
              (Names{"a.pbo", "ABOX.PBO", "c.pbo", "Mine.pbo"}));  // o.pbo stays off
    QTest::mouseClick(Button(2), Qt::LeftButton);
    EXPECT_EQ(Items(List(0)), (Names{"ABOX.PBO", "Mine.pbo", "o.pbo"}));  // Mine.pbx was taken
    EXPECT_EQ(Selected(List(0)), (Names{"Mine.pbo"}));
}

// Old archives unpack names in Latin-1, which is no UTF-8: the list must act on the bytes.
TEST_F(AddonWindowTest, NamesOutsideTheSystemsEncodingMoveBothWays) {
    // The file name's bytes are Latin-1 and not valid UTF-8.
    const std::string latin1 = "caf\xe9";
    WriteFile(install_.addons() / (latin1 + ".pbo"), "latin-1");
    Start();
    const auto found = List(0)->findItems(QString::fromUtf8("caf\u00e9.pbo"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);  // shown readably, as the Windows that wrote it did
    RightClick(0);
    SelectAll();
    QTest::mouseClick(Button(2), Qt::LeftButton);
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / (latin1 + ".pbx")), "latin-1");
    EXPECT_EQ(Items(List(1)), (Names{"a.pbx", "b.pbx", "c.pbx", latin1 + ".pbx", "Mine.pbx"}));
    EXPECT_EQ(Selected(List(0)), Names{"Mine.pbo"});  // only the taken one stays

    Click(1, "c.pbx");  // a selection that survives a re-read keeps the bytes too
    // In the inactive list, index 3 is the Latin-1 entry: the order is a, b, c, caf\xe9, Mine.
    List(1)->item(3)->setSelected(true);
    window_.form().cmd_Click(2);  // renames nothing (Mine.pbx is taken) but re-reads both lists
    EXPECT_EQ(Selected(List(1)), (Names{"c.pbx", latin1 + ".pbx"}));
    QTest::mouseClick(Button(3), Qt::LeftButton);
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / (latin1 + ".pbo")), "latin-1");
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / "c.pbo"), "c.pbo");
}

// Thousands of renames take seconds on a slow disk: the window must go on painting meanwhile.
TEST_F(AddonWindowTest, ALongMoveKeepsTheWindowPainting) {
    Start();
    int renames = 0;
    files_.SetRefuse([&](FileOp op, const std::string&) {
        if (op == FileOp::Rename) {
            ++renames;
            QThread::msleep(30);  // a disk far slower than this one
        }
        return false;
    });
    int renamesWhenPainted = -1;
    // The zero-delay timer fires only when the event loop runs. It records how many renames had
    // finished at that moment, and a count of 1 or 2 out of 3 shows the move let events through
    // between renames.
    QTimer::singleShot(0, [&] { renamesWhenPainted = renames; });
    RightClick(0);
    SelectAll();
    window_.form().cmd_Click(2);
    EXPECT_EQ(renames, 3);  // a, c and Mine (taken)
    EXPECT_GE(renamesWhenPainted, 1);
    EXPECT_LT(renamesWhenPainted, 3);
}

TEST_F(AddonWindowTest, SelectAllActsOnTheListRightClickedLast) {
    Start();
    // Before any right click, Select All targets the active list.
    EXPECT_EQ(window_.form().popupListIndex(), 0);
    RightClick(0);
    RightClick(1);
    EXPECT_EQ(window_.form().popupListIndex(), 1);
    SelectAll();
    EXPECT_EQ(Selected(List(1)), (Names{"b.pbx", "Mine.pbx"}));
    EXPECT_TRUE(Selected(List(0)).empty());
}

// The needs action is hidden in addon folders and shown in mission folders. Triggering it shows
// one critical message that lists each need's status and then the files that could not be read.
// The missing names go to the clipboard, each preceded by "\r\n".
TEST_F(AddonWindowTest, TheMissionFoldersPopupTellsWhatTheSelectedMissionNeeds) {
    WriteFile(install_.missions() / "raid.pbo",
              fixtures::BuildPbo({{"mission.sqm", fixtures::Sqm({"gone"})}}));
    Start();
    auto* needs = window_.findChild<QAction*>("mnuNeeds");
    ASSERT_NE(needs, nullptr);
    EXPECT_EQ(needs->text().toStdString(), kNeedsCaption);
    RightClick(0);
    EXPECT_FALSE(needs->isVisible());
    QTest::mouseClick(Option(2), Qt::LeftButton);
    RightClick(0);
    EXPECT_TRUE(needs->isVisible());
    Click(0, "raid.pbo");
    needs->trigger();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(prompts_.messages[0].title, "Mission Addons");
    // The fixture's addons are no archives: told below the needs.
    const std::string& text = prompts_.messages[0].text;
    EXPECT_TRUE(
        text.starts_with("raid.pbo needs these addons:\r\n\r\ngone: missing\r\n\r\n"
                         "These files could not be read:\r\n"))
        << text;
    EXPECT_NE(text.find("\\addons\\a.pbo: a damaged archive"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\r\n\r\n(missing names added to clipboard)")) << text;
    EXPECT_EQ(prompts_.clipboard, "\r\ngone");
}

// Clicking an official entry in the active list shows the marker, and clicking a non-official one
// there hides it. A click in the inactive list or a folder change leaves it as it was.
TEST_F(AddonWindowTest, MarkerFollowsClicksInTheActiveListOnly) {
    Start();
    Click(0, "o.pbo");
    EXPECT_TRUE(Marker()->isVisible());
    Click(1, "b.pbx");
    EXPECT_TRUE(Marker()->isVisible());
    Click(0, "a.pbo");
    EXPECT_FALSE(Marker()->isVisible());
    Click(0, "ABOX.PBO");
    QTest::mouseClick(Option(0), Qt::LeftButton);  // a folder change keeps the marker
    EXPECT_TRUE(Marker()->isVisible());
}

// Each option switches the managed folder, and the list tooltip follows it to the folder's path on
// disk.
TEST_F(AddonWindowTest, FolderChoiceShowsThatFolder) {
    WriteFile(install_.resistanceAddons() / "res.pbo");
    WriteFile(install_.multiplayerMissions() / "ctf.pbx");
    Start();
    QTest::mouseClick(Option(0), Qt::LeftButton);
    EXPECT_EQ(window_.form().addonFolder(), "\\res\\addons");
    EXPECT_EQ(Items(List(0)), (Names{"res.pbo"}));
    QTest::mouseClick(Option(3), Qt::LeftButton);
    EXPECT_EQ(Items(List(1)), (Names{"ctf.pbx"}));
    EXPECT_EQ(List(1)->toolTip().toStdString(), install_.multiplayerMissions().string());
    EXPECT_TRUE(prompts_.messages.empty());
}

// Mended: after a folder that cannot be shown, the lists show nothing rather than another
// folder, so a move cannot act on files the user is not looking at.
TEST_F(AddonWindowTest, MissingFolderEmptiesTheListsAndAMoveRenamesNothing) {
    fs::remove_all(install_.resistanceAddons());
    Start();
    Click(0, "a.pbo");
    QTest::mouseClick(Option(0), Qt::LeftButton);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(
        prompts_.messages[0],
        (ShownMessage{
            "Path not found\r\nC:\\Program Files\\Codemasters\\Operation Flashpoint\\res\\addons",
            MessageIcon::None, "Quellar"}));
    EXPECT_EQ(window_.form().addonFolder(), "\\res\\addons");
    EXPECT_TRUE(Option(0)->isChecked());
    EXPECT_EQ(List(0)->count(), 0);
    EXPECT_EQ(List(1)->count(), 0);
    const Names before = FolderNames(install_.addons());
    QTest::mouseClick(Button(2), Qt::LeftButton);
    EXPECT_EQ(FolderNames(install_.addons()), before);
}

// The shown folder is deleted before the move, so the move ends in a "Path not found" message and
// an emptied list.
TEST_F(AddonWindowTest, FolderRemovedWhileShownGivesAMessageNotACrash) {
    Start();
    Click(0, "a.pbo");
    fs::remove_all(install_.addons());
    QTest::mouseClick(Button(2), Qt::LeftButton);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text.substr(0, 16), "Path not found\r\n");
    EXPECT_EQ(List(0)->count(), 0);
}

// The width stays at 426 whatever is asked.
TEST_F(AddonWindowTest, ResizeKeepsTheWidthAndSizesTheLists) {
    Start();
    window_.resize(600, 300);
    EXPECT_EQ(window_.width(), 426);
    // 300 * 15 + 510 = 5010 twips, less 800 is 4210, and 4210 / 15 = 280.67, rounded to 281.
    EXPECT_EQ(List(0)->height(), 281);  // outer height 300 * 15 + 510 twips, less 800, in pixels
    EXPECT_EQ(List(1)->height(), List(0)->height());
    // 810 less 800 is 10 twips; 10 / 15 = 0.67, rounded to 1.
    window_.resize(426, 20);  // outer height 810 twips
    EXPECT_EQ(List(0)->height(), 1);
    window_.resize(426, 10);          // below 800: the distance, not a negative height
    EXPECT_EQ(List(0)->height(), 9);  // 800 - (10 * 15 + 510) = 140 twips

    window_.resize(426, 300);
    const int height = List(0)->height();
    window_.setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.width() > 426; }));
    EXPECT_EQ(List(0)->height(), height);  // a maximised window keeps the lists' last heights
}

// Exit hides the window.
TEST_F(AddonWindowTest, ExitClosesTheWindow) {
    Start();
    QTest::mouseClick(Button(4), Qt::LeftButton);
    EXPECT_FALSE(window_.isVisible());
}

class UnregisteredAddonWindowTest : public AddonWindowTest {
  protected:
    UnregisteredAddonWindowTest() : AddonWindowTest({.registerGame = false}) {}
};

// Form_Load fails, a single critical message is shown and the window never appears.
TEST_F(UnregisteredAddonWindowTest, FailedLookupEndsBeforeTheWindowAppears) {
    EXPECT_FALSE(window_.form().Form_Load());
    EXPECT_EQ(prompts_.messages, (std::vector<ShownMessage>{{"OFP not registered correctly",
                                                             MessageIcon::Critical, "Quellar"}}));
    EXPECT_FALSE(window_.isVisible());
}

}  // namespace
}  // namespace harrowgate::quellar
