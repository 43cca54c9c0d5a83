// The editions of the game found in their fixed order, on fixture machines that hold one or
// several of them as their installers, Steam and GOG leave them.
#include "game_editions.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "diagnostics.h"
#include "fake_editions.h"
#include "file_ops.h"
#include "temp_folder.h"

namespace harrowgate {
namespace {

namespace fs = std::filesystem;
using fixtures::Edition;
using fixtures::FakeEditions;

class RecordingDiagnostics : public Diagnostics {
  public:
    void Say(const std::string& text) override { said += text + "\n"; }
    std::string said;
};

class EditionsTest : public ::testing::Test {
  protected:
    GameInstall Find(bool withPlayer, std::string placeLabel = {}) {
        EditionSearch search(*files_, diagnostics_, machine_.userFolders(), std::move(placeLabel));
        return search.Find(withPlayer);
    }
    // Adds the edition, its save written `seconds` into the test's time line.
    fs::path Add(Edition edition, int seconds, const std::string& player = "Ranger") {
        const fs::path campaigns = machine_.Add(edition, player);
        fixtures::SetWriteTime(campaigns / "1985" / "save.fps", seconds);
        return campaigns;
    }
    bool Opens(const GameInstall& install, const fs::path& campaigns) {
        const auto native = files_->NativeFolder(install.campaignsFolder);
        return native && fs::equivalent(*native, campaigns);
    }

    fixtures::TempFolder temp_;
    FakeEditions machine_{temp_.path()};
    std::unique_ptr<FileOps> files_ = MakeSystemFileOps();
    RecordingDiagnostics diagnostics_;
};

struct OrderCase {
    const char* name;
    // Added in this order, each saved later than the one before.
    std::vector<Edition> editions;
    std::optional<Edition> game;       // the addon manager's folder; nothing: not found
    std::optional<Edition> campaigns;  // the save manager's; nothing: not found
    const char* label;
    friend std::ostream& operator<<(std::ostream& out, const OrderCase& c) { return out << c.name; }
};

const OrderCase kOrderCases[] = {
    {"RetailOnly", {Edition::Retail}, Edition::Retail, Edition::Retail, ""},
    // The retail key ends the search, however new the other editions' saves.
    {"RetailBeforeAll",
     {Edition::Retail, Edition::ColdWarAssault, Edition::Steam, Edition::Gog, Edition::Remastered},
     Edition::Retail,
     Edition::Retail,
     ""},
    {"ColdWarAssaultKey",
     {Edition::ColdWarAssault},
     Edition::ColdWarAssault,
     Edition::ColdWarAssault,
     "Cold War Assault 1.99"},
    {"KeyBeforeSteam",
     {Edition::ColdWarAssault, Edition::Steam},
     Edition::ColdWarAssault,
     Edition::ColdWarAssault,
     "Cold War Assault 1.99"},
    {"SteamLibrary",
     {Edition::Steam},
     Edition::Steam,
     Edition::Steam,
     "Cold War Assault 1.99, Steam"},
    {"SteamBeforeGog",
     {Edition::Gog, Edition::Steam},
     Edition::Steam,
     Edition::Steam,
     "Cold War Assault 1.99, Steam"},
    {"UninstallEntry",
     {Edition::SteamUninstall},
     Edition::SteamUninstall,
     Edition::SteamUninstall,
     "Cold War Assault 1.99, Steam"},
    {"LibraryBeforeUninstallEntry",
     {Edition::SteamUninstall, Edition::Steam},
     Edition::Steam,
     Edition::Steam,
     "Cold War Assault 1.99, Steam"},
    {"Gog", {Edition::Gog}, Edition::Gog, Edition::Gog, "Cold War Assault 1.99, GOG"},
    {"RemasteredOnly",
     {Edition::Remastered},
     std::nullopt,
     Edition::Remastered,
     "Cold War Assault Remastered"},
    // Steam installs both: the saves written last are the ones in play.
    {"RemasteredWrittenLast",
     {Edition::Steam, Edition::Remastered},
     Edition::Steam,
     Edition::Remastered,
     "Cold War Assault Remastered"},
    {"ClassicWrittenLast",
     {Edition::Remastered, Edition::Steam},
     Edition::Steam,
     Edition::Steam,
     "Cold War Assault 1.99, Steam"},
    {"Nothing", {}, std::nullopt, std::nullopt, ""},
};

class EditionOrderTest : public EditionsTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(EditionOrderTest, TheFirstEditionInOrderAndTheSavesWrittenLast) {
    const OrderCase& c = GetParam();
    std::map<Edition, fs::path> campaigns;
    int seconds = 0;
    for (Edition edition : c.editions) campaigns[edition] = Add(edition, seconds += 10);

    const GameInstall addons = Find(false);
    if (c.game) {
        EXPECT_TRUE(addons.Found()) << diagnostics_.said;
        EXPECT_EQ(addons.gamePath, machine_.GamePath(*c.game));
    } else {
        EXPECT_EQ(addons.fatalMessage, "OFP not registered correctly");
    }

    const GameInstall saves = Find(true);
    if (c.campaigns) {
        ASSERT_TRUE(saves.Found()) << saves.fatalMessage << "\n" << diagnostics_.said;
        EXPECT_TRUE(Opens(saves, campaigns[*c.campaigns])) << saves.campaignsFolder;
        EXPECT_EQ(saves.playerName, "Ranger");
        EXPECT_EQ(saves.label, c.label);
        EXPECT_EQ(saves.errorMessage, "");
    } else {
        EXPECT_EQ(saves.fatalMessage, "OFP not registered correctly");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EditionOrderTest, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditionsTest, RetailFoundLooksNowhereElseAndSaysNothing) {
    Add(Edition::Retail, 10);
    EXPECT_TRUE(Find(true).Found());
    EXPECT_EQ(diagnostics_.said, "");
}

TEST_F(EditionsTest, NothingFoundSaysEveryPlaceLookedAt) {
    const GameInstall install = Find(true);
    EXPECT_EQ(install.fatalMessage, "OFP not registered correctly");
    for (const char* place :
         {"Software\\Codemasters\\Operation Flashpoint\\MAIN: not there",
          "Software\\Bohemia Interactive Studio\\ColdWarAssault MAIN: not there",
          "Uninstall\\Steam App 65790 InstallLocation: not there",
          "Software\\GOG.com\\Games\\1207658661 path: not there", "CWR: no profile"}) {
        EXPECT_NE(diagnostics_.said.find(place), std::string::npos) << place << diagnostics_.said;
    }
}

// Steam does not update its uninstall entry when the game moves to another library.
TEST_F(EditionsTest, AnUninstallEntryNamingNoGameIsPassedBy) {
    Add(Edition::SteamUninstall, 10);
    fs::remove_all(machine_.GameFolder(Edition::SteamUninstall));
    EXPECT_EQ(Find(false).fatalMessage, "OFP not registered correctly");
    EXPECT_NE(diagnostics_.said.find("which does not hold the game"), std::string::npos)
        << diagnostics_.said;
    Add(Edition::Gog, 20);
    EXPECT_EQ(Find(false).gamePath, machine_.GamePath(Edition::Gog));
}

TEST_F(EditionsTest, WithoutAPlayerNameTheProfileSavedLastIsThePlayer) {
    Add(Edition::Steam, 30, "Older");
    const fs::path newest = Add(Edition::Steam, 40, "Newer");
    Add(Edition::Steam, 20, "Oldest");
    const GameInstall install = Find(true);
    EXPECT_EQ(install.playerName, "Newer");
    EXPECT_TRUE(Opens(install, newest));
}

TEST_F(EditionsTest, AClassicGameWithoutAnyProfileHasNoPlayer) {
    Add(Edition::Gog, 10);
    fs::remove_all(machine_.GameFolder(Edition::Gog) / "Users");
    EXPECT_TRUE(Find(false).Found());
    EXPECT_EQ(Find(true).fatalMessage, "OFP User not registered correctly");
}

TEST_F(EditionsTest, TheVirtualStoreCopyOfTheCampaignsIsTheOneTheGameWrites) {
    const fs::path real = Add(Edition::Retail, 10);
    EXPECT_TRUE(Opens(Find(true), real));
    // The game's path without its drive, below the virtual store.
    std::string below = machine_.install().gamePath().substr(3);
    for (char& c : below) c = c == '\\' ? '/' : c;
    const fs::path stored = fs::path(machine_.userFolders().localData) / "VirtualStore" / below /
                            "Users" / "Ranger" / "Saved" / "campaigns";
    fs::create_directories(stored / "1985");
    EXPECT_TRUE(Opens(Find(true), stored)) << Find(true).campaignsFolder;
}

struct RecordCase {
    const char* name;
    const char* file;
    const char* text;
    const char* player;
    friend std::ostream& operator<<(std::ostream& out, const RecordCase& c) {
        return out << c.name;
    }
};

// Which entry names the profile in use is not known for sure: a record is believed only when it
// names a profile that is there.
const RecordCase kRecordCases[] = {
    {"GameCfg", "game.cfg", "language=\"English\";\nplayer=\"Quiet\";\n", "Quiet"},
    {"PrefsCfg", "prefs.cfg", "profileName = Quiet\r\n", "Quiet"},
    {"NoSuchProfile", "game.cfg", "player=\"Gone\";\n", "Busy"},
    {"NoRecord", "game.cfg", "language=\"English\";\n", "Busy"},
};

class RemasteredRecordTest : public EditionsTest,
                             public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RemasteredRecordTest, TheRecordedProfileElseTheOneSavedLast) {
    Add(Edition::Remastered, 10, "Quiet");
    Add(Edition::Remastered, 20, "Busy");
    fixtures::WriteFile(machine_.RemasteredUserFolder() / GetParam().file, GetParam().text);
    EXPECT_EQ(Find(true).playerName, GetParam().player);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemasteredRecordTest, ::testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditionsTest, TheGamesOwnVariableReplacesTheUserFolder) {
    Add(Edition::Remastered, 10);
    const fs::path elsewhere = temp_.path() / "elsewhere";
    fixtures::WriteFile(elsewhere / "Users" / "Moved" / "Saved" / "campaigns" / "1985" /
                        "save.fps");
    UserFolders folders = machine_.userFolders();
    folders.gameUserOverride = elsewhere.string();
    EditionSearch search(*files_, diagnostics_, folders, "");
    EXPECT_EQ(search.Find(true).playerName, "Moved");
}

TEST_F(EditionsTest, AKeyReadInAPrefixNamesItsLauncher) {
    Add(Edition::ColdWarAssault, 10);
    EXPECT_EQ(Find(true, "Lutris: cwa").label, "Cold War Assault 1.99, Lutris: cwa");
}

}  // namespace
}  // namespace harrowgate
