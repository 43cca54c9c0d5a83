// The registry off Windows: the Wine prefix's files, found through WINEPREFIX or ~/.wine.
#include <gtest/gtest.h>

#include "fake_install.h"
#include "game_lookup.h"
#include "game_lookup_prefetch.h"
#include "registry.h"
#include "temp_folder.h"

namespace harrowgate {
namespace {

const char* const kKey = "Software\\Codemasters\\Operation Flashpoint\\";

TEST(WineRegistry, CountsBytesOfTheEightBitText) {
    fixtures::TempFolder temp;
    const fixtures::FakeInstall install(temp.path());
    // 127 two-byte letters fit in 254 bytes, 128 do not, whether escaped or raw.
    std::string e127;
    for (int i = 0; i < 127; ++i) e127 += "\\x00e9";
    for (const auto& [text, size] :
         std::vector<std::pair<std::string, std::size_t>>{{e127, 254}, {e127 + "\\x00e9", 0}}) {
        fixtures::WriteFile(
            install.prefix() / "system.reg",
            "WINE REGISTRY Version 2\n[Software\\\\Codemasters\\\\Operation Flashpoint] 1\n"
            "\"MAIN\"=\"" +
                text + "\"\n");
        const auto value = ReadRegistryString(kHkeyLocalMachine, kKey, "MAIN", "");
        EXPECT_EQ(value.value.size(), size);
    }
}

// Read on a thread while the window system starts.
TEST(WineRegistry, APrefetchedLookupAnswersOnceAndLaterOnesLookAgain) {
    fixtures::TempFolder temp;
    const fixtures::FakeInstall install(temp.path());
    // The first lookup takes the prefetched answer. After the registry is rewritten, the next
    // lookup reads again and sees the new path.
    PrefetchGamePath();
    EXPECT_EQ(LookupGamePath().value, install.gamePath());
    install.WriteRegistry({fixtures::RegString("MAIN", "D:\\Elsewhere")}, {});
    EXPECT_EQ(LookupGamePath().value, "D:\\Elsewhere");
    // A prefetched failure is the same failure, its reader's error included.
    install.WriteRegistry({fixtures::RegBinary("MAIN", "")}, {});
    PrefetchGamePath();
    const auto broken = LookupGamePath();
    EXPECT_EQ(broken.fatalMessage, "OFP not registered correctly");
    EXPECT_EQ(broken.errorMessage.rfind("ERROR # 5 : ", 0), 0u);
}

TEST(WineRegistry, MissingPrefixGivesTheDefault) {
    fixtures::TempFolder temp;
    // WINEPREFIX names a folder that does not exist, so the default comes back with no error
    // message.
    fixtures::ScopedEnv prefix("WINEPREFIX", (temp.path() / "absent").string());
    const auto read = ReadRegistryString(kHkeyLocalMachine, kKey, "MAIN", "d");
    EXPECT_EQ(read.value, "d");
    EXPECT_EQ(read.errorMessage, "");
}

TEST(WineRegistry, WithoutWineprefixReadsHomeWine) {
    fixtures::TempFolder temp;
    fixtures::WriteFile(
        temp.path() / ".wine" / "system.reg",
        "WINE REGISTRY Version 2\n[Software\\\\Codemasters\\\\Operation Flashpoint] 1\n"
        "\"MAIN\"=\"C:\\\\home\"\n");
    // With WINEPREFIX unset and HOME pointed at the temp folder, the reading must fall back to
    // HOME/.wine/system.reg.
    fixtures::ScopedEnv prefix("WINEPREFIX", std::nullopt);
    fixtures::ScopedEnv home("HOME", temp.path().string());
    EXPECT_EQ(ReadRegistryString(kHkeyLocalMachine, kKey, "MAIN", "d").value, "C:\\home");
}

TEST(WineRegistry, AFailedLookupSaysWhereItLooked) {
    fixtures::TempFolder temp;
    // With the game left unregistered, the diagnostic must name the system.reg path it searched
    // and mention WINEPREFIX.
    const fixtures::FakeInstall install(temp.path(), {.registerGame = false});
    const auto game = LookupGamePath();
    EXPECT_EQ(game.fatalMessage, "OFP not registered correctly");
    EXPECT_NE(game.diagnostic.find(install.prefix().string() + "/system.reg"), std::string::npos);
    EXPECT_NE(game.diagnostic.find("WINEPREFIX"), std::string::npos);
}

}  // namespace
}  // namespace harrowgate
