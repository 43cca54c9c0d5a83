// Finding the game's prefix where the launchers keep theirs, in fixture homes laid out as each
// launcher lays them out.
#include "prefix_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <tuple>

#include "fake_install.h"
#include "temp_folder.h"
#include "wine_prefix.h"

namespace harrowgate {
namespace {

namespace fs = std::filesystem;
using fixtures::WriteFile;

// Each test gets its own temporary folder with a home folder below it. Prefix lays out fake
// installs there, and installs_ owns them until the fixture is destroyed, so their files stay for
// the whole test.
class PrefixSearchTest : public ::testing::Test {
  public:
    // A prefix at `path` (absolute, or below the home folder), with the game or without.
    fs::path Prefix(const fs::path& path, bool registered = true, bool wow64 = true) {
        // A relative path is placed below home_, so "Wine/ofp" becomes <temp>/home/Wine/ofp. An
        // absolute path is used unchanged.
        const fs::path where = path.is_absolute() ? path : home_ / path;
        // The install folder is numbered by how many installs already exist (install0, install1
        // and so on), so prefixes made in one test never share it.
        installs_.push_back(std::make_unique<fixtures::FakeInstall>(
            temp_.path() / ("install" + std::to_string(installs_.size())),
            fixtures::FakeInstallOptions{.wow64 = wow64,
                                         .registerGame = registered,
                                         .prefix = where,
                                         .setWinePrefix = false}));
        return where;
    }

  protected:
    // Both named prefixes default to absent, so a plain Search() only looks in the launchers'
    // places under home_.
    PrefixSearchResult Search(std::optional<std::string> commandLine = std::nullopt,
                              std::optional<std::string> winePrefix = std::nullopt) {
        return SearchGamePrefix({std::move(commandLine), std::move(winePrefix), home_.string()});
    }
    // Every line gets a trailing newline, so a substring check can span a whole reported line; an
    // empty list joins to an empty string.
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& line : lines) text += line + "\n";
        return text;
    }

    fixtures::TempFolder temp_;
    const fs::path home_ = temp_.path() / "home";
    std::vector<std::unique_ptr<fixtures::FakeInstall>> installs_;
};

// One launcher layout. layOut writes the launcher's files under home and returns the prefix the
// search must choose; expectedLabel is the label it must give; label names the test instance and
// is what gtest prints for the parameter.
struct LauncherCase {
    const char* label;
    std::function<fs::path(PrefixSearchTest&, const fs::path& home)> layOut;
    const char* expectedLabel;
    friend std::ostream& operator<<(std::ostream& out, const LauncherCase& c) {
        return out << c.label;
    }
};

class LauncherTest : public PrefixSearchTest, public ::testing::WithParamInterface<LauncherCase> {};

// Each layout runs after two unregistered decoys are made, so a pass shows the decoys were neither
// chosen, listed as others nor reported as problems.
TEST_P(LauncherTest, FindsTheGameWithoutWinePrefix) {
    // Prefixes without the game elsewhere do not count.
    Prefix(".wine", false);
    Prefix(".local/share/bottles/bottles/Office", false);
    const fs::path expected = GetParam().layOut(*this, home_);
    const auto result = Search();
    ASSERT_TRUE(result.chosen) << Joined(result.looked);
    EXPECT_EQ(result.chosen->path, expected.string());
    EXPECT_EQ(result.chosen->label, GetParam().expectedLabel);
    EXPECT_TRUE(result.others.empty());
    EXPECT_TRUE(result.problems.empty()) << Joined(result.problems);
}

// The last argument names each instance by its label, for example
// Launchers/LauncherTest.FindsTheGameWithoutWinePrefix/Bottles.
INSTANTIATE_TEST_SUITE_P(
    Launchers, LauncherTest,
    ::testing::Values(
        LauncherCase{"LutrisConfig",
                     [](PrefixSearchTest& t, const fs::path& home) {
                         // The config gives the prefix as ~/Wine/ofp, so the search has to expand
                         // ~ to the fixture home to match the prefix made next.
                         WriteFile(home / ".config/lutris/games/ofp-1700000000.yml",
                                   "game:\n  exe: drive_c/OFP/FLASHPOINT.exe\n"
                                   "  prefix: ~/Wine/ofp\nwine:\n  version: lutris-7\n");
                         return t.Prefix("Wine/ofp");
                     },
                     "Lutris: ofp"},
        LauncherCase{"LutrisShare",
                     [](PrefixSearchTest& t, const fs::path& home) {
                         // This prefix lies beside home, not in it, so it can only be reached
                         // through the absolute path written into the yml below.
                         const fs::path prefix = t.Prefix(home.parent_path() / "elsewhere");
                         WriteFile(home / ".local/share/lutris/games/ofp.yml",
                                   "game:\n  prefix: " + prefix.string() + "\n");
                         return prefix;
                     },
                     "Lutris: ofp"},
        LauncherCase{"LutrisGamesFolder",
                     [](PrefixSearchTest& t, const fs::path&) { return t.Prefix("Games/ofp"); },
                     "Games: ofp"},
        LauncherCase{"Bottles",
                     [](PrefixSearchTest& t, const fs::path&) {
                         // The prefix sits in a folder of its own, and the expected label ends in
                         // that folder's name.
                         return t.Prefix(".local/share/bottles/bottles/Flashpoint");
                     },
                     "Bottles: Flashpoint"},
        LauncherCase{"BottlesFlatpak",
                     [](PrefixSearchTest& t, const fs::path&) {
                         return t.Prefix(
                             ".var/app/com.usebottles.bottles/data/bottles/bottles/OFP");
                     },
                     "Bottles: OFP"},
        LauncherCase{"Heroic",
                     [](PrefixSearchTest& t, const fs::path&) {
                         return t.Prefix("Games/Heroic/Prefixes/default/Flashpoint");
                     },
                     "Heroic: Flashpoint"},
        LauncherCase{"PlayOnLinux",
                     [](PrefixSearchTest& t, const fs::path&) {
                         return t.Prefix(".PlayOnLinux/wineprefix/OFP");
                     },
                     "PlayOnLinux: OFP"},
        LauncherCase{"CrossOver",
                     [](PrefixSearchTest& t, const fs::path&) { return t.Prefix(".cxoffice/OFP"); },
                     "CrossOver: OFP"},
        LauncherCase{"SteamLibrary",
                     [](PrefixSearchTest& t, const fs::path& home) {
                         // The second library is on another disk outside home. libraryfolders.vdf
                         // lists the root and this library, and the prefix sits in the library's
                         // compatdata under app id 65790, which the label carries.
                         const fs::path library = home.parent_path() / "disk2" / "SteamLibrary";
                         WriteFile(home / ".local/share/Steam/steamapps/libraryfolders.vdf",
                                   "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                                       (home / ".local/share/Steam").string() +
                                       "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                                       library.string() + "\"\n\t}\n}\n");
                         return t.Prefix(library / "steamapps/compatdata/65790/pfx");
                     },
                     "Steam: 65790"},
        LauncherCase{"SteamFlatpak",
                     [](PrefixSearchTest& t, const fs::path&) {
                         // The third argument turns wow64 off in the fake install, so this prefix
                         // must be found without that layout.
                         return t.Prefix(
                             ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/"
                             "compatdata/65780/pfx",
                             true, false);
                     },
                     "Steam: 65780"},
        LauncherCase{"DefaultWine",
                     [](PrefixSearchTest& t, const fs::path& home) {
                         // The test body has already made an unregistered .wine, so it is removed
                         // and a registered prefix is made in the same place.
                         fs::remove_all(home / ".wine");
                         return t.Prefix(".wine");
                     },
                     "Wine"}),
    [](const auto& info) { return std::string(info.param.label); });

// Games/ofp is registered and would be found by searching, and WINEPREFIX names an unregistered
// prefix, yet the --prefix value decides.
TEST_F(PrefixSearchTest, ThePrefixGivenWinsOverEverything) {
    Prefix("Games/ofp");
    const fs::path given = Prefix("given");
    const fs::path environment = Prefix("environment", false);
    auto result = Search(given.string(), environment.string());
    ASSERT_TRUE(result.chosen);
    EXPECT_EQ(result.chosen->path, given.string());
    EXPECT_EQ(result.chosen->label, "--prefix");
    // WINEPREFIX alone is that prefix only, even without the game; why it fails is kept.
    result = Search(std::nullopt, environment.string());
    ASSERT_TRUE(result.chosen);
    EXPECT_EQ(result.chosen->path, environment.string());
    EXPECT_EQ(result.chosen->label, "WINEPREFIX");
    EXPECT_NE(Joined(result.looked).find("the game is not registered in it"), std::string::npos);
    // A leading ~ in the given prefix is expanded against home_, giving the same path as given.
    result = Search("~/given");
    EXPECT_EQ(result.chosen->path, given.string());
}

// A named prefix is taken as it is, before anything of it is read: the lookup reads its
// registry anyway, and the reasons are worked out only if that fails.
TEST_F(PrefixSearchTest, ANamedPrefixIsTakenWithoutReadingIt) {
    const fs::path given = Prefix("given");
    // Each row gives the command line, WINEPREFIX, the expected path and the expected label. The
    // command line beats WINEPREFIX, and a WINEPREFIX that does not exist is still taken word for
    // word.
    for (const auto& [commandLine, environment, path, label] :
         {std::tuple{std::optional<std::string>("~/given"), std::optional<std::string>("/env"),
                     given.string(), "--prefix"},
          {std::nullopt, "/nowhere/at all", "/nowhere/at all", "WINEPREFIX"}}) {
        const auto place = GivenPrefix({commandLine, environment, home_.string()});
        ASSERT_TRUE(place);
        EXPECT_EQ(place->path, path);
        EXPECT_EQ(place->label, label);
    }
    EXPECT_FALSE(GivenPrefix({std::nullopt, std::nullopt, home_.string()}));

    // The report callback is counted. Setting it must not run it, the first PrefixSearchReport
    // call runs it, and the second returns the kept lines without running it again.
    int searches = 0;
    SetPrefixSearchReport([&] {
        ++searches;
        return std::vector<std::string>{"why"};
    });
    EXPECT_EQ(searches, 0);
    EXPECT_EQ(PrefixSearchReport(), std::vector<std::string>{"why"});
    EXPECT_EQ(PrefixSearchReport(), std::vector<std::string>{"why"});
    EXPECT_EQ(searches, 1);
    SetPrefixSearchReport({});
}

// system.reg is written 1, 2 and 3 hours ago for newer, older and oldest. The newest is chosen,
// and the others follow newest first, older before oldest, whatever order they were made in.
TEST_F(PrefixSearchTest, TheRegistryWrittenLastWinsAndTheOthersAreNamed) {
    const fs::path older = Prefix("Games/older");
    const fs::path newer = Prefix(".local/share/bottles/bottles/newer");
    const fs::path oldest = Prefix(".wine");
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(older / "system.reg", now - std::chrono::hours(2));
    fs::last_write_time(newer / "system.reg", now - std::chrono::hours(1));
    fs::last_write_time(oldest / "system.reg", now - std::chrono::hours(3));
    const auto result = Search();
    ASSERT_TRUE(result.chosen);
    EXPECT_EQ(result.chosen->path, newer.string());
    ASSERT_EQ(result.others.size(), 2u);
    EXPECT_EQ(result.others[0].path, older.string());
    EXPECT_EQ(result.others[1].path, oldest.string());
}

// The later editions' records count only where no prefix registers the retail game, the first
// record in order before a later one however new.
TEST_F(PrefixSearchTest, LaterEditionsRecordsOnlyWhenNoPrefixRegistersTheGame) {
    // Each mark is a registry key and a value name; the first mark outranks the second.
    const std::vector<RegistryMark> marks{
        {"Software\\Bohemia Interactive Studio\\ColdWarAssault", "MAIN"},
        {"Software\\GOG.com\\Games\\1207658661", "path"}};
    Prefix(".wine", false);
    const fs::path gog = Prefix("Games/gog", false);
    // installs_.back() is the install Prefix just made, and the value is written under the second
    // mark's key.
    installs_.back()->WriteKey(true, marks[1].key, {fixtures::RegString("path", "C:\\GOG")});
    const fs::path cwa = Prefix("Games/cwa", false);
    installs_.back()->WriteKey(true, marks[0].key, {fixtures::RegString("MAIN", "C:\\CWA")});
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(cwa / "system.reg", now - std::chrono::hours(2));
    fs::last_write_time(gog / "system.reg", now - std::chrono::hours(1));

    // Without marks nothing is chosen, since no prefix registers the game itself.
    EXPECT_FALSE(Search().chosen);
    PrefixSearchInput input{std::nullopt, std::nullopt, home_.string(), marks};
    auto result = SearchGamePrefix(input);
    ASSERT_TRUE(result.chosen);
    // cwa, written 2 hours ago, beats gog, written 1 hour ago.
    EXPECT_EQ(result.chosen->path, cwa.string());
    EXPECT_EQ(result.chosen->label, "Games: cwa");

    // A prefix that registers the game wins even with the oldest system.reg: 3 hours against cwa's
    // 2.
    const fs::path retail = Prefix("Games/retail");
    fs::last_write_time(retail / "system.reg", now - std::chrono::hours(3));
    result = SearchGamePrefix(input);
    ASSERT_TRUE(result.chosen);
    EXPECT_EQ(result.chosen->path, retail.string());
}

// Sets up each kind of broken place: YAML that does not parse, YAML whose top level is a list, a
// library folder that does not exist, a system.reg that is a folder, and a link to itself. A good
// prefix is still found.
TEST_F(PrefixSearchTest, BrokenPlacesAreSkippedWithAMessage) {
    WriteFile(home_ / ".config/lutris/games/broken.yml", "game: [prefix: unclosed\n");
    WriteFile(home_ / ".config/lutris/games/list.yml", "- just\n- a list\n");
    WriteFile(home_ / ".steam/steam/steamapps/libraryfolders.vdf",
              "\"libraryfolders\" { \"1\" { \"path\" \"/nowhere/SteamLibrary\" } }");
    const fs::path unreadable = Prefix("Games/unreadable");
    fs::remove(unreadable / "system.reg");
    fs::create_directory(unreadable / "system.reg");
    fs::create_directories(home_ / "Games");
    // A directory link pointing at itself, which must end up among the problems.
    fs::create_directory_symlink(home_ / "Games" / "loop", home_ / "Games" / "loop");
    const fs::path good = Prefix(".cxoffice/OFP");
    // The same prefix reached twice, through a link, is read once.
    fs::create_directory_symlink(good, home_ / "Games" / "link");

    const auto result = Search();
    ASSERT_TRUE(result.chosen);
    // The chosen path is the one through Games/link rather than .cxoffice/OFP.
    EXPECT_EQ(result.chosen->path, (home_ / "Games/link").string());
    EXPECT_TRUE(result.others.empty());
    const std::string problems = Joined(result.problems);
    // Each fragment must appear in the joined problems; a failure prints the missing fragment and
    // all problems.
    for (const char* expected :
         {"broken.yml (Lutris) cannot be read", "/nowhere/SteamLibrary",
          "unreadable/system.reg is not a file", "~/Games/loop (Games: loop)"}) {
        EXPECT_NE(problems.find(expected), std::string::npos) << expected << "\n" << problems;
    }
}

// With no registered prefix, looked names every place tried with its label and reason, writing
// paths under home with ~.
TEST_F(PrefixSearchTest, NothingFoundSaysEveryPlaceAndWhy) {
    Prefix(".wine", false);
    Prefix(".local/share/bottles/bottles/Office", false);
    fs::create_directories(home_ / ".PlayOnLinux/wineprefix/Empty");
    const auto result = Search();
    EXPECT_FALSE(result.chosen);
    const std::string looked = Joined(result.looked);
    // Places that do not exist at all are listed too, either as "nothing there" or by place and
    // label alone.
    for (const char* expected :
         {"~/.wine (Wine): the game is not registered in it",
          "~/.local/share/bottles/bottles/Office (Bottles: Office): the game is not registered",
          "~/.PlayOnLinux/wineprefix/Empty (PlayOnLinux: Empty): no system.reg",
          "~/.cxoffice (CrossOver): nothing there", "~/Games/Heroic/Prefixes (Heroic)"}) {
        EXPECT_NE(looked.find(expected), std::string::npos) << expected << "\n" << looked;
    }
}

// SteamLibraryPaths returns the path values of libraryfolders.vdf in order. The comment line,
// other keys and the nested apps block are skipped, a key spelled PATH counts, and escaped quotes
// in a value become plain quotes.
TEST(SteamLibraries, ThePathEntriesOfLibraryFolders) {
    const std::string vdf =
        "// written by Steam\n\"libraryfolders\"\n{\n\t\"contentstatsid\"\t\t\"123\"\n"
        "\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/player/.local/share/Steam\"\n"
        "\t\t\"apps\"\t\t{ \"65790\" \"1\" }\n\t}\n"
        "\t\"1\" { \"PATH\" \"/mnt/games/Steam \\\"Library\\\"\" \"label\" \"\" }\n}\n";
    EXPECT_EQ(SteamLibraryPaths(vdf), (std::vector<std::string>{"/home/player/.local/share/Steam",
                                                                "/mnt/games/Steam \"Library\""}));
    // A path key with no value gives no paths.
    EXPECT_TRUE(SteamLibraryPaths("\"path\"").empty());
}

}  // namespace
}  // namespace harrowgate
