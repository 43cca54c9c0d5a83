/*
 * Tests Win32 controls laid out in twips on a test window. ControlsTest sizes the window's client
 * area, builds a dialog font for its DPI and gives each control the next id. The tests check that
 * controls sit at their twips places converted to pixels, tab in dialog order, keep their places
 * across a DPI change, and carry tooltips. Win32ListBoxTest adds a ToolTips holder and a list box.
 * It checks filling, selection, the current entry, horizontal extent, the tooltip, and calls made
 * after the list's window is gone.
 */
#include "controls.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dpi.h"
#include "test_window.h"

namespace harrowgate {
namespace {

using testing::PlaceInParent;
using testing::TestWindow;

class ControlsTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so window_ exists before font_ asks for its DPI.
    ControlsTest() : font_(WindowDpi(window_.handle())) {
        // 6390 by 6660 twips is 426 by 444 pixels at 96 DPI, large enough for every place used
        // below.
        SetClientSize(window_.handle(), {6390, 6660});
    }

    // Each control gets the fixture's font and a fresh id. A null result is reported with the
    // control's text but still returned, so the test goes on to its own checks.
    HWND Make(ControlKind kind, const char* text, TwipsRect place, DWORD extraStyle = 0) {
        HWND control = CreateControl(
            window_.handle(),
            {.kind = kind, .id = nextId_++, .text = text, .place = place, .extraStyle = extraStyle},
            font_.handle());
        EXPECT_NE(control, nullptr) << text;
        return control;
    }

    int dpi() const { return WindowDpi(window_.handle()); }

    TestWindow window_;
    DialogFont font_;
    // Ids start at 100 and rise by one with each Make call.
    int nextId_ = 100;
};

TEST_F(ControlsTest, StandAtTheirDesignPlacesWithTheFont) {
    struct Case {
        ControlKind kind;
        const char* name;
        TwipsRect place;
    };
    for (const Case& c : {Case{ControlKind::PushButton, "Load", {2700, 1800, 1005, 375}},
                          Case{ControlKind::RadioButton, "Resistance", {2655, 360, 1095, 240}},
                          Case{ControlKind::CheckBox, "Enable", {2040, 3000, 855, 255}},
                          Case{ControlKind::GroupBox, "Addon Path", {2565, 135, 1230, 1545}},
                          Case{ControlKind::Label, "Active Addons", {90, 0, 1320, 240}},
                          Case{ControlKind::Edit, "save2.fps", {120, 3000, 1575, 285}},
                          Case{ControlKind::ListBox, "Dir1", {120, 480, 2895, 2115}}}) {
        HWND control = Make(c.kind, c.name, c.place);
        // Load at 96 DPI, for example: 2700, 1800, 1005 and 375 twips are 180, 120, 67 and 25
        // pixels, giving the rect 180, 120, 247, 145.
        const RECT expected = TwipsToPixels(c.place, dpi());
        const RECT got = PlaceInParent(control);
        EXPECT_EQ(got.left, expected.left) << c.name;
        EXPECT_EQ(got.top, expected.top) << c.name;
        EXPECT_EQ(got.right, expected.right) << c.name;
        EXPECT_EQ(got.bottom, expected.bottom) << c.name;
        EXPECT_EQ(SendMessageA(control, WM_GETFONT, 0, 0),
                  reinterpret_cast<LRESULT>(font_.handle()))
            << c.name;
        // ControlPlace must return the twips place exactly as given, not a value re-derived from
        // rounded pixels.
        EXPECT_EQ(ControlPlace(control), c.place) << c.name;
    }
}

TEST_F(ControlsTest, ADropDownListDropsBelowItsClosedBox) {
    // A drop-down list is made with no text.
    HWND drives = Make(ControlKind::DropDownList, nullptr, {2880, 120, 2295, 315});
    for (const char* drive : {"c: [system]", "d: [games]", "z: [/]"})
        SendMessageA(drives, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive));
    // Only the closed box's left, top and right are compared; its height is not checked.
    const RECT expected = TwipsToPixels(TwipsRect{2880, 120, 2295, 315}, dpi());
    const RECT closed = PlaceInParent(drives);
    EXPECT_EQ(closed.left, expected.left);
    EXPECT_EQ(closed.top, expected.top);
    EXPECT_EQ(closed.right, expected.right);
    // Opening the list shows its separate list window, which GetComboBoxInfo exposes.
    SendMessageA(drives, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(drives, &info));
    RECT dropped{};
    GetWindowRect(info.hwndList, &dropped);
    // The list window must be at least three item heights tall, so every added drive is visible
    // without scrolling.
    EXPECT_GE(dropped.bottom - dropped.top, 3 * SendMessageA(drives, CB_GETITEMHEIGHT, 0, 0))
        << "all three drives show";
    // Closed again so the open list does not outlast the test.
    SendMessageA(drives, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ControlsTest, TabVisitsTheControlsThatTakeFocusInOrderAndTheCheckedOption) {
    HWND load = Make(ControlKind::PushButton, "Load", {2700, 1800, 1005, 375});
    // A label and a group box do not take focus, so Tab must skip them.
    Make(ControlKind::Label, "Active Addons", {90, 0, 1320, 240});
    Make(ControlKind::GroupBox, "Addon Path", {2565, 135, 1230, 1545});
    std::vector<HWND> options;
    for (int i = 0; i < 3; ++i)
        options.push_back(Make(ControlKind::RadioButton, "Opt", {2655, 360 + 315 * i, 1095, 240},
                               i == 0 ? WS_GROUP : 0));
    // WS_GROUP on the check box ends the radio group, so the three options form one Tab stop.
    HWND enable = Make(ControlKind::CheckBox, "Enable", {2040, 3000, 855, 255}, WS_GROUP);
    HWND text = Make(ControlKind::Edit, "", {120, 3500, 1575, 285});
    HWND list = Make(ControlKind::ListBox, nullptr, {120, 4000, 2000, 1000});
    HWND drives = Make(ControlKind::DropDownList, nullptr, {2880, 4000, 2295, 315});
    HWND exit = Make(ControlKind::PushButton, "Exit", {2700, 5000, 1005, 375});

    for (HWND checked : {options[1], options[2]}) {
        // CheckOption checks one option and clears the rest of the given group.
        CheckOption(checked, options);
        for (HWND option : options)
            EXPECT_EQ(SendMessageA(option, BM_GETCHECK, 0, 0),
                      option == checked ? BST_CHECKED : BST_UNCHECKED);

        SetFocus(load);
        ASSERT_EQ(GetFocus(), load);
        std::vector<HWND> visited;
        // Seven Tabs from Load: the label and group box are skipped, the radio group is entered at
        // its checked option, and the seventh Tab wraps back to Load.
        for (int i = 0; i < 7; ++i) {
            // The key message is built by hand and passed to IsDialogMessageA, which moves focus
            // the way a dialog's Tab handling does.
            MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
            ASSERT_TRUE(IsDialogMessageA(window_.handle(), &tab));
            visited.push_back(GetFocus());
        }
        EXPECT_EQ(visited, (std::vector<HWND>{checked, enable, text, list, drives, exit, load}));
        for (HWND option : options)
            EXPECT_EQ(SendMessageA(option, BM_GETCHECK, 0, 0) == BST_CHECKED, option == checked)
                << "coming to the options by Tab leaves them as they were";
    }
    // Still automatic: a click checks its option and unchecks the others.
    SendMessageA(options[0], BM_CLICK, 0, 0);
    for (HWND option : options) {
        EXPECT_EQ(GetWindowLongPtrA(option, GWL_STYLE) & BS_TYPEMASK, BS_AUTORADIOBUTTON);
        EXPECT_EQ(SendMessageA(option, BM_GETCHECK, 0, 0) == BST_CHECKED, option == options[0]);
    }
}

TEST_F(ControlsTest, KeepTheirMovedPlacesThroughAChangeOfDpi) {
    HWND button = Make(ControlKind::PushButton, "Purge", {3120, 360, 855, 255});
    HWND label = Make(ControlKind::Label, "Use the", {0, 840, 5055, 315});
    const TwipsRect moved{3240, 2880, 1995, 315};
    // MoveControl changes the remembered twips place. ControlPlace returns it, and RescaleControls
    // converts from it.
    MoveControl(label, moved);
    EXPECT_EQ(ControlPlace(label), moved);
    // A window that is not a control made here has an empty place.
    EXPECT_EQ(ControlPlace(window_.handle()), TwipsRect{}) << "not a control";
    const RECT here = TwipsToPixels(moved, dpi());
    EXPECT_EQ(PlaceInParent(label).top, here.top);

    // The new DPI always differs from the current one, so the rescale really moves pixels.
    const int newDpi = dpi() == 144 ? 96 : 144;
    const DialogFont larger(newDpi);
    // RescaleControls recomputes every control's pixels from its twips place and hands each the
    // new font.
    RescaleControls(window_.handle(), newDpi, larger.handle());
    // The button is checked at its creation place and the label at its moved place, both converted
    // at the new DPI.
    for (const auto& [control, place] :
         {std::pair{button, TwipsRect{3120, 360, 855, 255}}, std::pair{label, moved}}) {
        const RECT expected = TwipsToPixels(place, newDpi);
        const RECT got = PlaceInParent(control);
        EXPECT_EQ(got.left, expected.left);
        EXPECT_EQ(got.top, expected.top);
        EXPECT_EQ(got.right, expected.right);
        EXPECT_EQ(got.bottom, expected.bottom);
        EXPECT_EQ(SendMessageA(control, WM_GETFONT, 0, 0),
                  reinterpret_cast<LRESULT>(larger.handle()));
    }
    // Puts the controls back at the window's own DPI and the fixture's font.
    RescaleControls(window_.handle(), dpi(), font_.handle());
}

TEST_F(ControlsTest, ToolTipsAreAttachedReplacedAndRemoved) {
    HWND toolTip = CreateToolTip(window_.handle());
    ASSERT_NE(toolTip, nullptr);
    HWND load = Make(ControlKind::PushButton, "Load", {2700, 1800, 1005, 375});
    HWND status = Make(ControlKind::Label, "Use the", {0, 840, 5055, 315});
    // The number of tools registered with the tooltip control.
    const auto tools = [&] { return SendMessageA(toolTip, TTM_GETTOOLCOUNT, 0, 0); };

    SetToolTipText(toolTip, load, "load addon template");
    SetToolTipText(toolTip, status, "C:\\Games\\OFP\\Users\\Player\\Saved\\campaigns\\1985");
    // One tool per control with text.
    EXPECT_EQ(tools(), 2);
    EXPECT_EQ(ToolTipText(toolTip, load), "load addon template");
    EXPECT_EQ(ToolTipText(toolTip, status),
              "C:\\Games\\OFP\\Users\\Player\\Saved\\campaigns\\1985");

    // The control passes the mouse to the tooltip itself.
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = window_.handle();
    // The tool is keyed by the control's handle under its parent window, which matches the
    // TTF_IDISHWND form.
    tool.uId = reinterpret_cast<UINT_PTR>(load);
    ASSERT_TRUE(SendMessageA(toolTip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool)));
    // TTF_SUBCLASS lets the tooltip see the control's mouse messages itself, so no one has to
    // relay them.
    EXPECT_EQ(tool.uFlags & (TTF_IDISHWND | TTF_SUBCLASS), UINT{TTF_IDISHWND | TTF_SUBCLASS});

    // New text for an existing control replaces it in place, so the count stays at 2.
    SetToolTipText(toolTip, load, "a longer text & one that replaces the first");
    EXPECT_EQ(tools(), 2);
    EXPECT_EQ(ToolTipText(toolTip, load), "a longer text & one that replaces the first");

    // Empty text removes the control's tool instead of storing an empty tip.
    SetToolTipText(toolTip, status, "");
    EXPECT_EQ(tools(), 1);
    EXPECT_EQ(ToolTipText(toolTip, status), "");
    EXPECT_EQ(ToolTipText(toolTip, load), "a longer text & one that replaces the first");
}

TEST_F(ControlsTest, ToolTipTextsSetBeforeTheToolTipControlIsMadeWaitForIt) {
    // The holder starts with no tooltip control; texts set before Create are kept in it.
    ToolTips toolTips(window_.handle());
    HWND load = Make(ControlKind::PushButton, "Load", {2700, 1800, 1005, 375});
    HWND status = Make(ControlKind::Label, "Use the", {0, 840, 5055, 315});
    HWND exit = Make(ControlKind::PushButton, "Exit", {2700, 2300, 1005, 375});
    toolTips.SetText(load, "load");
    toolTips.SetText(status, "C:\\Games\\OFP");
    toolTips.SetText(load, "load addon template");
    toolTips.SetText(exit, "exit");
    // An empty text before creation drops the pending one, so exit gets no tool.
    toolTips.SetText(exit, "");
    EXPECT_EQ(toolTips.handle(), nullptr);
    EXPECT_EQ(toolTips.Text(load), "load addon template");
    EXPECT_EQ(toolTips.Text(exit), "");

    // Create makes the tooltip control and registers each pending text: two tools, since exit's
    // was dropped.
    toolTips.Create();
    HWND made = toolTips.handle();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(SendMessageA(made, TTM_GETTOOLCOUNT, 0, 0), 2);
    EXPECT_EQ(ToolTipText(made, load), "load addon template");
    EXPECT_EQ(ToolTipText(made, status), "C:\\Games\\OFP");
    EXPECT_EQ(ToolTipText(made, exit), "");
    // After creation, an empty text removes the live tool as well.
    toolTips.SetText(status, "");
    EXPECT_EQ(toolTips.Text(status), "");
    EXPECT_EQ(SendMessageA(made, TTM_GETTOOLCOUNT, 0, 0), 1);
    // A second Create keeps the existing control rather than making another.
    toolTips.Create();
    EXPECT_EQ(toolTips.handle(), made) << "made once";
}

class Win32ListBoxTest : public ControlsTest {
  protected:
    // toolTips_ is declared before list_, so it exists when the list takes its address and is
    // destroyed after the list.
    Win32ListBoxTest()
        : toolTips_(window_.handle()),
          list_(std::make_unique<Win32ListBox>(window_.handle(), 10, TwipsRect{90, 225, 2400, 6135},
                                               font_.handle(), &toolTips_)) {}

    // A click of the left button on an entry, with Shift or Ctrl held as `keys` says.
    void Click(int index, WPARAM keys = 0) {
        RECT item{};
        ASSERT_NE(
            SendMessageA(list_->handle(), LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)),
            LB_ERR);
        // The click lands 2 pixels in from the entry's left edge, halfway down it.
        const LPARAM at = MAKELPARAM(item.left + 2, (item.top + item.bottom) / 2);
        // A button-down carrying MK_LBUTTON plus the held keys, then the button-up with the keys
        // alone.
        SendMessageA(list_->handle(), WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
        SendMessageA(list_->handle(), WM_LBUTTONUP, keys, at);
    }

    std::vector<int> SelectedEntries() const {
        std::vector<int> selected;
        for (int i = 0; i < list_->Count(); ++i)
            if (list_->Selected(i)) selected.push_back(i);
        return selected;
    }

    ToolTips toolTips_;
    std::unique_ptr<Win32ListBox> list_;
    // Mixed-case names, one starting with '@' and one holding a byte above 127. Their order is the
    // order the list must show.
    const std::vector<std::string> names_{"@ace_core.pbo", "Abrams.pbo",    "BIS_Resistance.pbo",
                                          "caf\xe9.pbo",   "LaserGuns.pbo", "T72.pbo",
                                          "UH60.pbo",      "zz_last.pbo"};
};

TEST_F(Win32ListBoxTest, ShowsTheNamesWithNoneSelectedOrCurrent) {
    list_->SetItems(names_);
    ASSERT_EQ(list_->Count(), int(names_.size()));
    for (int i = 0; i < list_->Count(); ++i) EXPECT_EQ(list_->ItemText(i), names_[std::size_t(i)]);
    EXPECT_EQ(SelectedEntries(), std::vector<int>{});
    EXPECT_EQ(list_->CurrentIndex(), -1);

    // Again, after the user chose entries in the old ones.
    Click(2);
    Click(4, MK_SHIFT);
    ASSERT_EQ(list_->CurrentIndex(), 4);
    list_->SetItems({"One.pbo", "Two.pbo"});
    EXPECT_EQ(list_->Count(), 2);
    EXPECT_EQ(SelectedEntries(), std::vector<int>{});
    EXPECT_EQ(list_->CurrentIndex(), -1);

    // Emptied, and emptied again.
    Click(1);
    // Emptying twice checks that an already empty list takes SetItems({}) as well.
    for (int round = 0; round < 2; ++round) {
        list_->SetItems({});
        EXPECT_EQ(list_->Count(), 0);
        EXPECT_EQ(list_->CurrentIndex(), -1);
    }
}

TEST_F(Win32ListBoxTest, SelectingEntriesLeavesTheCurrentEntryAlone) {
    list_->SetItems(names_);
    list_->SetSelected(2, true);
    list_->SetSelected(5, true);
    EXPECT_EQ(SelectedEntries(), (std::vector<int>{2, 5}));
    EXPECT_EQ(list_->CurrentIndex(), -1) << "no entry is current until one is made current";

    // The current entry is kept apart from the selection, so setting it changes no selection.
    list_->SetCurrentIndex(1);
    EXPECT_EQ(list_->CurrentIndex(), 1);
    EXPECT_EQ(SelectedEntries(), (std::vector<int>{2, 5})) << "making one current selects nothing";
    list_->SetSelected(6, true);
    list_->SetSelected(2, false);
    EXPECT_EQ(SelectedEntries(), (std::vector<int>{5, 6}));
    EXPECT_EQ(list_->CurrentIndex(), 1);

    // Out of range: nothing happens.
    list_->SetSelected(99, true);
    list_->SetSelected(-1, true);
    EXPECT_FALSE(list_->Selected(99));
    EXPECT_EQ(SelectedEntries(), (std::vector<int>{5, 6}));
    list_->SetCurrentIndex(-1);
    EXPECT_EQ(list_->CurrentIndex(), -1);
}

TEST_F(Win32ListBoxTest, TheUserSelectsARangeOrSingleEntriesAndMakesOneCurrent) {
    list_->SetItems(names_);
    // A plain click selects only its entry and makes it current.
    Click(1);
    EXPECT_EQ(list_->CurrentIndex(), 1);
    EXPECT_EQ(SelectedEntries(), std::vector<int>{1});
    // Shift extends from the clicked entry 1 to 4, making 1 to 4 selected and 4 current.
    Click(4, MK_SHIFT);
    EXPECT_EQ(SelectedEntries(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list_->CurrentIndex(), 4);
    // Ctrl toggles one entry, adding 6 here and removing 2 below, and makes it current.
    Click(6, MK_CONTROL);
    EXPECT_EQ(SelectedEntries(), (std::vector<int>{1, 2, 3, 4, 6}));
    Click(2, MK_CONTROL);
    EXPECT_EQ(SelectedEntries(), (std::vector<int>{1, 3, 4, 6}));
    EXPECT_EQ(list_->CurrentIndex(), 2);
    // A plain click drops every earlier choice.
    Click(7);
    EXPECT_EQ(SelectedEntries(), std::vector<int>{7});
}

TEST_F(Win32ListBoxTest, AKeyInAFreshListMakesTheEntryAtTheCaretCurrent) {
    list_->SetItems(names_);
    SetFocus(list_->handle());
    // With no current entry, a key moves the caret. The test only requires that some entry becomes
    // current and is the sole selected one, not which entry it is.
    SendMessageA(list_->handle(), WM_KEYDOWN, VK_DOWN, 0);
    const int current = list_->CurrentIndex();
    ASSERT_GE(current, 0);
    EXPECT_EQ(SelectedEntries(), std::vector<int>{current});

    list_->SetItems(names_);
    // 'T' goes to index 5, "T72.pbo", the first name starting with that letter in the list's
    // order.
    SendMessageA(list_->handle(), WM_CHAR, 'T', 0);
    EXPECT_EQ(list_->CurrentIndex(), 5) << "typing a letter goes to the first name it begins";
}

TEST_F(Win32ListBoxTest, ScrollsSidewaysToTheEndOfTheLongestName) {
    RECT client{};
    GetClientRect(list_->handle(), &client);
    list_->SetItems(names_);
    const auto extent = [&] { return SendMessageA(list_->handle(), LB_GETHORIZONTALEXTENT, 0, 0); };
    // The extent stays below the client width, so no sideways scroll bar is needed.
    EXPECT_LT(extent(), client.right) << "short names need no scrolling";

    std::vector<std::string> longer = names_;
    longer.push_back(std::string(60, 'W') + ".pbo");
    list_->SetItems(longer);
    const LRESULT wide = extent();
    EXPECT_GT(wide, client.right);
    // Emptying the list must shrink the extent again rather than keep the old widest name.
    list_->SetItems({});
    EXPECT_LT(extent(), client.right) << "an emptied list has nothing to scroll to";
    list_->SetItems(longer);

    // A font for twice the DPI draws every name wider.
    const DialogFont larger(dpi() * 2);
    SetControlFont(list_->handle(), larger.handle());
    // Changing the font must re-measure the names, so the extent grows.
    EXPECT_GT(extent(), wide) << "measured again in a larger font";
    SetControlFont(list_->handle(), font_.handle());

    // The widest name is not the one of most letters, and no name is left unmeasured that
    // could be the widest: the extent is that of the widest name as the font draws it.
    const std::vector<std::string> mixed{std::string(40, 'i') + ".pbo", "WMWMWMWMWMWMWM.pbo",
                                         "WMWMWMWMWMWMWi.pbo", "short.pbo"};
    list_->SetItems(mixed);
    HDC dc = GetDC(list_->handle());
    HGDIOBJ previous = SelectObject(dc, font_.handle());
    LONG widest = 0;
    for (const auto& name : mixed) {
        SIZE size{};
        GetTextExtentPoint32A(dc, name.data(), static_cast<int>(name.size()), &size);
        widest = std::max(widest, size.cx);
    }
    SelectObject(dc, previous);
    ReleaseDC(list_->handle(), dc);
    // The extent is the widest drawn name plus two edge widths and 4 pixels.
    EXPECT_EQ(extent(), widest + 2 * GetSystemMetrics(SM_CXEDGE) + 4);
}

TEST_F(Win32ListBoxTest, HoldsThirtyThousandNames) {
    std::vector<std::string> many;
    for (int i = 0; i < 30000; ++i) many.push_back("addon" + std::to_string(i) + ".pbo");
    // Setting the tooltip before filling checks the two calls in the other order.
    list_->SetToolTip("C:\\Games\\OFP\\AddOns");
    // 30000 entries is the size this list must still hold and index.
    list_->SetItems(many);
    ASSERT_EQ(list_->Count(), 30000);
    EXPECT_EQ(list_->ItemText(29999), "addon29999.pbo");
    list_->SetSelected(29999, true);
    EXPECT_TRUE(list_->Selected(29999));
    EXPECT_EQ(list_->CurrentIndex(), -1);
}

TEST_F(Win32ListBoxTest, ShowsItsFolderAsItsToolTip) {
    // Before Create the holder only stores the text under the list's handle.
    list_->SetToolTip("C:\\Games\\OFP\\AddOns");
    EXPECT_EQ(toolTips_.Text(list_->handle()), "C:\\Games\\OFP\\AddOns");
    toolTips_.Create();
    EXPECT_EQ(ToolTipText(toolTips_.handle(), list_->handle()), "C:\\Games\\OFP\\AddOns");
    list_->SetToolTip("C:\\Games\\OFP\\Res\\AddOns");
    EXPECT_EQ(ToolTipText(toolTips_.handle(), list_->handle()), "C:\\Games\\OFP\\Res\\AddOns");
    // Replacing the folder text keeps a single tool for the list.
    EXPECT_EQ(SendMessageA(toolTips_.handle(), TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(Win32ListBoxTest, OutlivesItsWindow) {
    list_->SetItems(names_);
    // Destroying the window from outside must clear the list's handle.
    DestroyWindow(list_->handle());
    EXPECT_EQ(list_->handle(), nullptr);
    // With no window, filling and selecting do nothing, and reads give an empty list.
    list_->SetItems(names_);
    list_->SetSelected(1, true);
    EXPECT_EQ(list_->Count(), 0);
    EXPECT_FALSE(list_->Selected(1));
    EXPECT_EQ(list_->CurrentIndex(), -1);
    // Destroying the object after its window is gone must also work.
    list_.reset();
}

}  // namespace
}  // namespace harrowgate
