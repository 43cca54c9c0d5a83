// The registry on Windows: a 64-bit build reads the 32-bit view the game writes to, not the
// 64-bit one.
#include <windows.h>

#include <gtest/gtest.h>

#include "fake_install.h"
#include "registry.h"
#include "temp_folder.h"

namespace harrowgate {
namespace {

// The same key name exists in both registry views, and the test writes it in each in turn.
const char* const kKey = "Software\\Codemasters\\Operation Flashpoint";

// Creates or opens the key in HKEY_LOCAL_MACHINE under the given view and sets MAIN to text. If
// the key cannot be opened, ASSERT_EQ returns from this void helper before any value is written.
void WriteMainInView(REGSAM view, const std::string& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS | view,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size counts the terminating NUL, as REG_SZ data carries it.
    RegSetValueExA(key, "MAIN", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
}

TEST(WindowsRegistry, ReadsTheViewOfThe32BitGame) {
    fixtures::TempFolder temp;
    const fixtures::FakeInstall install(temp.path(), {.registerGame = false});
    // Only the 64-bit view holds MAIN at this point, so the read falls back to the default "none".
    WriteMainInView(KEY_WOW64_64KEY, "C:\\sixty-four");
    EXPECT_EQ(ReadRegistryString(kHkeyLocalMachine, std::string(kKey) + "\\", "MAIN", "none").value,
              "none");
    WriteMainInView(KEY_WOW64_32KEY, "C:\\thirty-two");
    EXPECT_EQ(ReadRegistryString(kHkeyLocalMachine, std::string(kKey) + "\\", "MAIN", "none").value,
              "C:\\thirty-two");
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kKey, KEY_WOW64_64KEY, 0);
}

}  // namespace
}  // namespace harrowgate
