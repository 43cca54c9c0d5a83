// The save manager's native window on a fake installation: the real controls, driven through
// the messages a user's clicks and keys send them.
#include "main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "drive_list.h"
#include "fake_install.h"
#include "faulty_file_ops.h"
#include "fixed_clock.h"
#include "program.h"
#include "recording_prompts.h"
#include "scripted_keys.h"
#include "start_cases.h"
#include "temp_folder.h"
#include "windows_clock.h"

namespace harrowgate::brisvane {
namespace {

namespace fs = std::filesystem;
using fixtures::FolderNames;
using fixtures::ShownMessage;
using fixtures::WriteFile;
using Names = std::vector<std::string>;

Names ListItems(HWND list) {
    Names items;
    const auto count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int index = 0; index < count; ++index) {
        std::string text(static_cast<std::size_t>(SendMessageA(list, LB_GETTEXTLEN, index, 0)),
                         '\0');
        SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        items.push_back(text);
    }
    return items;
}

// A control's window rectangle in its parent's client area.
RECT PlaceInParent(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void ExpectAt(HWND control, const TwipsRect& place, int dpi, const std::string& name) {
    const RECT expected = TwipsToPixels(place, dpi);
    const RECT got = PlaceInParent(control);
    EXPECT_EQ(got.left, expected.left) << name;
    EXPECT_EQ(got.top, expected.top) << name;
    EXPECT_EQ(got.right, expected.right) << name;
    EXPECT_EQ(got.bottom, expected.bottom) << name;
}

TwipsRect InFrame(const TwipsRect& frame, const TwipsRect& place) {
    return {frame.left + place.left, frame.top + place.top, place.width, place.height};
}

// What a window shows in its client area, children included, as pixels.
class Capture {
  public:
    explicit Capture(HWND window) {
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT client{};
        GetClientRect(window, &client);
        width_ = client.right;
        height_ = client.bottom;
        pixels_.resize(static_cast<std::size_t>(width_) * height_);
        HDC source = GetDC(window);
        HDC memory = CreateCompatibleDC(source);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;  // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width_, height_, source, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* row = static_cast<const DWORD*>(bits);
        for (std::size_t i = 0; i < pixels_.size(); ++i)
            pixels_[i] = RGB(row[i] >> 16 & 0xff, row[i] >> 8 & 0xff, row[i] & 0xff);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(window, source);
    }
    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }
    // The first x from `left` in row `y` with the colour, or -1.
    int FirstInRow(int y, int left, int right, COLORREF colour) const {
        for (int x = left; x < right; ++x)
            if (At(x, y) == colour) return x;
        return -1;
    }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<COLORREF> pixels_;
};

class SaveWin32WindowTest : public ::testing::Test {
  protected:
    explicit SaveWin32WindowTest(fixtures::FakeInstallOptions options = {})
        : install_(temp_.path(), options) {
        WriteFile(campaign() / "save.fps", "current");
    }

    fs::path campaign() const { return install_.campaigns() / "1985"; }
    void Start() {
        ASSERT_NE(window_.handle(), nullptr);
        ASSERT_TRUE(window_.Load());
        window_.Show(SW_SHOWNORMAL);
    }
    HWND Find(const char* name) const {
        HWND control = window_.Find(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    int dpi() const { return WindowDpi(window_.handle()); }
    std::string WorkingFolder() { return window_.form().WorkingFolder(); }
    Names FileList() const { return ListItems(Find("File1")); }
    int Entry(const std::string& name) const {
        const Names entries = ListItems(Find("Dir1"));
        for (std::size_t index = 0; index < entries.size(); ++index)
            if (entries[index] == name) return static_cast<int>(index);
        ADD_FAILURE() << "no entry " << name;
        return -1;
    }
    // The left button on an entry of Dir1, once or as a double click.
    void ClickEntry(int entry, bool twice) {
        HWND list = Find("Dir1");
        SendMessageA(list, LB_SETTOPINDEX, entry, 0);
        RECT item{};
        ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, entry, reinterpret_cast<LPARAM>(&item)),
                  LB_ERR);
        const LPARAM at = MAKELPARAM(item.left + 40, (item.top + item.bottom) / 2);
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(list, WM_LBUTTONUP, 0, at);
        if (!twice) return;
        SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageA(list, WM_LBUTTONUP, 0, at);
    }
    void OpenEntry(const std::string& name) { ClickEntry(Entry(name), true); }
    // A key pressed on a control, through the dialog keys as the message loop has them.
    void PressKey(HWND control, WPARAM key) {
        SetFocus(control);
        ASSERT_EQ(GetFocus(), control);
        for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
            MSG press{control, message, key, 1, 0, {}};
            if (!IsDialogMessageA(window_.handle(), &press)) {
                TranslateMessage(&press);
                DispatchMessageA(&press);
            }
        }
    }
    void Click(const char* button) { SendMessageA(Find(button), BM_CLICK, 0, 0); }
    void Tick() { SendMessageA(window_.handle(), WM_TIMER, kTimer1Id, 0); }

    const bool controlsStarted_ = StartControls();
    fixtures::TempFolder temp_;
    fixtures::FakeInstall install_;
    std::unique_ptr<FileOps> system_ = MakeSystemFileOps();
    fixtures::FaultyFileOps files_{*system_};
    fixtures::RecordingPrompts prompts_;
    ScriptedKeys keys_;
    const fixtures::FixedClock clock_{14, 5, ":"};
    RecordingOpener opener_;
    Win32MainWindow window_{
        Services{files_, prompts_, keys_, clock_, opener_, SystemDrives(files_)}};
};

TEST_F(SaveWin32WindowTest, StartsShownOnThePlayersCampaigns) {
    WriteFile(install_.campaigns() / "notes.txt");
    Start();
    HWND window = window_.handle();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(WindowText(window), "Harrowgate Brisvane");
    EXPECT_NE(SendMessageA(window, WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_EQ(WorkingFolder(), install_.campaigns().string());
    // The path down to the campaigns, the current entry highlighted, then its sub-folders.
    const Names entries = ListItems(Find("Dir1"));
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries.front(), "C:\\");
    EXPECT_EQ(entries.back(), "1985");
    EXPECT_EQ(SendMessageA(Find("Dir1"), LB_GETCURSEL, 0, 0), Entry("campaigns"));
    // Its sub-folders, what one opens next, are in view below it.
    RECT row{};
    RECT client{};
    SendMessageA(Find("Dir1"), LB_GETITEMRECT, entries.size() - 1, reinterpret_cast<LPARAM>(&row));
    GetClientRect(Find("Dir1"), &client);
    EXPECT_GE(row.top, client.top);
    EXPECT_LE(row.bottom, client.bottom);
    // The path is deep: scrolled sideways towards the current entry, whose name can be read.
    EXPECT_GT(GetScrollPos(Find("Dir1"), SB_HORZ), 0);
    EXPECT_EQ(FileList(), Names{"notes.txt"});
    EXPECT_EQ(WindowText(Find("Label3")), "Use the SCROLL LOCK key to rename save files");
    EXPECT_EQ(WindowText(Find("Text1")), "");
    EXPECT_EQ(SendMessageA(Find("Check1"), BM_GETCHECK, 0, 0), BST_CHECKED);
    HWND drives = Find("Drive1");
    const auto drive = SendMessageA(drives, CB_GETCURSEL, 0, 0);
    ASSERT_GE(drive, 0);
    std::string label(static_cast<std::size_t>(SendMessageA(drives, CB_GETLBTEXTLEN, drive, 0)),
                      '\0');
    SendMessageA(drives, CB_GETLBTEXT, drive, reinterpret_cast<LPARAM>(label.data()));
    EXPECT_EQ(label.substr(0, 2), "c:");
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_TRUE(KillTimer(window, kTimer1Id)) << "Timer1 runs";
}

TEST_F(SaveWin32WindowTest, FolderListOpensOnDoubleClickOrEnterOnly) {
    Start();
    HWND tree = Find("Dir1");
    ClickEntry(Entry("1985"), false);
    EXPECT_EQ(SendMessageA(tree, LB_GETCURSEL, 0, 0), Entry("1985"));
    EXPECT_EQ(WorkingFolder(), install_.campaigns().string()) << "a click only highlights";
    PressKey(Find("File1"), VK_RETURN);
    EXPECT_EQ(WorkingFolder(), install_.campaigns().string()) << "Enter elsewhere opens nothing";

    PressKey(tree, VK_RETURN);
    EXPECT_EQ(WorkingFolder(), campaign().string());
    EXPECT_EQ(FileList(), Names{"save.fps"});
    EXPECT_EQ(ListItems(tree).back(), "1985");
    EXPECT_EQ(SendMessageA(tree, LB_GETCURSEL, 0, 0), Entry("1985"));
    // Up again through the path shown above it.
    OpenEntry("Saved");
    EXPECT_EQ(WorkingFolder(), (install_.game() / "Users" / "Ranger" / "Saved").string());
    EXPECT_EQ(FileList(), Names{});
}

TEST_F(SaveWin32WindowTest, ScrollLockBacksUpAndPauseReinstatesAtTheTick) {
    WriteFile(campaign() / "save1.fps", "older");
    Start();
    OpenEntry("1985");
    keys_.Press(kVirtualKeyScrollLock);
    Tick();
    EXPECT_EQ(FolderNames(campaign()), (Names{"save1.fps", "save2.fps"}));
    EXPECT_EQ(WindowText(Find("Text1")), "\\save2.fps");
    EXPECT_EQ(WindowText(Find("Label3")), "Last save file created @ 14:05");
    EXPECT_EQ(prompts_.beeps, 1);
    EXPECT_EQ(FileList(), (Names{"save1.fps", "save2.fps"}));

    WriteFile(campaign() / "save.fps", "played on");
    keys_.Press(kVirtualKeyPause);
    Tick();
    EXPECT_EQ(fixtures::ReadFile(campaign() / "save.fps"), "current");
    EXPECT_EQ(WindowText(Find("Text1")), "reinstated save2.fps");
    EXPECT_EQ(WindowText(Find("Label3")), "Last save file reinstated @ 14:05");
    EXPECT_EQ(prompts_.beeps, 2);
    EXPECT_EQ(FileList(), (Names{"save.fps", "save1.fps"}));

    // Another timer's tick is not Timer1's.
    keys_.Press(kVirtualKeyScrollLock);
    SendMessageA(window_.handle(), WM_TIMER, kTimer1Id + 1, 0);
    EXPECT_EQ(FolderNames(campaign()), (Names{"save.fps", "save1.fps"}));
}

TEST_F(SaveWin32WindowTest, ARefusedBackupTellsWhyOnTheStatusLinesToolTip) {
    Start();
    OpenEntry("1985");
    EXPECT_EQ(ToolTipText(window_.toolTip(), Find("Label3")), "");
    files_.SetRefuse(
        [](fixtures::FileOp op, const std::string&) { return op == fixtures::FileOp::Rename; });
    keys_.Press(kVirtualKeyScrollLock);
    Tick();
    EXPECT_EQ(WindowText(Find("Label3")), "Backup failed @ 14:05");
    EXPECT_EQ(ToolTipText(window_.toolTip(), Find("Label3")), "Permission denied");
    EXPECT_EQ(prompts_.beeps, 0);

    files_.SetRefuse({});
    keys_.Press(kVirtualKeyScrollLock);
    Tick();
    EXPECT_EQ(FolderNames(campaign()), Names{"save1.fps"});
    EXPECT_EQ(ToolTipText(window_.toolTip(), Find("Label3")), "") << "a success clears it";
}

TEST_F(SaveWin32WindowTest, EnableIsClickedByMouseOrSpace) {
    Start();
    OpenEntry("1985");
    HWND enable = Find("Check1");
    Click("Check1");
    ASSERT_EQ(SendMessageA(enable, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(prompts_.beeps, 0);
    keys_.Press(kVirtualKeyScrollLock);
    keys_.Press(kVirtualKeyPause);
    const int queries = keys_.queries;
    Tick();
    EXPECT_EQ(keys_.queries, queries) << "a disabled tick asks about no key";
    EXPECT_EQ(keys_.polls, 1);
    EXPECT_EQ(FolderNames(campaign()), Names{"save.fps"});

    PressKey(enable, VK_SPACE);
    EXPECT_EQ(SendMessageA(enable, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(prompts_.beeps, 2);
    EXPECT_EQ(WindowText(Find("Text1")), "Ready to go!");
}

TEST_F(SaveWin32WindowTest, PurgeReportsAndExploreOpensTheWorkingFolder) {
    for (const char* name : {"save1.fps", "save2.fps", "save4.fps"}) WriteFile(campaign() / name);
    Start();
    OpenEntry("1985");
    EXPECT_EQ(ToolTipText(window_.toolTip(), Find("Command1")), "Purge Old Save Files");
    Click("Command1");
    EXPECT_EQ(prompts_.messages,
              (std::vector<ShownMessage>{
                  {"2 old save file/s purged", MessageIcon::Information, "Purge Old Save Files"}}));
    EXPECT_EQ(FileList(), (Names{"save.fps", "save4.fps"}));
    Click("Command2");
    EXPECT_EQ(opener_.opened, Names{campaign().string()});
    // Enter clicks the button that has the focus.
    PressKey(Find("Command2"), VK_RETURN);
    PressKey(Find("Command1"), VK_RETURN);
    EXPECT_EQ(opener_.opened, (Names{campaign().string(), campaign().string()}));
    EXPECT_EQ(prompts_.messages.size(), 2u);
}

TEST_F(SaveWin32WindowTest, AnotherDriveShowsItsFolderAndTheFirstKeepsItsOwn) {
    Start();
    OpenEntry("1985");
    HWND drives = Find("Drive1");
    const auto home = SendMessageA(drives, CB_GETCURSEL, 0, 0);
    ASSERT_GE(SendMessageA(drives, CB_GETCOUNT, 0, 0), 2) << "Wine has c: and z:";
    const auto choose = [&](LRESULT index) {
        SendMessageA(drives, CB_SETCURSEL, index, 0);
        SendMessageA(window_.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(drives), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(drives));
    };
    const auto other = home == 0 ? 1 : 0;
    choose(other);
    std::string label(static_cast<std::size_t>(SendMessageA(drives, CB_GETLBTEXTLEN, other, 0)),
                      '\0');
    SendMessageA(drives, CB_GETLBTEXT, other, reinterpret_cast<LPARAM>(label.data()));
    // That drive's current folder, which is its root unless the program started on it.
    const std::string root = std::string(1, char(std::toupper(label[0]))) + ":\\";
    EXPECT_EQ(WorkingFolder().substr(0, 3), root);
    EXPECT_EQ(ListItems(Find("Dir1")).front(), root);
    EXPECT_EQ(FileList(), system_->ListFiles(WorkingFolder(), "*").names);
    choose(home);
    EXPECT_EQ(WorkingFolder(), campaign().string());
    EXPECT_EQ(FileList(), Names{"save.fps"});
}

// A campaign folder named in Latin-1 is listed, entered and worked in by its bytes.
TEST_F(SaveWin32WindowTest, AFolderNamedInTheCodePageIsListedEnteredAndWorkedIn) {
    const std::string folder = install_.campaigns().string() + "\\Campagne \xe9t\xe9";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(system_->WriteFile(folder + "\\save.fps", "latin-1").ok);
    Start();
    OpenEntry("Campagne \xe9t\xe9");
    ASSERT_EQ(WorkingFolder(), folder);
    EXPECT_EQ(FileList(), Names{"save.fps"});
    keys_.Press(kVirtualKeyScrollLock);
    Tick();
    EXPECT_EQ(system_->ListFiles(folder, "*").names, Names{"save1.fps"});
    EXPECT_EQ(FileList(), Names{"save1.fps"});
}

// Windows gives such a name with question marks; it is shown so and opening it changes nothing.
TEST_F(SaveWin32WindowTest, AFolderNamedOutsideTheCodePageCannotBeEnteredAndHarmsNothing) {
    const std::wstring name = L"\u65e5\u672c";
    ASSERT_TRUE(fs::create_directory(install_.campaigns() / name));
    Start();
    const Names before = ListItems(Find("Dir1"));
    OpenEntry("??");
    EXPECT_EQ(WorkingFolder(), install_.campaigns().string());
    EXPECT_EQ(ListItems(Find("Dir1")), before);
    OpenEntry("1985");
    EXPECT_EQ(WorkingFolder(), campaign().string());
}

TEST_F(SaveWin32WindowTest, ControlsStandAtTheirDesignPlacesBeforeTheFirstLayout) {
    const int dpi = this->dpi();
    RECT client{};
    GetClientRect(window_.handle(), &client);
    EXPECT_EQ(client.right, TwipsToPixels(kClientSize.width, dpi));
    EXPECT_EQ(client.bottom, TwipsToPixels(kClientSize.height, dpi));
    const TwipsRect& frame = kFrame1Design.place;
    for (const ControlDesign* design :
         {&kLabel1Design, &kDir1Design, &kFile1Design, &kFrame1Design})
        ExpectAt(Find(design->name), design->place, dpi, design->name);
    for (const ControlDesign* design : {&kLabel2Design, &kText1Design, &kCheck1Design,
                                        &kCommand1Design, &kCommand2Design, &kLabel3Design})
        ExpectAt(Find(design->name), InFrame(frame, design->place), dpi, design->name);
    // A drop-down list's window reaches over its list; the closed box is as high as its font.
    const RECT drives = PlaceInParent(Find("Drive1"));
    const RECT expected = TwipsToPixels(kDrive1Design.place, dpi);
    EXPECT_EQ(drives.left, expected.left);
    EXPECT_EQ(drives.top, expected.top);
    EXPECT_EQ(drives.right, expected.right);

    for (const ControlDesign* design : {&kLabel1Design, &kLabel2Design, &kCheck1Design,
                                        &kCommand1Design, &kCommand2Design, &kLabel3Design})
        EXPECT_EQ(WindowText(Find(design->name)), design->caption) << design->name;
    EXPECT_EQ(WindowText(Find("Frame1")), "");
    // The design's 8 points at the window's DPI.
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Find("Command1"), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(8, dpi, 72));
}

TEST_F(SaveWin32WindowTest, TabVisitsTheControlsInTheDesignsOrder) {
    Start();
    HWND window = window_.handle();
    Names visited;
    HWND control = Find(kTabOrder.front());
    for (std::size_t i = 0; i <= kTabOrder.size(); ++i) {
        for (const char* name : kTabOrder)
            if (window_.Find(name) == control) visited.push_back(name);
        control = GetNextDlgTabItem(window, control, FALSE);
    }
    Names expected(kTabOrder.begin(), kTabOrder.end());
    expected.push_back(kTabOrder.front());
    EXPECT_EQ(visited, expected);
}

TEST_F(SaveWin32WindowTest, Shape1IsARedBoxAroundEnableThatMovesWithTheFrame) {
    Start();
    for (const TwipsSize client : {kClientSize, TwipsSize{9000, 6000}}) {
        SetClientSize(window_.handle(), client);
        const TwipsRect frame = ControlPlace(Find("Frame1"));
        const RECT shape = TwipsToPixels(InFrame(frame, kShape1Design.place), dpi());
        const Capture shown(window_.handle());
        const int middleY = (shape.top + shape.bottom) / 2;
        const int middleX = (shape.left + shape.right) / 2;
        const COLORREF red = RGB(kShapeRed, kShapeGreen, kShapeBlue);
        EXPECT_EQ(shown.At(shape.left, middleY), red) << "left side";
        EXPECT_EQ(shown.At(shape.right - 1, middleY), red) << "right side";
        EXPECT_EQ(shown.At(middleX, shape.top), red) << "top";
        EXPECT_EQ(shown.At(middleX, shape.bottom - 1), red) << "bottom";
        EXPECT_NE(shown.At(shape.left + TwipsToPixels(60, dpi()), middleY), red) << "inside";
        EXPECT_NE(shown.At(shape.left - 1, middleY), red) << "outside";
    }
}

TEST_F(SaveWin32WindowTest, FolderEntriesAreIndentedByDepthWithTheirFolders) {
    Start();
    HWND tree = Find("Dir1");
    // Away from the highlight, which the current entry has.
    SendMessageA(tree, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Scrolled back to the path's start, which the deep path opened away from.
    SendMessageA(tree, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    const Names entries = ListItems(tree);
    const COLORREF outline = RGB(0x7a, 0x5c, 0x10);
    const auto iconLeft = [&](int entry) {
        SendMessageA(tree, LB_SETTOPINDEX, entry, 0);
        RECT item{};
        SendMessageA(tree, LB_GETITEMRECT, entry, reinterpret_cast<LPARAM>(&item));
        const Capture shown(tree);
        return shown.FirstInRow((item.top + item.bottom) / 2, item.left, item.right, outline);
    };
    const int root = iconLeft(0);
    const int campaigns = iconLeft(Entry("campaigns"));
    const int campaign = iconLeft(Entry("1985"));
    ASSERT_GE(root, 0) << "the root's folder is drawn";
    EXPECT_GT(campaigns, root);
    EXPECT_GT(campaign, campaigns);
    // The levels are equally far apart.
    const int depth = Entry("campaigns");
    EXPECT_NEAR(campaign - campaigns, (campaigns - root) / depth, 1);
}

struct LayoutCase {
    const char* label;
    TwipsSize client;
    TwipsRect frame, status, dir, file;
    friend std::ostream& operator<<(std::ostream& out, const LayoutCase& c) {
        return out << c.label;
    }
};

class SaveWin32LayoutTest : public SaveWin32WindowTest,
                            public ::testing::WithParamInterface<LayoutCase> {};

// Sized with SetWindowPos, the window follows the layout rule for its outer size counted as the
// client area and the design's borders, Frame1's controls moving with it.
TEST_P(SaveWin32LayoutTest, FollowsTheLayoutRule) {
    const auto& c = GetParam();
    Start();
    SetClientSize(window_.handle(), c.client);
    const int dpi = this->dpi();
    ExpectAt(Find("Frame1"), c.frame, dpi, "Frame1");
    ExpectAt(Find("Label3"), InFrame(c.frame, c.status), dpi, "Label3");
    ExpectAt(Find("Dir1"), c.dir, dpi, "Dir1");
    ExpectAt(Find("File1"), c.file, dpi, "File1");
    for (const ControlDesign* design :
         {&kLabel2Design, &kText1Design, &kCheck1Design, &kCommand1Design, &kCommand2Design})
        ExpectAt(Find(design->name), InFrame(c.frame, design->place), dpi, design->name);
    ExpectAt(Find("Label1"), kLabel1Design.place, dpi, "Label1");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveWin32LayoutTest,
    ::testing::Values(
        // The first showing, at the design's client area: outer 5355 x 4470 twips.
        LayoutCase{"Design",
                   kClientSize,
                   {120, 2745, 5255, 1215},
                   {0, 840, 5055, 315},
                   {120, 480, 2850, 2220},
                   {3050, 480, 2055, 2220}},
        LayoutCase{"Wide",
                   {9000, 6000},
                   {120, 4785, 9020, 1215},
                   {0, 840, 8820, 315},
                   {120, 480, 6615, 4260},
                   {6815, 480, 2055, 4260}},
        // Smaller than the rule's constants: distances, not negatives.
        LayoutCase{"Small",
                   {3000, 1500},
                   {120, 285, 3020, 1215},
                   {0, 840, 2820, 315},
                   {120, 480, 615, 240},
                   {815, 480, 2055, 240}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SaveWin32WindowTest, MinimizedTheRuleSeesOnlyTheBordersAndRestoredTheSizeAgain) {
    Start();
    HWND window = window_.handle();
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));
    // The outer size of the rule is then 120 x 510 twips.
    EXPECT_EQ(ControlPlace(Find("Frame1")), (TwipsRect{120, 1215, 20, 1215}));
    EXPECT_EQ(ControlPlace(Find("Dir1")), (TwipsRect{120, 480, 2385, 1740}));
    ShowWindow(window, SW_RESTORE);
    EXPECT_EQ(ControlPlace(Find("Frame1")), (TwipsRect{120, 2745, 5255, 1215}));
    EXPECT_EQ(ControlPlace(Find("Dir1")), (TwipsRect{120, 480, 2850, 2220}));
}

// Only the message is sent here: the window's own DPI stays, so its controls' places are not
// looked at.
TEST_F(SaveWin32WindowTest, AChangeOfDpiGivesTheFontForItAndTakesTheSuggestedPlace) {
    Start();
    const int newDpi = dpi() == 144 ? 96 : 144;
    const RECT suggested{30, 40, 30 + TwipsToPixels(kClientSize.width + 120, newDpi),
                         40 + TwipsToPixels(kClientSize.height + 510, newDpi)};
    SendMessageA(window_.handle(), WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT got{};
    GetWindowRect(window_.handle(), &got);
    EXPECT_EQ(got.left, suggested.left);
    EXPECT_EQ(got.top, suggested.top);
    EXPECT_EQ(got.right, suggested.right);
    EXPECT_EQ(got.bottom, suggested.bottom);
    for (const char* name : {"Dir1", "Drive1", "File1", "Check1", "Command1", "Label3"}) {
        LOGFONTA font{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Find(name), WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        EXPECT_EQ(font.lfHeight, -MulDiv(8, newDpi, 72)) << name;
    }
}

TEST_F(SaveWin32WindowTest, ClosingEndsTheMessageLoop) {
    struct Case {
        const char* how;
        UINT message;
        WPARAM wParam;
    };
    // Each case closes a window of its own.
    for (const Case& c : {Case{"the title bar's close and Alt+F4", WM_SYSCOMMAND, SC_CLOSE},
                          Case{"WM_CLOSE", WM_CLOSE, 0}}) {
        Win32MainWindow window(
            Services{files_, prompts_, keys_, clock_, opener_, SystemDrives(files_)});
        ASSERT_TRUE(window.Load());
        window.Show(SW_SHOWNORMAL);
        HWND handle = window.handle();
        PostMessageA(handle, c.message, c.wParam, 0);
        EXPECT_EQ(RunMessageLoop(handle), 0) << c.how;
        EXPECT_FALSE(IsWindow(handle)) << c.how;
    }
}

class SaveWin32FatalTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(SaveWin32FatalTest, AFailedLookupEndsBeforeTheWindowShowsOrTheTimerRuns) {
    StartControls();
    fixtures::TempFolder temp;
    const fixtures::FakeInstall install(temp.path(), GetParam().options);
    const auto files = MakeSystemFileOps();
    fixtures::RecordingPrompts prompts;
    ScriptedKeys keys;
    const fixtures::FixedClock clock{14, 5, ":"};
    RecordingOpener opener;
    Win32MainWindow window(Services{*files, prompts, keys, clock, opener, SystemDrives(*files)});
    ASSERT_NE(window.handle(), nullptr);
    // A real box runs the window's messages while it shows.
    prompts.whileMessageOpen = [&] {
        keys.Press(kVirtualKeyScrollLock);
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    };
    EXPECT_FALSE(window.Load());
    EXPECT_EQ(prompts.messages,
              (std::vector<ShownMessage>{{GetParam().message, MessageIcon::Critical, "Tesk"}}));
    EXPECT_FALSE(IsWindowVisible(window.handle()));
    EXPECT_FALSE(KillTimer(window.handle(), kTimer1Id)) << "Timer1 never started";
    EXPECT_EQ(keys.queries, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveWin32FatalTest, ::testing::ValuesIn(kFailedStarts),
                         StartCaseName);

TEST(SystemDrives, AreTheDriveLettersFromTheSystem) {
    const auto files = MakeSystemFileOps();
    const std::vector<Drive> drives = SystemDrives(*files);
    bool foundC = false;
    for (const Drive& drive : drives) {
        ASSERT_GE(drive.label.size(), 2u);
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(drive.label[0]))) << drive.label;
        EXPECT_EQ(drive.label[1], ':') << drive.label;
        EXPECT_EQ(drive.root, std::string(1, char(std::toupper(drive.label[0]))) + ":\\");
        EXPECT_EQ(drive.toolTip, "");
        foundC = foundC || drive.root == "C:\\";
    }
    EXPECT_TRUE(foundC);
}

TEST(WindowsClock, ReadsTheTimeAndTheUsersSeparator) {
    const WindowsClock clock;
    const TimeOfDay now = clock.Now();
    EXPECT_GE(now.hour, 0);
    EXPECT_LE(now.hour, 23);
    EXPECT_GE(now.minute, 0);
    EXPECT_LE(now.minute, 59);
    char before[8] = {};
    ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, before, sizeof before), 1);
    EXPECT_EQ(clock.TimeSeparator(), before);
    ASSERT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, "."));
    EXPECT_EQ(clock.TimeSeparator(), ".");
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, before);
}

}  // namespace
}  // namespace harrowgate::brisvane
