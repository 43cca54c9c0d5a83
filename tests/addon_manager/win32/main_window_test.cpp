// The addon manager's Win32 window, made for real on a fake installation and driven through the
// messages its controls get from a user: clicks, keys, the popup menu, sizes.
#include "main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "fake_install.h"
#include "faulty_file_ops.h"
#include "mission_builder.h"
#include "name_matching.h"
#include "pbo_builder.h"
#include "program.h"
#include "recording_prompts.h"
#include "temp_folder.h"

namespace harrowgate::quellar {
namespace {

namespace fs = std::filesystem;
using fixtures::FileOp;
using fixtures::FolderNames;
using fixtures::ShownMessage;
using fixtures::WriteFile;
using Names = std::vector<std::string>;

RECT PlaceInParent(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

LOGFONTA FontOf(HWND control) {
    LOGFONTA font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    EXPECT_NE(handle, nullptr);
    GetObjectA(handle, sizeof font, &font);
    return font;
}

// The width a control's caption takes in its font: a button's by its own measure (box, gap and
// text), a label's or a frame's by its text.
int CaptionWidth(HWND control) {
    char className[16] = {};
    GetClassNameA(control, className, sizeof className);
    const DWORD type = static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE)) & BS_TYPEMASK;
    if (lstrcmpiA(className, "Button") == 0 && type != BS_GROUPBOX) {
        SIZE ideal{};
        EXPECT_TRUE(SendMessageA(control, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
        return ideal.cx;
    }
    const std::string text = WindowText(control);
    HDC dc = GetDC(control);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), int(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return size.cx;
}

DWORD StyleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
}

// What a popup menu opened by a call showed, and how the test answered it.
struct PopupSeen {
    int shown = 0;
    std::string firstItem;
    std::string secondItem;  // empty when there is none
};

// Runs `call`, which may open a popup menu of this thread; `answer` gets the menu's window when
// it shows and must close it. A menu still open after five seconds is closed.
PopupSeen WithPopupMenu(const std::function<void(HWND menu)>& answer,
                        const std::function<void()>& call) {
    struct Pending {
        std::function<void(HWND)> answer;
        PopupSeen seen;
        int ticks = 0;
        bool answered = false;
    };
    static Pending* pending = nullptr;
    Pending state;
    state.answer = answer;
    pending = &state;
    // The menu's own loop runs the timer.
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR, DWORD) {
        if (pending == nullptr) return;
        HWND menu = FindWindowA("#32768", nullptr);
        if (menu == nullptr || !IsWindowVisible(menu)) return;
        if (!pending->answered) {
            pending->answered = true;
            ++pending->seen.shown;
            const auto items = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
            char text[64] = {};
            if (items != nullptr) GetMenuStringA(items, 0, text, sizeof text, MF_BYPOSITION);
            pending->seen.firstItem = text;
            text[0] = '\0';
            if (items != nullptr) GetMenuStringA(items, 1, text, sizeof text, MF_BYPOSITION);
            pending->seen.secondItem = text;
            pending->answer(menu);
        } else if (++pending->ticks > 160) {
            EndMenu();
        }
    });
    call();
    KillTimer(nullptr, timer);
    pending = nullptr;
    EXPECT_LE(state.ticks, 160) << "the menu was not closed by its answer";
    return state.seen;
}

void ChooseFirstItem(HWND menu) {
    PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
}

void ChooseSecondItem(HWND menu) {
    PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
}

void Dismiss(HWND) {
    EndMenu();
}

class QuellarWindowTest : public ::testing::Test {
  protected:
    explicit QuellarWindowTest(fixtures::FakeInstallOptions options = {})
        : install_(temp_.path(), options) {
        for (const char* name :
             {"ABOX.PBO", "o.pbo", "a.pbo", "c.pbo", "Mine.pbo", "b.pbx", "Mine.pbx"}) {
            WriteFile(install_.addons() / name, name);
        }
        window_ = std::make_unique<Win32MainWindow>(files_, prompts_);
    }
    ~QuellarWindowTest() override {
        window_.reset();
        // The window's end posted WM_QUIT, which would end the next test's modal loops.
        MSG message{};
        while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    void Start() {
        ASSERT_NE(window(), nullptr);
        ASSERT_TRUE(window_->Load());
        window_->Show(SW_SHOWNORMAL);
        Pump();
    }
    // Dispatches what is queued, as the message loop would; true when WM_QUIT was among it.
    bool Pump() {
        bool quit = false;
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        return quit;
    }

    HWND window() const { return window_->handle(); }
    HWND Item(int id) const { return GetDlgItem(window(), id); }
    HWND List(int index) const { return Item(kListId + index); }
    HWND Button(int index) const { return Item(kButtonId + index); }
    HWND Option(int index) const { return Item(kOptionId + index); }
    HWND Marker() const { return Item(kMarkerId); }
    int dpi() const { return WindowDpi(window()); }
    // The tip of `control`, read through the wide message: Wine's 8-bit one gives 80 bytes at
    // most, and a folder's path is often longer.
    std::string WholeToolTipText(HWND control) const {
        std::wstring buffer(4096, L'\0');
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = window();
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = buffer.data();
        SendMessageW(window_->toolTip(), TTM_GETTEXTW, buffer.size(),
                     reinterpret_cast<LPARAM>(&tool));
        const int length =
            WideCharToMultiByte(CP_ACP, 0, buffer.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<std::size_t>(length), '\0');
        WideCharToMultiByte(CP_ACP, 0, buffer.c_str(), -1, text.data(), length, nullptr, nullptr);
        text.resize(std::char_traits<char>::length(text.c_str()));
        return text;
    }

    static std::string ItemText(HWND list, int index) {
        std::string text(static_cast<std::size_t>(SendMessageA(list, LB_GETTEXTLEN, index, 0)) + 1,
                         '\0');
        const LRESULT length =
            SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
        return text;
    }
    Names Items(int index) const {
        Names names;
        const LRESULT count = SendMessageA(List(index), LB_GETCOUNT, 0, 0);
        for (int row = 0; row < count; ++row) names.push_back(ItemText(List(index), row));
        return names;
    }
    Names Selected(int index) const {
        Names names;
        const LRESULT count = SendMessageA(List(index), LB_GETCOUNT, 0, 0);
        for (int row = 0; row < count; ++row) {
            if (SendMessageA(List(index), LB_GETSEL, row, 0) > 0)
                names.push_back(ItemText(List(index), row));
        }
        return names;
    }
    // The middle of an entry, in the list's client coordinates.
    LPARAM EntryPoint(int index, const std::string& name) const {
        const Names names = Items(index);
        const auto found = std::find(names.begin(), names.end(), name);
        EXPECT_NE(found, names.end()) << name;
        RECT item{};
        SendMessageA(List(index), LB_GETITEMRECT, found - names.begin(),
                     reinterpret_cast<LPARAM>(&item));
        return MAKELPARAM(item.left + 4, (item.top + item.bottom) / 2);
    }
    // A click of the left button on an entry, with Shift or Ctrl held as `keys` says.
    void Click(int index, const std::string& name, WPARAM keys = 0) {
        const LPARAM at = EntryPoint(index, name);
        SendMessageA(List(index), WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
        SendMessageA(List(index), WM_LBUTTONUP, keys, at);
    }
    void Press(HWND button) {
        SendMessageA(button, BM_CLICK, 0, 0);
        Pump();
    }
    void ExpectPlace(HWND control, const TwipsRect& place, const char* name) {
        const RECT expected = TwipsToPixels(place, dpi());
        const RECT got = PlaceInParent(control);
        EXPECT_EQ(got.left, expected.left) << name;
        EXPECT_EQ(got.top, expected.top) << name;
        EXPECT_EQ(got.right, expected.right) << name;
        EXPECT_EQ(got.bottom, expected.bottom) << name;
    }

    fixtures::TempFolder temp_;
    fixtures::FakeInstall install_;
    std::unique_ptr<FileOps> system_ = MakeSystemFileOps();
    fixtures::FaultyFileOps files_{*system_};
    fixtures::RecordingPrompts prompts_;
    std::unique_ptr<Win32MainWindow> window_;
};

TEST_F(QuellarWindowTest, StartsShowingTheStandardFolder) {
    Start();
    EXPECT_TRUE(IsWindowVisible(window()));
    EXPECT_EQ(WindowText(window()), "Harrowgate Addon Manager  ver1.0.3");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SendMessageA(Option(i), BM_GETCHECK, 0, 0), i == 1 ? BST_CHECKED : BST_UNCHECKED)
            << i;
    EXPECT_EQ(Items(0), (Names{"a.pbo", "ABOX.PBO", "c.pbo", "Mine.pbo", "o.pbo"}));
    EXPECT_EQ(Items(1), (Names{"b.pbx", "Mine.pbx"}));
    EXPECT_FALSE(IsWindowVisible(Marker()));
    EXPECT_TRUE(prompts_.messages.empty());
    for (const WPARAM which : {ICON_SMALL, ICON_BIG})
        EXPECT_NE(SendMessageA(window(), WM_GETICON, which, 0), 0) << which;
    RECT client{};
    GetClientRect(window(), &client);
    EXPECT_EQ(client.right, TwipsToPixels(kClientSize.width, dpi()));
    EXPECT_EQ(client.bottom, TwipsToPixels(kClientSize.height, dpi()));
}

TEST_F(QuellarWindowTest, ControlsStandAtTheirDesignPlacesWithTheirCaptionsAndTips) {
    struct Expected {
        int id;
        ControlDesign design;
        TwipsRect place;
        DWORD style;  // bits that must be set
    };
    std::vector<Expected> controls;
    for (int i = 0; i < 5; ++i) {
        const auto& design = kButtonDesign[std::size_t(i)];
        controls.push_back({kButtonId + i, design, design.place, WS_TABSTOP});
    }
    for (int i = 0; i < 4; ++i) {
        const auto& design = kOptionDesign[std::size_t(i)];
        const TwipsRect frame = kFrame1Design.place;
        controls.push_back({kOptionId + i,
                            design,
                            {frame.left + design.place.left, frame.top + design.place.top,
                             design.place.width, design.place.height},
                            BS_AUTORADIOBUTTON | (i == 0 ? DWORD{WS_GROUP} : 0)});
    }
    controls.push_back({kLabel1Id, kLabel1Design, kLabel1Design.place, 0});
    controls.push_back({kLabel2Id, kLabel2Design, kLabel2Design.place, 0});
    controls.push_back({kFrame1Id, kFrame1Design, kFrame1Design.place, BS_GROUPBOX});
    controls.push_back({kMarkerId, kMarkerDesign, kMarkerDesign.place, SS_CENTER | WS_BORDER});
    controls.push_back({kPictureId, kPictureDesign, kPictureDesign.place, SS_OWNERDRAW});
    Start();
    const LOGFONTA font = FontOf(List(0));
    for (const Expected& c : controls) {
        HWND control = Item(c.id);
        ASSERT_NE(control, nullptr) << c.design.name;
        ExpectPlace(control, c.place, c.design.name);
        EXPECT_EQ(WindowText(control), c.design.caption != nullptr ? c.design.caption : "")
            << c.design.name;
        EXPECT_EQ(ToolTipText(window_->toolTip(), control),
                  c.design.toolTip != nullptr ? c.design.toolTip : "")
            << c.design.name;
        EXPECT_EQ(StyleOf(control) & c.style, c.style) << c.design.name;
        // One face at one size; a caption may have it narrowed to fit.
        EXPECT_STREQ(FontOf(control).lfFaceName, font.lfFaceName) << c.design.name;
        EXPECT_EQ(FontOf(control).lfHeight, font.lfHeight) << c.design.name;
    }
    for (int i = 0; i < 2; ++i) {
        const auto& design = kListDesign[std::size_t(i)];
        // The height is the resize rule's for the window's size.
        const RECT expected = TwipsToPixels(
            TwipsRect{design.place.left, design.place.top, design.place.width, 6370}, dpi());
        const RECT got = PlaceInParent(List(i));
        EXPECT_EQ(got.left, expected.left) << design.name;
        EXPECT_EQ(got.top, expected.top) << design.name;
        EXPECT_EQ(got.right, expected.right) << design.name;
        EXPECT_EQ(got.bottom, expected.bottom) << design.name;
        EXPECT_EQ(StyleOf(List(i)) & LBS_EXTENDEDSEL, DWORD{LBS_EXTENDEDSEL});
        // The lists name the managed folder as it is on disk: which installation this is.
        const std::string tip = WholeToolTipText(List(i));
        EXPECT_TRUE(EqualsIgnoringCase(tip, install_.addons().string())) << tip;
    }
}

// The design's sizes were drawn for the classic 8-point font; a substitute face (Wine without
// its own fonts falls back to a wider one) must not cut a caption off.
TEST_F(QuellarWindowTest, EveryCaptionFitsItsControl) {
    Start();
    std::vector<std::pair<int, const char*>> captioned{{kLabel1Id, "Label1"},
                                                       {kLabel2Id, "Label2"},
                                                       {kFrame1Id, "Frame1"},
                                                       {kMarkerId, "stdFlag"}};
    for (int i = 0; i < 5; ++i) captioned.push_back({kButtonId + i, kButtonDesign[i].name});
    for (int i = 0; i < 4; ++i) captioned.push_back({kOptionId + i, kOptionDesign[i].name});
    for (const auto& [id, name] : captioned) {
        RECT client{};
        GetClientRect(Item(id), &client);
        EXPECT_LE(CaptionWidth(Item(id)), client.right)
            << name << " '" << WindowText(Item(id)) << "' in " << FontOf(Item(id)).lfFaceName;
    }
}

TEST_F(QuellarWindowTest, TabVisitsTheListsTheButtonsAndTheCheckedOption) {
    Start();
    const auto order = [&] {
        std::vector<int> ids;
        HWND control = List(0);
        do {
            ids.push_back(GetDlgCtrlID(control));
            control = GetNextDlgTabItem(window(), control, FALSE);
        } while (control != nullptr && control != List(0) && ids.size() < 20);
        return ids;
    };
    std::vector<int> expected{kListId, kListId + 1};
    for (int i = 0; i < 5; ++i) expected.push_back(kButtonId + i);
    expected.push_back(kOptionId + 1);
    EXPECT_EQ(order(), expected);

    Press(Option(3));
    expected.back() = kOptionId + 3;
    EXPECT_EQ(order(), expected) << "Tab comes to the option the user chose";
}

TEST_F(QuellarWindowTest, TheArrowKeysGoRoundTheOptionsOnly) {
    Start();
    // The hidden marker after the last option ends their group, the picture after it is not in.
    EXPECT_EQ(GetNextDlgGroupItem(window(), Option(3), FALSE), Option(0));
    EXPECT_EQ(GetNextDlgGroupItem(window(), Option(0), TRUE), Option(3));
    EXPECT_EQ(GetNextDlgGroupItem(window(), Option(1), FALSE), Option(2));
}

TEST_F(QuellarWindowTest, TheButtonsMoveTheSelectionOffAndBackOn) {
    Start();
    Click(0, "a.pbo");
    Click(0, "ABOX.PBO", MK_CONTROL);
    Click(0, "c.pbo", MK_CONTROL);
    Press(Button(2));
    EXPECT_EQ(FolderNames(install_.addons()),
              (Names{"ABOX.PBO", "Mine.pbo", "Mine.pbx", "a.pbx", "b.pbx", "c.pbx", "o.pbo"}));
    EXPECT_EQ(Items(0), (Names{"ABOX.PBO", "Mine.pbo", "o.pbo"}));
    EXPECT_EQ(Items(1), (Names{"a.pbx", "b.pbx", "c.pbx", "Mine.pbx"}));
    EXPECT_TRUE(Selected(0).empty()) << "the official one was deselected";

    Click(1, "a.pbx");
    Click(1, "c.pbx", MK_SHIFT);  // a range of three
    Press(Button(3));
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / "a.pbo"), "a.pbo");
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / "b.pbo"), "b.pbx");
    EXPECT_EQ(Items(1), (Names{"Mine.pbx"}));
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(QuellarWindowTest, NothingSelectedIsSaidAndTheListsAreReadAgain) {
    Start();
    WriteFile(install_.addons() / "new.pbx");
    Press(Button(3));
    EXPECT_EQ(prompts_.messages,
              (std::vector<ShownMessage>{{"Nothing Selected", MessageIcon::None, "Quellar"}}));
    EXPECT_EQ(Items(1), (Names{"b.pbx", "Mine.pbx", "new.pbx"}));
}

TEST_F(QuellarWindowTest, TheOptionsShowTheirFolders) {
    WriteFile(install_.multiplayerMissions() / "ctf.pbx");
    WriteFile(install_.resistanceAddons() / "res.pbo");
    Start();
    Press(Option(3));
    EXPECT_EQ(Items(0), Names{});
    EXPECT_EQ(Items(1), Names{"ctf.pbx"});
    Press(Option(0));
    EXPECT_EQ(Items(0), Names{"res.pbo"});
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SendMessageA(Option(i), BM_GETCHECK, 0, 0), i == 0 ? BST_CHECKED : BST_UNCHECKED)
            << i;
    EXPECT_TRUE(
        EqualsIgnoringCase(WholeToolTipText(List(1)), install_.resistanceAddons().string()));
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(QuellarWindowTest, TheRightButtonOpensSelectAllWithoutSelecting) {
    Start();
    Click(0, "ABOX.PBO");
    for (const int list : {0, 1}) {
        SCOPED_TRACE(list);
        Names selectedWhileOpen;
        const PopupSeen seen = WithPopupMenu(
            [&](HWND menu) {
                selectedWhileOpen = Selected(list);
                ChooseFirstItem(menu);
            },
            [&] {
                const LPARAM at = EntryPoint(list, list == 0 ? "c.pbo" : "b.pbx");
                SendMessageA(List(list), WM_RBUTTONDOWN, MK_RBUTTON, at);
                SendMessageA(List(list), WM_RBUTTONUP, 0, at);
            });
        EXPECT_EQ(seen.shown, 1);
        EXPECT_EQ(seen.firstItem, kPopupCaption);
        EXPECT_EQ(selectedWhileOpen, list == 0 ? Names{"ABOX.PBO"} : Names{})
            << "the right button does not select";
        Pump();  // the chosen item comes as a command
    }
    // o.pbo is official and stays off; ABOX.PBO keeps the selection it had.
    EXPECT_EQ(Selected(0), (Names{"a.pbo", "ABOX.PBO", "c.pbo", "Mine.pbo"}));
    EXPECT_EQ(Selected(1), (Names{"b.pbx", "Mine.pbx"}));
}

TEST_F(QuellarWindowTest, TheMissionFoldersMenuTellsWhatTheSelectedMissionNeeds) {
    WriteFile(install_.missions() / "raid.pbo",
              fixtures::BuildPbo({{"mission.sqm", fixtures::Sqm({"gone"})}}));
    Start();
    const auto rightClick = [&] { SendMessageA(List(0), WM_CONTEXTMENU, 0, -1); };
    const PopupSeen standard = WithPopupMenu(Dismiss, rightClick);
    EXPECT_EQ(standard.secondItem, "");
    Press(Option(2));
    Click(0, "raid.pbo");
    const PopupSeen missions = WithPopupMenu(ChooseSecondItem, rightClick);
    EXPECT_EQ(missions.firstItem, kPopupCaption);
    EXPECT_EQ(missions.secondItem, kNeedsCaption);
    Pump();  // the chosen item comes as a command
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].title, "Mission Addons");
    EXPECT_TRUE(prompts_.messages[0].text.starts_with(
        "raid.pbo needs these addons:\r\n\r\ngone: missing\r\n"))
        << prompts_.messages[0].text;
    EXPECT_EQ(prompts_.clipboard, "\r\ngone");
}

TEST_F(QuellarWindowTest, ShiftF10OpensTheMenuAndTheMousesContextMenuDoesNotAgain) {
    Start();
    SetFocus(List(1));
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    const PopupSeen keyboard = WithPopupMenu(Dismiss, [&] {
        PostMessageA(List(1), WM_SYSKEYDOWN, VK_F10, 1);
        Pump();
    });
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(keyboard.shown, 1);
    // After the right button's press opened it, the release brings this one.
    const PopupSeen mouse = WithPopupMenu(
        Dismiss, [&] { SendMessageA(List(1), WM_CONTEXTMENU, 0, MAKELPARAM(40, 40)); });
    EXPECT_EQ(mouse.shown, 0);
    Pump();
    EXPECT_TRUE(Selected(1).empty()) << "a dismissed menu selects nothing";
}

TEST_F(QuellarWindowTest, TheMarkerShowsWhileTheCurrentActiveEntryIsOfficial) {
    Start();
    Click(0, "o.pbo");
    EXPECT_TRUE(IsWindowVisible(Marker()));
    Click(1, "b.pbx");  // the inactive list leaves it as it is
    EXPECT_TRUE(IsWindowVisible(Marker()));
    Click(0, "a.pbo");
    EXPECT_FALSE(IsWindowVisible(Marker()));
    // The keys choose entries as well: ABOX.PBO is below a.pbo.
    SendMessageA(List(0), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Selected(0), Names{"ABOX.PBO"});
    EXPECT_TRUE(IsWindowVisible(Marker()));

    // Drawn on light green, in black.
    HDC dc = GetDC(Marker());
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(window(), WM_CTLCOLORSTATIC,
                                                             reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(Marker())));
    LOGBRUSH colour{};
    ASSERT_EQ(GetObjectA(brush, sizeof colour, &colour), int(sizeof colour));
    EXPECT_EQ(colour.lbColor, RGB(kMarkerRed, kMarkerGreen, kMarkerBlue));
    EXPECT_EQ(GetBkColor(dc), RGB(kMarkerRed, kMarkerGreen, kMarkerBlue));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    const auto other = reinterpret_cast<HBRUSH>(
        SendMessageA(window(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(Item(kLabel1Id))));
    EXPECT_NE(other, brush) << "only the marker is green";
    ReleaseDC(Marker(), dc);
}

struct SizeCase {
    const char* label;
    int clientHeight;  // twips, whole pixels at 96 and 144 DPI
    int listHeight;    // twips
};

TEST_F(QuellarWindowTest, ANewSizeKeepsTheWidthAndFitsTheLists) {
    Start();
    for (const SizeCase& c :
         {SizeCase{"taller", 7020, 6730}, SizeCase{"lower", 4020, 3730},
          SizeCase{"below the allowance", 150, 140}, SizeCase{"as designed", 6660, 6370}}) {
        SCOPED_TRACE(c.label);
        // The user drags the frame wider as well; the window keeps its width.
        SetClientSize(window(), {kClientSize.width + 1200, c.clientHeight});
        RECT client{};
        GetClientRect(window(), &client);
        EXPECT_EQ(client.right, TwipsToPixels(kClientSize.width, dpi()));
        ASSERT_EQ(client.bottom, TwipsToPixels(c.clientHeight, dpi()));
        for (int i = 0; i < 2; ++i) {
            const TwipsRect design = kListDesign[std::size_t(i)].place;
            ExpectPlace(List(i), {design.left, design.top, design.width, c.listHeight},
                        kListDesign[i].name);
        }
    }
}

TEST_F(QuellarWindowTest, MinimisedOrMaximisedTheListsAndWidthStay) {
    Start();
    SetClientSize(window(), {kClientSize.width, 4020});
    const RECT before = PlaceInParent(List(0));
    ShowWindow(window(), SW_MINIMIZE);
    Pump();
    EXPECT_TRUE(IsIconic(window()));
    EXPECT_EQ(PlaceInParent(List(0)).bottom, before.bottom);

    ShowWindow(window(), SW_MAXIMIZE);
    Pump();
    ASSERT_TRUE(IsZoomed(window()));
    RECT client{};
    GetClientRect(window(), &client);
    EXPECT_GT(client.right, TwipsToPixels(kClientSize.width, dpi())) << "the window stays wide";
    EXPECT_EQ(PlaceInParent(List(0)).bottom, before.bottom);
    EXPECT_EQ(PlaceInParent(List(1)).bottom, before.bottom);

    ShowWindow(window(), SW_RESTORE);
    Pump();
    GetClientRect(window(), &client);
    EXPECT_EQ(client.right, TwipsToPixels(kClientSize.width, dpi()));
    EXPECT_EQ(PlaceInParent(List(0)).bottom, before.bottom);
}

TEST_F(QuellarWindowTest, EnterPressesTheFocusedButtonEscapeNothingAndAltF4Closes) {
    Start();
    Click(0, "a.pbo");
    SetFocus(Button(2));
    ASSERT_EQ(GetFocus(), Button(2));
    PostMessageA(Button(2), WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(Button(2), WM_KEYUP, VK_RETURN, 0);
    PostMessageA(Button(2), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(Button(2), WM_KEYUP, VK_ESCAPE, 0);
    // Alt held: bit 29 of a key message.
    constexpr LPARAM kAltDown = 1 << 29;
    PostMessageA(Button(2), WM_SYSKEYDOWN, VK_F4, kAltDown);
    // Should the window stay, the loop still ends.
    const UINT_PTR timer =
        SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); });
    const int exitCode = RunMessageLoop(window());
    KillTimer(nullptr, timer);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(window_->handle(), nullptr) << "the window is gone";
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / "a.pbx"), "a.pbo");
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(QuellarWindowTest, ExitDestroysTheWindowAndEndsTheProgram) {
    Start();
    HWND handle = window();
    SendMessageA(Button(4), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(window_->handle(), nullptr);
    EXPECT_TRUE(Pump()) << "WM_QUIT was posted";
}

TEST_F(QuellarWindowTest, ATemplateWithMissingNamesIsReportedAndTheNamesCopied) {
    Start();
    const fs::path path = temp_.path() / "templates" / "mission.txt";
    WriteFile(path, "z.pbo\r\na.pbo\r\ny.pbo\r\n");
    prompts_.fileAnswers.push_back(path.string());
    Press(Button(0));
    EXPECT_EQ(FolderNames(install_.addons()),
              (Names{"ABOX.PBO", "Mine.pbo", "Mine.pbx", "a.pbo", "b.pbx", "c.pbx", "o.pbo"}));
    EXPECT_EQ(Items(0), (Names{"a.pbo", "ABOX.PBO", "Mine.pbo", "o.pbo"}));
    EXPECT_EQ(prompts_.messages,
              (std::vector<ShownMessage>{{"You are missing these Addons:\r\n\r\nz.pbo\r\ny.pbo"
                                          "\r\n(filenames added to clipboard)",
                                          MessageIcon::Critical, "Mission Addons"}}));
    EXPECT_EQ(prompts_.clipboard, "\r\nz.pbo\r\ny.pbo");
    ASSERT_EQ(prompts_.dialogs.size(), 1u);
    EXPECT_FALSE(prompts_.dialogs[0].save);
}

// A name as the ANSI code page gives it; nothing when the code page has no such characters.
std::optional<std::string> InCodePage(const std::wstring& name) {
    BOOL lost = FALSE;
    const int size =
        WideCharToMultiByte(CP_ACP, 0, name.c_str(), int(name.size()), nullptr, 0, nullptr, &lost);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, name.c_str(), int(name.size()), bytes.data(), size, nullptr,
                        &lost);
    if (lost) return std::nullopt;
    return bytes;
}

TEST_F(QuellarWindowTest, NamesInAndBeyondTheCodePageAreShownAndNothingBreaks) {
    const std::wstring accented = L"caf\u00e9.pbo";
    const std::wstring foreign = L"\u0416\u0443\u043a.pbo";  // Cyrillic
    const auto shown = InCodePage(accented);
    if (!shown || InCodePage(foreign)) GTEST_SKIP() << "code page " << GetACP();
    WriteFile(install_.addons() / accented, "accented");
    WriteFile(install_.addons() / foreign, "foreign");
    Start();
    const Names items = Items(0);
    ASSERT_EQ(items.size(), 7u);
    EXPECT_NE(std::find(items.begin(), items.end(), *shown), items.end()) << *shown;

    WithPopupMenu(ChooseFirstItem, [&] { SendMessageA(List(0), WM_CONTEXTMENU, 0, -1); });
    Pump();
    Press(Button(2));
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / L"caf\u00e9.pbx"), "accented");
    // The name the code page cannot hold cannot be asked for by it: it stays, still selected.
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / foreign), "foreign");
    EXPECT_EQ(Selected(0).size(), 2u) << "Mine.pbo, taken, and the foreign name";
    EXPECT_TRUE(IsWindow(window()));
}

TEST_F(QuellarWindowTest, ALongMoveKeepsTheWindowPainted) {
    Start();
    std::vector<bool> waitingForPaint;
    files_.SetRefuse([&](FileOp op, const std::string&) {
        if (op == FileOp::Rename) {
            waitingForPaint.push_back(GetUpdateRect(window(), nullptr, FALSE) != FALSE);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));  // a slow disk
        }
        return false;
    });
    WithPopupMenu(ChooseFirstItem, [&] { SendMessageA(List(0), WM_CONTEXTMENU, 0, -1); });
    Pump();
    InvalidateRect(window(), nullptr, TRUE);
    SendMessageA(Button(2), BM_CLICK, 0, 0);
    ASSERT_EQ(waitingForPaint.size(), 3u);  // a, c and Mine (taken)
    EXPECT_TRUE(waitingForPaint[0]);
    EXPECT_FALSE(waitingForPaint[2]) << "painted while the renames went on";
}

TEST_F(QuellarWindowTest, ThePictureIsTheProgramsIconAtTheWindowsDpi) {
    Start();
    HWND picture = Item(kPictureId);
    RECT area{};
    GetClientRect(picture, &area);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, area.right, area.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const COLORREF unpainted = RGB(255, 0, 255);
    SetPixel(dc, 0, 0, unpainted);
    SetPixel(dc, area.right / 2, area.bottom / 2, unpainted);
    SendMessageA(picture, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    const COLORREF face = GetNearestColor(dc, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, 0, 0), face) << "the margin around the icon";
    EXPECT_EQ(GetPixel(dc, area.right - 1, area.bottom - 1), face);
    const COLORREF middle = GetPixel(dc, area.right / 2, area.bottom / 2);
    EXPECT_NE(middle, face);
    EXPECT_NE(middle, unpainted);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(QuellarWindowTest, ANewDpiRescalesTheControlsAndTheFont) {
    Start();
    const int original = dpi();
    const int other = original == 144 ? 96 : 144;
    LOGFONTA before{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Button(0), WM_GETFONT, 0, 0)), sizeof before,
               &before);
    RECT suggested{};
    GetWindowRect(window(), &suggested);
    OffsetRect(&suggested, 8, 6);
    SendMessageA(window(), WM_DPICHANGED, MAKEWPARAM(other, other),
                 reinterpret_cast<LPARAM>(&suggested));
    for (int i = 0; i < 5; ++i) {
        const RECT expected = TwipsToPixels(kButtonDesign[std::size_t(i)].place, other);
        const RECT got = PlaceInParent(Button(i));
        EXPECT_EQ(got.left, expected.left) << i;
        EXPECT_EQ(got.top, expected.top) << i;
        EXPECT_EQ(got.bottom - got.top, expected.bottom - expected.top) << i;
    }
    LOGFONTA after{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Button(0), WM_GETFONT, 0, 0)), sizeof after,
               &after);
    // The same point size: its pixels in the ratio of the DPIs, give or take the rounding.
    EXPECT_NEAR(std::abs(after.lfHeight), std::abs(before.lfHeight) * other / double(original), 1);
    RECT moved{};
    GetWindowRect(window(), &moved);
    EXPECT_EQ(moved.left, suggested.left);
    EXPECT_EQ(moved.top, suggested.top);
    SendMessageA(window(), WM_DPICHANGED, MAKEWPARAM(original, original),
                 reinterpret_cast<LPARAM>(&moved));
}

class UnregisteredQuellarWindowTest : public QuellarWindowTest {
  protected:
    UnregisteredQuellarWindowTest() : QuellarWindowTest({.registerGame = false}) {}
};

TEST_F(UnregisteredQuellarWindowTest, TheStartEndsWithTheReasonAndTheWindowUnshown) {
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(window_->Load());
    EXPECT_EQ(prompts_.messages, (std::vector<ShownMessage>{{"OFP not registered correctly",
                                                             MessageIcon::Critical, "Quellar"}}));
    EXPECT_FALSE(IsWindowVisible(window()));
    EXPECT_EQ(Items(0), Names{});
    // A change of size before the form has started reaches no handler.
    SetClientSize(window(), {kClientSize.width + 1500, 3000});
    RECT client{};
    GetClientRect(window(), &client);
    EXPECT_EQ(client.right, TwipsToPixels(kClientSize.width + 1500, dpi()));
}

}  // namespace
}  // namespace harrowgate::quellar
