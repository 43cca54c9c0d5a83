#include "game_lookup.h"

#include <gtest/gtest.h>

#include <ostream>

#include "fake_install.h"
#include "file_ops.h"
#include "temp_folder.h"

namespace harrowgate {
namespace {

using fixtures::FakeInstall;
using fixtures::FakeInstallOptions;

struct LayoutCase {
    const char* label;
    bool wow64;
    friend std::ostream& operator<<(std::ostream& out, const LayoutCase& c) {
        return out << c.label;
    }
};

class GameLookupTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(GameLookupTest, FindsGameAndPlayerInEitherPrefixLayout) {
    fixtures::TempFolder temp;
    const FakeInstall install(temp.path(), {.wow64 = GetParam().wow64});

    const auto game = LookupGamePath();
    EXPECT_TRUE(game.Found());
    EXPECT_EQ(game.value, install.gamePath());
    EXPECT_EQ(game.fatalMessage, "");
    const auto player = LookupPlayerName();
    EXPECT_EQ(player.value, "Ranger");

    // The game's sub-paths reach the real, differently cased folders.
    const auto files = MakeSystemFileOps();
    for (const char* sub : {"\\addons", "\\res\\addons", "\\Missions", "\\MPMissions"}) {
        EXPECT_TRUE(files->FolderExists(game.value + sub)) << sub;
    }
    EXPECT_TRUE(files->FolderExists(game.value + CampaignsSubPath(player.value)));
}

INSTANTIATE_TEST_SUITE_P(Layouts, GameLookupTest,
                         ::testing::Values(LayoutCase{"Win32", false}, LayoutCase{"Wow64", true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(GameLookup, MissingPlayerFailsOnlyThePlayerLookup) {
    fixtures::TempFolder temp;
    const FakeInstall install(temp.path(), {.registerPlayer = false});
    EXPECT_TRUE(LookupGamePath().Found());
    const auto player = LookupPlayerName();
    EXPECT_FALSE(player.Found());
    EXPECT_EQ(player.fatalMessage, "OFP User not registered correctly");
}

TEST(GameLookup, UnregisteredGameEndsWithItsMessage) {
    fixtures::TempFolder temp;
    const FakeInstall install(temp.path(), {.registerGame = false});
    const auto game = LookupGamePath();
    EXPECT_FALSE(game.Found());
    EXPECT_EQ(game.fatalMessage, "OFP not registered correctly");
}

TEST(GameLookup, TooLongOrBrokenValuesLookUnregistered) {
    fixtures::TempFolder temp;
    const FakeInstall install(temp.path());
    install.WriteRegistry({fixtures::RegString("MAIN", std::string(300, 'C'))}, {});
    EXPECT_EQ(LookupGamePath().fatalMessage, "OFP not registered correctly");
    install.WriteRegistry({fixtures::RegBinary("MAIN", "")}, {});
    const auto broken = LookupGamePath();
    EXPECT_EQ(broken.fatalMessage, "OFP not registered correctly");
    EXPECT_EQ(broken.errorMessage.rfind("ERROR # 5 : ", 0), 0u);
}

TEST(GameLookup, TrailingBackslashIsKeptAndStillResolves) {
    fixtures::TempFolder temp;
    const FakeInstall install(temp.path(), {.gameFolder = "C:\\Games\\OFP\\"});
    const auto game = LookupGamePath();
    EXPECT_EQ(game.value, install.gamePath());
    EXPECT_TRUE(game.value.ends_with("\\OFP\\"));  // kept as registered: the sub-path doubles it
    EXPECT_TRUE(MakeSystemFileOps()->FolderExists(game.value + kStandardAddonsSubPath));
}

}  // namespace
}  // namespace harrowgate
