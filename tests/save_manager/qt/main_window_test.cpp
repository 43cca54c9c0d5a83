/*
 * Drives the Qt main window end to end against a fake game installation in a temporary folder,
 * with injected services: file operations that can be made to refuse, recorded prompts and beeps,
 * scripted key states, a clock fixed at 14:05 and a recording folder opener. Each test calls Start
 * to run Form_Load and show the window, usually OpenCampaign to enter campaigns/1985 by double
 * click, then queues hot keys and calls Tick to run one timer step at once instead of waiting for
 * Timer1. Results are read from named child widgets and from the folder on disk. Parameterised
 * suites check the layout rule in twips and the startup lookups that end before the window
 * appears.
 */
#include "main_window.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>

#include <QComboBox>

#include "drive_list.h"
#include "fake_install.h"
#include "faulty_file_ops.h"
#include "file_list_box.h"
#include "fixed_clock.h"
#include "folder_opener.h"
#include "folder_tree_widget.h"
#include "key_state.h"
#include "local_clock.h"
#include "recording_prompts.h"
#include "scripted_keys.h"
#include "start_cases.h"
#include "tab_order.h"
#include "temp_folder.h"

namespace harrowgate::brisvane {
namespace {

namespace fs = std::filesystem;
using fixtures::FolderNames;
using fixtures::ShownMessage;
using fixtures::WriteFile;
using Names = std::vector<std::string>;

// Members are built in declaration order, and that order is relied on: temp_ before install_,
// which takes temp_.path(); system_ before files_, which wraps it; window_ last, because its
// Services refers to all the others.
class SaveWindowTest : public ::testing::Test {
  protected:
    // Every test starts with a current save holding "current", the content the reinstate tests
    // expect back. The options parameter lets MissingCampaignsTest build the install for another
    // player.
    explicit SaveWindowTest(fixtures::FakeInstallOptions options = {})
        : install_(temp_.path(), options) {
        WriteFile(campaign() / "save.fps", "current");
    }

    fs::path campaign() const { return install_.campaigns() / "1985"; }
    void Start() {
        // Form_Load must succeed before the window is shown; the fatal-start suite covers the
        // false case.
        ASSERT_TRUE(window_->form().Form_Load());
        window_->show();
        // Waiting for exposure makes item rectangles valid, so the mouse clicks that follow land
        // on drawn rows.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    // Opens the campaign folder as a user would: a double click in the folder list.
    void OpenCampaign() {
        auto* tree = Find<FolderTreeWidget>("Dir1");
        // Recursive matching is needed because the folder sits below items for each part of its
        // path; exactly one match is required so the click cannot hit a same-named folder
        // elsewhere.
        const auto found = tree->findItems("1985", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        DoubleClick(tree, found.front());
        // Comparing the form's working folder with the host path confirms the double click
        // actually entered the folder.
        ASSERT_EQ(window_->form().WorkingFolder(), campaign().string());
    }
    static void DoubleClick(FolderTreeWidget* tree, QTreeWidgetItem* item) {
        // Scrolling first brings the row into the viewport, so visualItemRect gives coordinates
        // the clicks can reach.
        tree->scrollToItem(item);
        // On the name's start: a row of a deep path runs on past the right edge.
        const QRect row = tree->visualItemRect(item);
        // The click point is 24 px into the row, clamped to the viewport's width: a row starting
        // at -40 after horizontal scrolling gives -16, clamped to 0; one starting at 500 in a 300
        // px viewport gives 299.
        const QPoint at(std::clamp(row.left() + 24, 0, tree->viewport()->width() - 1),
                        row.center().y());
        // The single click selects the row before the double click, as in the event order of a
        // real double click.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    template <typename T>
    T* Find(const char* name) {
        return window_->findChild<T*>(name);
    }
    Names FileList() {
        Names names;
        auto* list = Find<FileListBox>("File1");
        // ItemText gives the name as stored, which can differ from the shown item text; the
        // Latin-1 tests depend on that difference.
        for (int row = 0; row < list->count(); ++row) names.push_back(list->ItemText(row));
        return names;
    }
    QString Status() { return Find<QLabel>("Label3")->text(); }
    QString LastSaved() { return Find<QLineEdit>("Text1")->text(); }
    // Calling the timer handler directly keeps a tick synchronous and spares the 5000 ms interval.
    void Tick() { window_->form().Timer1_Timer(); }

    fixtures::TempFolder temp_;
    fixtures::FakeInstall install_;
    // Real file operations; files_ passes each call through to them unless a refusal or presence
    // rule has been set.
    std::unique_ptr<FileOps> system_ = MakeSystemFileOps();
    fixtures::FaultyFileOps files_{*system_};
    fixtures::RecordingPrompts prompts_;
    ScriptedKeys keys_;
    // Hour 14, minute 5 and ":" yield the "14:05" seen in every expected status line.
    const fixtures::FixedClock clock_{14, 5, ":"};
    RecordingOpener opener_;
    // Built in the fixture, before any test body runs, so tests that need other drive labels
    // construct their own MainWindow instead.
    std::unique_ptr<MainWindow> window_ = std::make_unique<MainWindow>(
        Services{files_, prompts_, keys_, clock_, opener_, SystemDrives(files_)});
};

// Of the two extra files, only notes.txt is listed: the dot-prefixed file is left out of the file
// list.
TEST_F(SaveWindowTest, StartsOnThePlayersCampaigns) {
    WriteFile(install_.campaigns() / "notes.txt");
    WriteFile(install_.campaigns() / ".hidden");
    Start();
    EXPECT_EQ(window_->windowTitle(), "Harrowgate Brisvane");
    EXPECT_EQ(window_->form().WorkingFolder(), install_.campaigns().string());
    EXPECT_EQ(FileList(), Names{"notes.txt"});
    EXPECT_EQ(Status(), "Use the SCROLL LOCK key to rename save files");
    // Hot keys start enabled and the timer starts at 5000 ms, with no message shown during a
    // normal start.
    EXPECT_TRUE(Find<QCheckBox>("Check1")->isChecked());
    EXPECT_EQ(LastSaved(), "");
    auto* timer = Find<QTimer>("Timer1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);
    // Without a label argument SystemDrives gives the drive the "(Wine)" suffix; the next test
    // passes its own label.
    EXPECT_EQ(Find<QComboBox>("Drive1")->currentText(), "c: (Wine)");
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(SaveWindowTest, TheDriveListNamesWhereTheInstallationCameFrom) {
    // A second window is built here so that a different source label can be passed in; Form_Load
    // alone fills the drive list without showing the window.
    MainWindow window(
        Services{files_, prompts_, keys_, clock_, opener_, SystemDrives(files_, "Lutris: ofp")});
    ASSERT_TRUE(window.form().Form_Load());
    auto* drives = window.findChild<QComboBox*>("Drive1");
    EXPECT_EQ(drives->currentText(), "c: (Lutris: ofp)");
    // The drive's folder on this system, for a player who wants to find it.
    EXPECT_EQ(drives->itemData(drives->currentIndex(), Qt::ToolTipRole).toString().toStdString(),
              fs::canonical(install_.prefix() / "drive_c").string() + "/");
}

TEST_F(SaveWindowTest, FileListKeepsNamesOutsideTheSystemsEncoding) {
    // The single byte 0xE9 is not valid UTF-8, so the name exists only as raw bytes on disk.
    WriteFile(campaign() / "caf\xe9.fps", "latin-1");
    Start();
    OpenCampaign();
    // FileList keeps the raw bytes while the shown item decodes them as Latin-1, so both the
    // listing and the display are legible.
    EXPECT_EQ(FileList(), (Names{"caf\xe9.fps", "save.fps"}));
    EXPECT_EQ(Find<FileListBox>("File1")->item(0)->text(), QString::fromUtf8("caf\u00e9.fps"));
    keys_.Press(kVirtualKeyScrollLock);
    Tick();  // the re-read after the backup keeps it too
    // Scroll Lock renamed save.fps to save1.fps, and the list re-read afterwards still holds the
    // undecodable name unchanged.
    EXPECT_EQ(FileList(), (Names{"caf\xe9.fps", "save1.fps"}));
}

// A campaign folder made on Windows and copied over keeps its Latin-1 name: it is listed
// legibly, can be entered, and everything in it works on the bytes on disk.
TEST_F(SaveWindowTest, AFolderNamedInLatin1IsListedEnteredAndWorkedIn) {
    const std::string name = "Campagne \xe9t\xe9";
    const fs::path folder = install_.campaigns() / name;
    WriteFile(folder / "save.fps", "latin-1");
    WriteFile(install_.campaigns() / "Resistance" / "save.fps");
    Start();
    auto* tree = Find<FolderTreeWidget>("Dir1");
    const auto found = tree->findItems(QString::fromUtf8("Campagne \u00e9t\u00e9"),
                                       Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(tree->findItems("Resistance", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
    DoubleClick(tree, found.front());
    // WorkingFolder holds the original bytes, so every following action works on the real folder.
    ASSERT_EQ(window_->form().WorkingFolder(), folder.string());
    EXPECT_EQ(FileList(), Names{"save.fps"});
    keys_.Press(kVirtualKeyScrollLock);
    Tick();
    EXPECT_EQ(FolderNames(folder), Names{"save1.fps"});
    WriteFile(folder / "save.fps", "newer");
    keys_.Press(kVirtualKeyPause);
    Tick();
    // Pause moved save1.fps back over the newer save, bringing "latin-1" back.
    EXPECT_EQ(fixtures::ReadFile(folder / "save.fps"), "latin-1");
    WriteFile(folder / "save1.fps");
    QTest::mouseClick(Find<QPushButton>("Command1"), Qt::LeftButton);
    // The reinstate left only save.fps; the fresh save1.fps is then removed by Purge.
    EXPECT_EQ(FolderNames(folder), Names{"save.fps"});
    QTest::mouseClick(Find<QPushButton>("Command2"), Qt::LeftButton);
    // Explore hands the opener the byte-exact folder path.
    EXPECT_EQ(opener_.opened, Names{folder.string()});
}

TEST_F(SaveWindowTest, WithoutReadableKeysTheStatusLineSaysSo) {
    // With no readable keys the status line explains why instead of giving the Scroll Lock hint.
    keys_.available = false;
    Start();
    EXPECT_EQ(Status(), "The hot keys cannot be read on this display");
}

TEST_F(SaveWindowTest, ScrollLockBacksUpThePauseKeyReinstates) {
    // An existing save1.fps makes the backup take number 2.
    WriteFile(campaign() / "save1.fps", "older");
    Start();
    OpenCampaign();
    keys_.Press(kVirtualKeyScrollLock);
    Tick();
    EXPECT_EQ(FolderNames(campaign()), (Names{"save1.fps", "save2.fps"}));
    // The last-saved box prefixes the backup name with a backslash; the status stamps it with the
    // clock.
    EXPECT_EQ(LastSaved(), "\\save2.fps");
    EXPECT_EQ(Status(), "Last save file created @ 14:05");
    EXPECT_EQ(prompts_.beeps, 1);
    EXPECT_EQ(FileList(), (Names{"save1.fps", "save2.fps"}));

    WriteFile(campaign() / "save.fps", "played on");
    keys_.Press(kVirtualKeyPause);
    Tick();
    // Reinstating takes the highest backup, save2.fps holding "current", over the save that was
    // played on.
    EXPECT_EQ(fixtures::ReadFile(campaign() / "save.fps"), "current");
    EXPECT_EQ(LastSaved(), "reinstated save2.fps");
    EXPECT_EQ(Status(), "Last save file reinstated @ 14:05");
    EXPECT_EQ(prompts_.beeps, 2);
    // After the move only save1.fps is left as a backup beside the restored save.
    EXPECT_EQ(FileList(), (Names{"save.fps", "save1.fps"}));
}

TEST_F(SaveWindowTest, BothKeysInOneTickBackUpAndFindNothingToReinstate) {
    WriteFile(campaign() / "save1.fps", "older");
    Start();
    OpenCampaign();
    keys_.Press(kVirtualKeyScrollLock);
    keys_.Press(kVirtualKeyPause);
    Tick();
    // If Pause had acted first, save1.fps would have been moved over the save and the backup would
    // have been numbered 1; save1 and save2 both remaining show the backup ran first and the
    // reinstate found no save.
    EXPECT_EQ(FolderNames(campaign()), (Names{"save1.fps", "save2.fps"}));
    EXPECT_EQ(Status(), "Last save file created @ 14:05");
    EXPECT_EQ(prompts_.beeps, 1);
}

TEST_F(SaveWindowTest, KeysPressedWhileDisabledOnlyBeepWhenEnabledAgain) {
    Start();
    OpenCampaign();
    auto* enable = Find<QCheckBox>("Check1");
    QTest::mouseClick(enable, Qt::LeftButton);
    ASSERT_FALSE(enable->isChecked());
    EXPECT_EQ(prompts_.beeps, 0);
    keys_.Press(kVirtualKeyScrollLock);
    keys_.Press(kVirtualKeyPause);
    // A disabled tick still polls once but queries no key, so presses made while disabled are not
    // read.
    const int queries = keys_.queries;
    Tick();
    EXPECT_EQ(keys_.queries, queries);  // a disabled tick asks about no key
    EXPECT_EQ(keys_.polls, 1);
    EXPECT_EQ(FolderNames(campaign()), Names{"save.fps"});

    QTest::mouseClick(enable, Qt::LeftButton);
    // Re-enabling gives two beeps and shows "Ready to go!", while the tick afterwards changes no
    // file and adds no beep.
    EXPECT_EQ(prompts_.beeps, 2);
    EXPECT_EQ(LastSaved(), "Ready to go!");
    Tick();
    EXPECT_EQ(FolderNames(campaign()), Names{"save.fps"});
    EXPECT_EQ(prompts_.beeps, 2);
}

TEST_F(SaveWindowTest, AKeyHeldDownActsAtEveryTick) {
    Start();
    OpenCampaign();
    // A held key stays down, so each tick acts again; the second backup needs a new save.fps,
    // written between the ticks.
    keys_.Hold(kVirtualKeyScrollLock, true);
    Tick();
    WriteFile(campaign() / "save.fps", "again");
    Tick();
    EXPECT_EQ(FolderNames(campaign()), (Names{"save1.fps", "save2.fps"}));
    EXPECT_EQ(prompts_.beeps, 2);
}

TEST_F(SaveWindowTest, AKeyWithoutASaveChangesNothingButRereadsTheFiles) {
    fs::remove(campaign() / "save.fps");
    Start();
    OpenCampaign();
    // A file written after the folder was opened shows up, proving the tick re-read the folder
    // though no key acted.
    WriteFile(campaign() / "save3.fps");
    keys_.Press(kVirtualKeyScrollLock);
    Tick();
    EXPECT_EQ(Status(), "Use the SCROLL LOCK key to rename save files");
    EXPECT_EQ(LastSaved(), "");
    EXPECT_EQ(prompts_.beeps, 0);
    EXPECT_EQ(FileList(), Names{"save3.fps"});
}

// Mended: a refused rename says so and does not beep.
TEST_F(SaveWindowTest, ARefusedBackupIsShownAsFailed) {
    Start();
    OpenCampaign();
    // Only renames are refused, so reads and listing still work while the backup fails.
    files_.SetRefuse(
        [](fixtures::FileOp op, const std::string&) { return op == fixtures::FileOp::Rename; });
    keys_.Press(kVirtualKeyScrollLock);
    Tick();
    EXPECT_EQ(Status(), "Backup failed @ 14:05");
    // The failure's error text goes to the status tooltip, with no beep and nothing moved.
    EXPECT_EQ(Find<QLabel>("Label3")->toolTip().toStdString(), "Permission denied");
    EXPECT_EQ(LastSaved(), "");
    EXPECT_EQ(prompts_.beeps, 0);
    EXPECT_EQ(FolderNames(campaign()), Names{"save.fps"});
}

TEST_F(SaveWindowTest, PurgeReportsTheBackupsDeleted) {
    // save3.fps is missing, so the first purge deletes save1 and save2 and stops at the gap,
    // leaving save4; the second purge finds no save1 and reports 0.
    for (const char* name : {"save1.fps", "save2.fps", "save4.fps"}) WriteFile(campaign() / name);
    Start();
    OpenCampaign();
    QTest::mouseClick(Find<QPushButton>("Command1"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_EQ(prompts_.messages,
              (std::vector<ShownMessage>{
                  {"2 old save file/s purged", MessageIcon::Information, "Purge Old Save Files"},
                  {"0 old save file/s purged", MessageIcon::Information, "Purge Old Save Files"}}));
    EXPECT_EQ(FileList(), (Names{"save.fps", "save4.fps"}));
}

// Mended: a backup that could not be deleted is not counted, and the report says so.
TEST_F(SaveWindowTest, PurgeSaysWhatItCouldNotDelete) {
    for (const char* name : {"save1.fps", "save2.fps"}) WriteFile(campaign() / name);
    // Left read-only, save1.fps stays on disk, and the report adds a second line, joined with
    // CRLF, for it.
    fs::permissions(campaign() / "save1.fps", fs::perms::owner_read);
    Start();
    OpenCampaign();
    QTest::mouseClick(Find<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_EQ(prompts_.messages,
              (std::vector<ShownMessage>{{"1 old save file/s purged\r\n1 could not be deleted",
                                          MessageIcon::Information, "Purge Old Save Files"}}));
    EXPECT_EQ(FileList(), (Names{"save.fps", "save1.fps"}));
}

TEST_F(SaveWindowTest, ExploreOpensTheWorkingFolderAndShowsNothing) {
    Start();
    OpenCampaign();
    QTest::mouseClick(Find<QPushButton>("Command2"), Qt::LeftButton);
    // Explore passes the working folder to the opener and shows no message.
    EXPECT_EQ(opener_.opened, Names{campaign().string()});
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(SaveWindowTest, FolderListOpensOnDoubleClickOrEnterOnly) {
    Start();
    auto* tree = Find<FolderTreeWidget>("Dir1");
    const auto entry = tree->findItems("1985", Qt::MatchExactly | Qt::MatchRecursive).front();
    // A single click only selects: the working folder stays at campaigns.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(entry).center());
    EXPECT_EQ(window_->form().WorkingFolder(), install_.campaigns().string());
    tree->setFocus();
    // Return on the focused tree opens the selected folder like a double click.
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(window_->form().WorkingFolder(), campaign().string());
    EXPECT_EQ(FileList(), Names{"save.fps"});
    // Up again through the path shown above it.
    const auto up = tree->findItems("Saved", Qt::MatchExactly | Qt::MatchRecursive).front();
    DoubleClick(tree, up);
    EXPECT_EQ(window_->form().WorkingFolder(),
              (install_.game() / "Users" / "Ranger" / "Saved").string());
}

// Deep paths run off to the right: the current folder and its sub-folders are scrolled into
// view, at the start and after opening a folder.
TEST_F(SaveWindowTest, TheCurrentFolderAndItsSubFoldersCanBeReadInADeepPath) {
    const fs::path deep = campaign() / "A Campaign With A Long Name" / "Its Second Chapter";
    fs::create_directories(deep / "Its Missions");
    auto* tree = Find<FolderTreeWidget>("Dir1");
    // The text end is estimated as row left plus icon width plus text advance; both ends must lie
    // within the viewport, e.g. left 20, icon 16, text 150 in a 200 px viewport passes, while left
    // -10 fails.
    const auto expectReadable = [&](const QString& name) {
        const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        const QRect row = tree->visualItemRect(found.front());
        const int textEnd =
            row.left() + tree->iconSize().width() + tree->fontMetrics().horizontalAdvance(name);
        EXPECT_GE(row.left(), 0) << name.toStdString();
        EXPECT_LE(textEnd, tree->viewport()->width()) << name.toStdString();
    };
    Start();
    expectReadable("campaigns");
    expectReadable("1985");
    OpenCampaign();
    // Each double click goes one level deeper, so the tree has to scroll after every opening.
    for (const char* name : {"A Campaign With A Long Name", "Its Second Chapter"})
        DoubleClick(tree, tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).front());
    ASSERT_EQ(window_->form().WorkingFolder(), deep.string());
    expectReadable("Its Second Chapter");
    expectReadable("Its Missions");
}

TEST_F(SaveWindowTest, ADriveThatIsNotReadyChangesNothing) {
    // The campaign folder vanishes while another drive is shown, as a disc taken out would.
    Start();
    OpenCampaign();
    auto* drives = Find<QComboBox>("Drive1");
    const auto choose = [&](const QString& label) {
        const int index = drives->findText(label);
        ASSERT_GE(index, 0) << label.toStdString();
        // setCurrentIndex does not emit activated, which Qt emits only on user choice, so it is
        // emitted by hand to reach the form's handler.
        drives->setCurrentIndex(index);
        emit drives->activated(index);
    };
    choose("/");
    const std::string onRoot = window_->form().WorkingFolder();
    EXPECT_NE(onRoot, campaign().string());  // moved to that drive's current folder
    fs::remove_all(campaign());
    choose("c: (Wine)");
    // With the campaign folder gone, choosing the Wine drive keeps the folder of the root drive,
    // and the combo box keeps showing the chosen label.
    EXPECT_EQ(window_->form().WorkingFolder(), onRoot);
    EXPECT_EQ(drives->currentText(), "c: (Wine)");
    WriteFile(install_.campaigns() / "1985" / "save.fps");
    // Once the folder exists again, the same choice enters it.
    choose("c: (Wine)");  // back in: its folder is there again
    EXPECT_EQ(window_->form().WorkingFolder(), campaign().string());
}

// The client size is in pixels and every other field is in twips, converted at 15 twips per pixel.
struct LayoutCase {
    const char* label;
    int clientWidth, clientHeight;                                          // pixels
    int frameTop, frameWidth, statusWidth, dirWidth, listHeight, fileLeft;  // twips
    friend std::ostream& operator<<(std::ostream& out, const LayoutCase& c) {
        return out << c.label;
    }
};

class SaveWindowLayoutTest : public SaveWindowTest,
                             public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SaveWindowLayoutTest, FollowsTheLayoutRule) {
    const auto& c = GetParam();
    Start();
    window_->resize(c.clientWidth, c.clientHeight);
    // Rounds to the nearest pixel: 2745 twips gives 183, 5255 gives 350.33, rounded to 350.
    const auto px = [](int twips) { return static_cast<int>(std::lround(twips / 15.0)); };
    const QWidget* frame = Find<QWidget>("Frame1");
    // The frame's left edge and its 81 px height are fixed; only its top and width follow the
    // window size.
    EXPECT_EQ(frame->geometry(), QRect(8, px(c.frameTop), px(c.frameWidth), 81));
    EXPECT_EQ(Find<QWidget>("Label3")->width(), px(c.statusWidth));
    EXPECT_EQ(Find<QWidget>("Dir1")->geometry(), QRect(8, 32, px(c.dirWidth), px(c.listHeight)));
    EXPECT_EQ(Find<QWidget>("File1")->geometry(),
              QRect(px(c.dirWidth + 200), 32, 137, px(c.listHeight)));
}

// Each case gives the expected twip figures for one client size; the labels double as test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveWindowLayoutTest,
    ::testing::Values(
        // The first showing: outer 5355 x 4470 twips.
        LayoutCase{"Design", 349, 264, 2745, 5255, 5055, 2850, 2220, 3050},
        // Outer 1620 x 1260: smaller than the constants, distances not negatives.
        LayoutCase{"Small", 100, 50, 465, 1520, 1320, 885, 990, 1085},
        LayoutCase{"Wide", 600, 400, 4785, 9020, 8820, 6615, 4260, 6815}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SaveWindowTest, ControlsStandWhereTheDesignPutsThem) {
    Start();
    // Design positions in pixels; Label2 and Text1 start at 0, so their rectangles are relative to
    // their parent rather than the window.
    const std::map<std::string, QRect> places = {
        {"Label1", {8, 16, 185, 17}},    {"Drive1", {192, 8, 153, 21}},
        {"Label2", {0, 8, 89, 17}},      {"Text1", {0, 24, 105, 19}},
        {"Shape1", {112, 16, 89, 33}},   {"Check1", {128, 24, 57, 17}},
        {"Command1", {208, 24, 57, 17}}, {"Command2", {272, 24, 57, 17}},
    };
    for (const auto& [name, rect] : places)
        EXPECT_EQ(Find<QWidget>(name.c_str())->geometry(), rect) << name;
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "Pick a Campaign Folder");
    EXPECT_EQ(Find<QLabel>("Label2")->text(), "Last Saved");
    EXPECT_EQ(Find<QPushButton>("Command1")->text(), "Purge");
    EXPECT_EQ(Find<QPushButton>("Command1")->toolTip(), "Purge Old Save Files");
    EXPECT_EQ(Find<QPushButton>("Command2")->text(), "Explore");
    EXPECT_EQ(Find<QCheckBox>("Check1")->text(), "Enable");
    auto* shape = Find<QFrame>("Shape1");
    EXPECT_EQ(shape->frameShape(), QFrame::Box);
    EXPECT_EQ(shape->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // The expected tab order starts at Dir1 and lists every focusable control once.
    EXPECT_EQ(fixtures::TabOrder(Find<QWidget>("Dir1")),
              (Names{"Dir1", "Drive1", "Command1", "Check1", "Text1", "File1", "Command2"}));
}

class SaveWindowFatalTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(SaveWindowFatalTest, AFailedLookupEndsBeforeTheWindowAppears) {
    fixtures::TempFolder temp;
    const fixtures::FakeInstall install(temp.path(), GetParam().options);
    const auto files = MakeSystemFileOps();
    fixtures::RecordingPrompts prompts;
    ScriptedKeys keys;
    const fixtures::FixedClock clock{14, 5, ":"};
    RecordingOpener opener;
    // Started from a folder that holds a save, with SCROLL LOCK pressed while the message shows.
    const fs::path startFolder = temp.path() / "started here";
    WriteFile(startFolder / "save.fps", "not the game's");
    const QString before = QDir::currentPath();
    // The process's current folder is shared by all tests, so it is restored right after
    // Form_Load.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(startFolder.string())));
    MainWindow window(Services{*files, prompts, keys, clock, opener, SystemDrives(*files)});
    // The hook runs while the failure message is open, the only moment a started timer could still
    // act.
    prompts.whileMessageOpen = [&] {
        keys.Press(kVirtualKeyScrollLock);
        // A running timer would tick now; a short interval spares the test five seconds.
        window.findChild<QTimer*>("Timer1")->setInterval(1);
        QTest::qWait(30);
    };
    // Each case's install options make one lookup fail, so Form_Load returns false after one
    // Critical message titled "Tesk".
    EXPECT_FALSE(window.form().Form_Load());
    QDir::setCurrent(before);
    EXPECT_EQ(prompts.messages,
              (std::vector<ShownMessage>{{GetParam().message, MessageIcon::Critical, "Tesk"}}));
    EXPECT_FALSE(window.isVisible());
    // No key was queried and the start folder's save is untouched, so no tick ran during or after
    // the message.
    EXPECT_EQ(keys.queries, 0);
    EXPECT_EQ(FolderNames(startFolder), Names{"save.fps"});
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveWindowFatalTest, ::testing::ValuesIn(kFailedStarts),
                         StartCaseName);

class MissingCampaignsTest : public SaveWindowTest {
  protected:
    // The install is made for another player name; with Users removed, the start falls back to the
    // game folder.
    MissingCampaignsTest() : SaveWindowTest({.playerName = "Nobody"}) {}
};

TEST_F(MissingCampaignsTest, WithoutCampaignsTheGameFolderIsShown) {
    fs::remove_all(install_.game() / "Users");
    Start();
    EXPECT_EQ(window_->form().WorkingFolder(), install_.game().string());
}

TEST_F(SaveWindowTest, WithoutTheGameFolderTheStartFolderStays) {
    fs::remove_all(install_.game());
    // Read before Start: with no game folder the form keeps the process's current folder and shows
    // no message.
    const std::string before = fs::current_path().string();  // where a new program starts
    Start();
    EXPECT_EQ(window_->form().WorkingFolder(), before);
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST(LocalClock, TakesTheSeparatorFromTheLocalesTimeFormat) {
    // The separator is what stands between the hour and minute fields: a quoted literal gives "h",
    // and a format with no hour field gives ":".
    EXPECT_EQ(SeparatorOfTimeFormat("HH:mm"), ":");
    EXPECT_EQ(SeparatorOfTimeFormat("h:mm AP"), ":");
    EXPECT_EQ(SeparatorOfTimeFormat("HH.mm"), ".");
    EXPECT_EQ(SeparatorOfTimeFormat("HH'h'mm"), "h");
    EXPECT_EQ(SeparatorOfTimeFormat("mm"), ":");
    const LocalClock clock;
    // The live clock is checked only for range, since its reading depends on when the test runs.
    const TimeOfDay now = clock.Now();
    EXPECT_GE(now.hour, 0);
    EXPECT_LE(now.hour, 23);
    EXPECT_GE(now.minute, 0);
    EXPECT_LE(now.minute, 59);
    EXPECT_FALSE(clock.TimeSeparator().empty());
}

}  // namespace
}  // namespace harrowgate::brisvane
