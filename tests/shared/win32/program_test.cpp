/*
 * Checks the program's resources and the Win32 loop helpers against a real, shown window. The
 * version block and the icon group are read back from the running test executable itself. The
 * manifest is judged by its effects: a button that answers an ideal-size query, and the thread's
 * DPI awareness. RunMessageLoop is driven by keys and a quit message posted before it starts, so
 * the loop finds them already queued, and TestWindow's command list shows which buttons were
 * pressed. PaintPending must clear the update regions of several windows while leaving posted
 * input in the queue.
 */
#include "program.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls.h"
#include "dpi.h"
#include "test_window.h"
#include "version.h"

namespace harrowgate {
namespace {

using testing::TestWindow;

// The version resource's text value `name`, in the block the resources write.
std::string VersionText(const std::vector<char>& info, const std::string& name) {
    void* value = nullptr;
    UINT length = 0;
    const std::string path = "\\StringFileInfo\\040904E4\\" + name;
    // VerQueryValueA points value into info's own buffer, so the text is copied out here. The
    // length counts the terminating NUL, hence length - 1. A missing name or a zero length gives
    // an empty string.
    if (!VerQueryValueA(info.data(), path.c_str(), &value, &length) || length == 0) return {};
    return std::string(static_cast<const char*>(value), length - 1);
}

TEST(ProgramResources, NameTheProgramAndItsVersion) {
    char self[MAX_PATH] = {};
    // A null module names the running test executable, whose own resources are under test.
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    // A size of zero, when the file has no version resource, leaves the vector empty, and the next
    // assertion stops the test.
    std::vector<char> info(GetFileVersionInfoSizeA(self, nullptr));
    ASSERT_FALSE(info.empty());
    ASSERT_TRUE(GetFileVersionInfoA(self, 0, DWORD(info.size()), info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    const std::string version = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(version, std::string(kVersionText) + ".0");
    // Product and file versions must be the same number.
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, DWORD{VFT_APP});

    EXPECT_EQ(VersionText(info, "CompanyName"), "Harrowgate");
    EXPECT_EQ(VersionText(info, "ProductName"), "Harrowgate tools for Operation Flashpoint");
    EXPECT_EQ(VersionText(info, "FileDescription"), "The Win32 layer's tests");
    EXPECT_EQ(VersionText(info, "FileVersion"), std::string(kVersionText) + ".0");
    EXPECT_EQ(VersionText(info, "OriginalFilename"), "win32_tests.exe");
    EXPECT_EQ(VersionText(info, "InternalName"), "win32_tests.exe");
    // An rfind that starts at 0 can only match at position 0, so this is a starts-with check that
    // leaves the year open. The streamed text shows the actual value on failure.
    EXPECT_EQ(VersionText(info, "LegalCopyright").rfind("Copyright (C) 2", 0), 0u)
        << VersionText(info, "LegalCopyright");
}

TEST(ProgramResources, TheFirstIconHoldsTheThreeSizes) {
    HMODULE self = GetModuleHandleA(nullptr);
    // The group resource is only the directory of an icon's images; the images themselves are
    // separate RT_ICON resources.
    HRSRC group = FindResourceA(self, MAKEINTRESOURCEA(kProgramIconId), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(self, group)));
    ASSERT_NE(directory, nullptr);
    // A count after two words, then 14-byte entries starting with width and height.
    const int count = directory[4] | directory[5] << 8;
    // The count is little-endian: bytes 03 00 give 3. The entries begin right after the 6-byte
    // header.
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) {
        const BYTE* entry = directory + 6 + 14 * i;
        // Each image must be square, so only the width byte is collected.
        EXPECT_EQ(entry[0], entry[1]);
        sizes.push_back(entry[0]);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));

    TestWindow window;
    // Both the small and the big icon must be set, and WM_GETICON returns each as a non-null
    // handle.
    SetProgramIcons(window.handle());
    for (const WPARAM which : {ICON_SMALL, ICON_BIG})
        EXPECT_NE(SendMessageA(window.handle(), WM_GETICON, which, 0), 0) << which;
}

TEST(ProgramResources, TheManifestBringsCommonControlsSix) {
    // Controls are started first so that the button below comes from the registered common control
    // classes.
    ASSERT_TRUE(StartControls());
    // A button knows its ideal size from version 6 on. (DllGetVersion is no witness: Wine's
    // version 6 gives 5.81.)
    TestWindow window;
    const DialogFont font(WindowDpi(window.handle()));
    HWND button = CreateControl(
        window.handle(),
        {.kind = ControlKind::PushButton, .id = 100, .text = "Load", .place = {90, 90, 1005, 375}},
        font.handle());
    SIZE ideal{};
    // The message is expected to return TRUE and a positive width only from a version 6 button, so
    // a nonzero width shows that the manifest took effect.
    EXPECT_TRUE(SendMessageA(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
    EXPECT_GT(ideal.cx, 0);
}

TEST(ProgramResources, TheManifestAsksForPerMonitorDpi) {
    // Windows 10 tells; Windows 7 and 8 read the manifest's older line only.
    HMODULE user32 = GetModuleHandleA("user32.dll");
    using GetContext = DPI_AWARENESS_CONTEXT(WINAPI*)();
    using GetAwareness = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
    // Both functions are looked up at run time, so the test still loads where user32 lacks them.
    // If either is missing, the test skips rather than fails.
    const auto context = reinterpret_cast<GetContext>(
        reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    const auto awareness = reinterpret_cast<GetAwareness>(reinterpret_cast<void (*)()>(
        GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (context == nullptr || awareness == nullptr) GTEST_SKIP() << "before Windows 10";
    // Nothing in the test asks for this awareness, so per-monitor here can only come from the
    // manifest.
    EXPECT_EQ(awareness(context()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

TEST(RunMessageLoop, WorksTheKeysAsADialogAndEndsWithTheQuitCode) {
    TestWindow window;
    const DialogFont font(WindowDpi(window.handle()));
    HWND load = CreateControl(
        window.handle(),
        {.kind = ControlKind::PushButton, .id = 100, .text = "Load", .place = {90, 90, 1005, 375}},
        font.handle());
    HWND save = CreateControl(
        window.handle(),
        {.kind = ControlKind::PushButton, .id = 101, .text = "Save", .place = {90, 600, 1005, 375}},
        font.handle());
    // Focus starts on Load so that the Tab below has a control to move from.
    SetFocus(load);
    ASSERT_EQ(GetFocus(), load);
    // The loop is expected to move focus from Load to the next button, Save, as a dialog would.
    PostMessageA(load, WM_KEYDOWN, VK_TAB, 0);
    PostMessageA(load, WM_KEYUP, VK_TAB, 0);
    // Space on the focused button presses it.
    PostMessageA(save, WM_KEYDOWN, VK_SPACE, 0);
    PostMessageA(save, WM_KEYUP, VK_SPACE, 0);
    // Escape is expected to reach the window as IDCANCEL.
    PostMessageA(save, WM_KEYDOWN, VK_ESCAPE, 0);
    // WM_QUIT is only retrieved once no other posted messages are queued. So every key above is
    // handled before the loop returns 7.
    PostQuitMessage(7);
    EXPECT_EQ(RunMessageLoop(window.handle()), 7);
    // Focus still on Save shows that Tab moved it and nothing moved it back.
    EXPECT_EQ(GetFocus(), save);
    // Load was never pressed. Space pressed Save (101), and then Escape gave IDCANCEL.
    EXPECT_EQ(window.commands(), (std::vector<int>{101, IDCANCEL}));
}

TEST(RunMessageLoop, EnterHeldFromAClosedBoxPressesNothing) {
    TestWindow window;
    const DialogFont font(WindowDpi(window.handle()));
    HWND button = CreateControl(
        window.handle(),
        {.kind = ControlKind::PushButton, .id = 100, .text = "---->", .place = {90, 90, 1005, 375}},
        font.handle());
    SetFocus(button);
    // The repeats of an Enter whose press closed a box, then a new press.
    constexpr LPARAM kRepeat = (LPARAM{1} << 30) | 1;
    // Bit 30 marks a key that was already down before this message, and the low word is a repeat
    // count of 1. Bit 31 on the key-up marks the release.
    PostMessageA(button, WM_KEYDOWN, VK_RETURN, kRepeat);
    PostMessageA(button, WM_KEYDOWN, VK_ESCAPE, kRepeat);
    PostMessageA(button, WM_KEYUP, VK_RETURN, kRepeat | (LPARAM{1} << 31));
    // Only this press, with bit 30 clear, is expected to reach the window, as IDOK.
    PostMessageA(button, WM_KEYDOWN, VK_RETURN, 1);
    PostQuitMessage(0);
    EXPECT_EQ(RunMessageLoop(window.handle()), 0);
    EXPECT_EQ(window.commands(), (std::vector<int>{IDOK}));
}

TEST(PaintPending, PaintsEveryWindowOfTheThreadAndLeavesTheInput) {
    TestWindow first, second;
    // Whatever the showing left to do.
    PaintPending(first.handle());
    // With the windows' first paint out of the way, both are made wholly invalid again.
    InvalidateRect(first.handle(), nullptr, TRUE);
    InvalidateRect(second.handle(), nullptr, TRUE);
    // Input is posted to each window so the test can see whether painting consumed it.
    PostMessageA(first.handle(), WM_KEYDOWN, 'A', 0);
    PostMessageA(second.handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // Only the first window is passed, yet both update regions are expected to be empty
    // afterwards.
    PaintPending(first.handle());
    EXPECT_FALSE(GetUpdateRect(first.handle(), nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(second.handle(), nullptr, FALSE));
    MSG message{};
    // The posted key and the click must still be queued, each for its own window.
    EXPECT_TRUE(PeekMessageA(&message, first.handle(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_TRUE(PeekMessageA(&message, second.handle(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
}

}  // namespace
}  // namespace harrowgate
