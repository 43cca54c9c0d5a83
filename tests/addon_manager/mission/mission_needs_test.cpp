/*
 * Tests reading a mission's addon needs and answering them from an installation. ReadMissionNeeds
 * takes a mission folder, a mission.sqm, or an archive, and returns the names or an error naming
 * the file. PatchIndex scans the game's addon folders and configs, and reads each archive again
 * only when its size or time changes. CheckMissionNeeds gives each need a provider and a state,
 * which NeedLine prints tab-separated. SwitchOnNeededAddons renames switched-off providers.
 * FaultyFileOps wraps the real file layer and refuses chosen operations, so failures can be
 * checked.
 */
#include "mission_needs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>

#include "config_patches.h"
#include "fake_install.h"
#include "faulty_file_ops.h"
#include "mission_builder.h"
#include "pbo_builder.h"
#include "rap_builder.h"
#include "temp_folder.h"

namespace harrowgate {
namespace {

namespace fs = std::filesystem;
using fixtures::BuildPbo;
using fixtures::Le32;
using fixtures::Packing;
using fixtures::Patches;
using fixtures::Sqm;
using fixtures::WriteFile;
using Names = std::vector<std::string>;

// Twelve bytes used wherever binarized content is wanted: a mission.sqm, an addon's config.bin and
// the game's own config.bin.
const std::string kBinarized = std::string("\0raP\x04\0\0\0\x08\0\0\0", 12);

class MissionNeedsTest : public ::testing::Test {
  protected:
    // Joins a backslash sub-path onto the fake installation's game path.
    std::string Game(const std::string& subPath) const { return install_.gamePath() + subPath; }

    fixtures::TempFolder temp_;
    fixtures::FakeInstall install_{temp_.path()};
    // Declared after install_, which is built from temp_, so every member is ready in declaration
    // order.
    std::unique_ptr<FileOps> files_ = MakeSystemFileOps();
};

TEST_F(MissionNeedsTest, ReadsAMissionAsAFolderAFileOrAnArchive) {
    // "Jam" repeats "jam" in another case and is dropped, so three names are expected.
    const std::string sqm = Sqm({"jam", "BMP"}, {"Jam", "intro_unit"});
    const Names expected{"jam", "BMP", "intro_unit"};
    // The same text is written as Mission.sqm in a folder, as MISSION.SQM compressed in an
    // archive, and as a loose file outside the installation.
    WriteFile(install_.missions() / "Raid.Noe" / "Mission.sqm", sqm);
    WriteFile(install_.multiplayerMissions() / "coop.Eden.pbo",
              BuildPbo({{"description.ext", "x"}, {"MISSION.SQM", sqm, Packing::CompressedCprs}},
                       {{"prefix", "coop"}}));
    WriteFile(temp_.path() / "Downloads" / "plain.sqm", sqm);
    for (const std::string& path :
         {Game("\\Missions\\Raid.Noe"), Game("\\missions\\raid.noe\\mission.sqm"),
          Game("\\MPMissions\\coop.Eden.pbo"),
          (temp_.path() / "Downloads" / "plain.sqm").string()}) {
        const MissionAddonNames read = ReadMissionNeeds(*files_, path);
        ASSERT_TRUE(read.ok) << path << ": " << read.error;
        EXPECT_EQ(read.names, expected) << path;
    }
}

struct ErrorCase {
    const char* what;
    std::string file;  // written below the missions folder, when there are bytes
    std::string bytes;
    std::string reason;
    friend std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << c.what; }
};

class MissionErrorTest : public MissionNeedsTest,
                         public ::testing::WithParamInterface<ErrorCase> {};

// Every error names the file, so that a player knows which download is broken.
TEST_P(MissionErrorTest, NamesTheFileAndTheReason) {
    const ErrorCase& c = GetParam();
    // Cases without bytes write nothing: gone.pbo stays absent, and empty.folder is created on
    // every run for its own case.
    if (!c.bytes.empty()) WriteFile(install_.missions() / c.file, c.bytes);
    fs::create_directories(install_.missions() / "empty.folder");
    const MissionAddonNames read = ReadMissionNeeds(*files_, Game("\\Missions\\" + c.file));
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.names.empty());
    // The path below the installation must appear in the message, as well as the reason.
    EXPECT_NE(read.error.find("Missions\\" + c.file), std::string::npos) << read.error;
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissionErrorTest,
    ::testing::Values(
        ErrorCase{"no such file", "gone.pbo", "", "File not found"},
        ErrorCase{"a folder without mission.sqm", "empty.folder", "",
                  "no mission.sqm in this folder"},
        ErrorCase{"mission.sqm below the top", "deep.pbo",
                  BuildPbo({{"raid\\mission.sqm", Sqm({"a"})}}), "no mission.sqm in this archive"},
        ErrorCase{"a truncated archive", "cut.pbo",
                  BuildPbo({{"mission.sqm", Sqm({"a", "b", "c"})}}).substr(0, 40),
                  "damaged archive"},
        // One literal, then a reference of 18 bytes where 3 are left.
        ErrorCase{"compressed data that overruns", "overrun.pbo",
                  std::string("mission.sqm\0", 12) + Le32(0x43707273) + Le32(4) + Le32(0) +
                      Le32(0) + Le32(8) + std::string(21, '\0') +
                      std::string("\x01"
                                  "a"
                                  "\x01\x0F",
                                  4) +
                      Le32(0),
                  "mission.sqm: compressed data overruns"},
        ErrorCase{"a binarized mission.sqm", "bin.sqm", kBinarized, "binarized"},
        ErrorCase{"a binarized mission.sqm in an archive", "bin.pbo",
                  BuildPbo({{"mission.sqm", kBinarized}}), "binarized"},
        ErrorCase{"a text that is no mission", "list.txt", "a.pbo\r\nb.pbo\r\n", "not a mission"},
        ErrorCase{"an unfinished mission", "cut.sqm", Sqm({"a"}).substr(0, 30), "ends inside"}));

TEST_F(MissionNeedsTest, AReadRefusedByTheSystemIsAnErrorNamingTheFile) {
    WriteFile(install_.missions() / "m.pbo", BuildPbo({{"mission.sqm", Sqm({"a"})}}));
    // Every read is refused, so opening the archive itself fails.
    fixtures::FaultyFileOps files(*files_, [](fixtures::FileOp op, const std::string&) {
        return op == fixtures::FileOp::Read;
    });
    const MissionAddonNames read = ReadMissionNeeds(files, Game("\\Missions\\m.pbo"));
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find("m.pbo: Permission denied"), std::string::npos) << read.error;
}

TEST_F(MissionNeedsTest, AMissionIsRecognisedByContent) {
    // The archive holds Mission.sqm with a capital M.
    WriteFile(install_.missions() / "m.pbo", BuildPbo({{"Mission.sqm", Sqm({"a"})}}));
    WriteFile(install_.addons() / "unit.pbo", BuildPbo({{"config.cpp", Patches({"unit"})}}));
    WriteFile(install_.game() / "template.txt", "unit.pbo\r\n\r\n");
    WriteFile(install_.game() / "mission.txt", Sqm({"a"}));
    EXPECT_TRUE(IsMission(*files_, Game("\\Missions\\m.pbo")));
    // mission.txt counts because of its text, whatever its extension.
    EXPECT_TRUE(IsMission(*files_, Game("\\mission.txt")));
    EXPECT_FALSE(IsMission(*files_, Game("\\addons\\unit.pbo")));
    EXPECT_FALSE(IsMission(*files_, Game("\\template.txt")));
    // A file that does not exist is simply not a mission.
    EXPECT_FALSE(IsMission(*files_, Game("\\none.txt")));
    EXPECT_TRUE(LooksLikeMission(fixtures::ReadFile(install_.missions() / "m.pbo")));
    // LooksLikeMission also accepts binarized bytes, which ReadMissionNeeds refuses.
    EXPECT_TRUE(LooksLikeMission(kBinarized));
    EXPECT_FALSE(LooksLikeMission("unit.pbo\r\n\r\n"));
    EXPECT_FALSE(LooksLikeMission(fixtures::ReadFile(install_.addons() / "unit.pbo")));
}

// A small installation with every way a need is met or not.
class NeedsReportTest : public MissionNeedsTest {
  protected:
    // Each archive stands for one way a need is met or not. JAM.pbo has two configs in subfolders
    // and declares jam_magazines twice. Tanks.PBX is switched off. BinUnit.pbx has only an
    // unreadable config, and kozl.pbo has none. broken.pbo is damaged. The game's own Bin config
    // declares BIS_Resistance. binunit.pbo under Missions is not an addon.
    void SetUp() override {
        // Two configs in sub-folders of one archive, one compressed.
        WriteFile(
            install_.addons() / "JAM.pbo",
            BuildPbo({{"magazines\\config.cpp", Patches({"JAM_Magazines"}), Packing::Compressed},
                      {"weapons\\CONFIG.CPP", Patches({"JAM_Weapons", "jam_magazines"})}},
                     {{"prefix", "jam"}}));
        WriteFile(install_.resistanceAddons() / "Tanks.PBX",
                  BuildPbo({{"config.cpp", Patches({"tank_t80"})}}));
        WriteFile(install_.addons() / "BinUnit.pbx", BuildPbo({{"config.bin", kBinarized}}));
        WriteFile(install_.addons() / "kozl.pbo", BuildPbo({{"data\\kozl.p3d", "model"}}));
        WriteFile(install_.addons() / "broken.pbo", std::string("broken\0", 7));
        WriteFile(install_.game() / "Bin" / "Config.cpp", Patches({"BIS_Resistance"}));
        WriteFile(install_.game() / "Res" / "Bin" / "config.bin", kBinarized);
        WriteFile(install_.missions() / "binunit.pbo", "a mission named like an addon");
    }

    MissionNeeds Check(const Names& names) { return CheckMissionNeeds(index_, names); }

    // Built before SetUp writes any file; the tests still expect those files to be found when
    // Check runs.
    PatchIndex index_{*files_, install_.gamePath()};
};

TEST_F(NeedsReportTest, AnswersEachNeedWithItsProviderAndState) {
    // Needs are matched in any case but reported as the mission wrote them.
    const MissionNeeds report = Check(
        {"jam_weapons", "JAM_Magazines", "TANK_T80", "BinUnit", "KOZL", "bis_resistance", "gone"});
    Names lines;
    for (const auto& need : report.needs) lines.push_back(NeedLine(need));
    // BinUnit and KOZL are matched by their archive's file name, because neither archive gives a
    // readable config with that name.
    EXPECT_EQ(lines, (Names{"jam_weapons\t\\addons\\JAM.pbo\tactive",
                            "JAM_Magazines\t\\addons\\JAM.pbo\tactive",
                            "TANK_T80\t\\res\\addons\\Tanks.PBX\tinactive",
                            "BinUnit\t\\addons\\BinUnit.pbx\tinactive\t(by file name)",
                            "KOZL\t\\addons\\kozl.pbo\tgame\t(by file name)",
                            "bis_resistance\t-\tgame", "gone\t-\tmissing"}));
    EXPECT_TRUE(report.AnyMissing());
    EXPECT_EQ(MissingNames(report), Names{"gone"});
    // The expected names spell .pbx as .pbo and keep the stem's case, so Tanks.PBX becomes
    // Tanks.PBO.
    EXPECT_EQ(TemplateNamesFor(report, 1), (Names{"JAM.pbo", "BinUnit.pbo", "kozl.pbo"}));
    EXPECT_EQ(TemplateNamesFor(report, 0), (Names{"Tanks.PBO"}));
    EXPECT_EQ(TemplateNamesFor(report, 2), Names{});

    // The damaged archives and the game's own unreadable config are told, the game's first.
    ASSERT_EQ(report.problems.size(), 3u);
    EXPECT_NE(report.problems[0].find("config.bin: binarized"), std::string::npos);
    EXPECT_NE(report.problems[1].find("BinUnit.pbx, config.bin: binarized (raP) and damaged"),
              std::string::npos);
    EXPECT_NE(report.problems[2].find("broken.pbo: a damaged archive"), std::string::npos);
    EXPECT_EQ(index_.Problems().size(), 3u);
}

TEST_F(NeedsReportTest, PrefersASwitchedOnProviderAndAConfigToAFileName) {
    // A provider by file name only, whose config declares nothing.
    WriteFile(install_.resistanceAddons() / "jam_weapons.pbo",
              BuildPbo({{"config.cpp", Patches({})}}));
    // Declares JAM_Weapons in its config, but as a .pbx.
    WriteFile(install_.addons() / "JAM2.pbx", BuildPbo({{"config.cpp", Patches({"JAM_Weapons"})}}));
    WriteFile(install_.addons() / "tank_t80.pbo",
              BuildPbo({{"config.cpp", Patches({"tank_t80"})}}));
    const MissionNeeds report = Check({"JAM_Weapons", "tank_t80"});
    ASSERT_TRUE(report.needs[0].provider.has_value());
    // JAM.pbo wins as a switched-on config provider, over both the switched-off config and the
    // file-name match.
    EXPECT_EQ(report.needs[0].provider->SubPath(), "\\addons\\JAM.pbo");
    EXPECT_FALSE(report.needs[0].byFileName);
    ASSERT_TRUE(report.needs[1].provider.has_value());
    // A switched-on config beats the switched-off Tanks.PBX.
    EXPECT_EQ(report.needs[1].provider->SubPath(), "\\addons\\tank_t80.pbo");
    EXPECT_EQ(report.needs[1].state, NeedState::Active);
}

// Several providers of one name: switched on first, then by folder and name without extension
// ("b" before "b-x", though "b-x.pbo" lists before "b.pbo").
TEST_F(NeedsReportTest, ListsEveryProviderInTheGamesOrder) {
    for (const auto& path :
         {install_.addons() / "b-x.pbo", install_.addons() / "b.pbo", install_.addons() / "a.pbx",
          install_.resistanceAddons() / "c.pbo", install_.addons() / "b-x.pbx"}) {
        WriteFile(path, BuildPbo({{"config.cpp", Patches({"dup"})}}));
    }
    // Makes the index take in the five archives just written, before Declaring is asked.
    index_.Refresh();
    Names providers;
    for (const auto* addon : index_.Declaring("DUP")) providers.push_back(addon->file.SubPath());
    EXPECT_EQ(providers, (Names{"\\res\\addons\\c.pbo", "\\addons\\b.pbo", "\\addons\\b-x.pbo",
                                "\\addons\\a.pbx", "\\addons\\b-x.pbx"}));
}

TEST_F(NeedsReportTest, ReadsEachAddonOnceWhileItsSizeAndTimeStay) {
    // The first check scans everything.
    Check({"jam_weapons"});
    // Five addon files and two of the game's configs; no mission.
    EXPECT_EQ(index_.filesRead(), 7u);
    // Nothing changed, so no file is read again.
    Check({"jam_weapons"});
    EXPECT_EQ(index_.filesRead(), 7u);

    // Switched on and off: only the last letter changed.
    ASSERT_TRUE(files_->Rename(Game("\\addons\\JAM.pbo"), Game("\\addons\\JAM.pbx")).ok);
    EXPECT_EQ(Check({"jam_weapons"}).needs[0].state, NeedState::Inactive);
    EXPECT_EQ(index_.filesRead(), 7u);

    // Rewritten with other names, at another time: read again.
    const fs::path jam = install_.addons() / "JAM.pbx";
    const auto then = fs::last_write_time(jam);
    // The new content and a time ten seconds later make the archive count as changed.
    WriteFile(jam, BuildPbo({{"config.cpp", Patches({"JAM_Weapons2"})}}));
    fs::last_write_time(jam, then + std::chrono::seconds(10));
    const MissionNeeds report = Check({"jam_weapons", "jam_weapons2"});
    // Just the one rewritten archive is read again.
    EXPECT_EQ(index_.filesRead(), 8u);
    EXPECT_EQ(report.needs[0].state, NeedState::Missing);
    EXPECT_EQ(report.needs[1].state, NeedState::Inactive);

    fs::remove(jam);
    EXPECT_EQ(Check({"jam_weapons2"}).needs[0].state, NeedState::Missing);
    // The removed archive drops out of the index, leaving four of the five addon files.
    EXPECT_EQ(index_.addons().size(), 4u);
}

// Archives of every kind side by side: binarized and text configs, stored and packed, configs
// that include a file of their archive, archives without a config and damaged ones.
TEST_F(NeedsReportTest, ManyArchivesOfEveryKindAreEachAnsweredForThemselves) {
    constexpr int kCount = 150;
    for (int i = 0; i < kCount; ++i) {
        const std::string name = "many_" + std::to_string(i);
        std::string archive;
        // Five kinds by i % 5. Kind 3 alternates: i % 10 == 3 is damaged, so 3 and 13 are, while i
        // % 10 == 8 declares two names in a subfolder, so 8 gives many_8 and many_8b.
        switch (i % 5) {
            case 0:
                archive = BuildPbo(
                    {{"config.bin", fixtures::BuildRap(fixtures::RapClass(
                                        {}, {fixtures::RapClass(
                                                "CfgPatches", {fixtures::RapClass(name, {})})}))}});
                break;
            case 1:
                archive = BuildPbo({{"config.cpp", Patches({name}), Packing::Compressed}});
                break;
            case 2:
                // The config declares NAME, which names.h defines as the real name, so it only
                // comes out right if the include is read.
                archive =
                    BuildPbo({{"names.h", "#define NAME " + name + "\r\n"},
                              {"config.cpp", "#include \"names.h\"\r\n" + Patches({"NAME"})}});
                break;
            case 3:
                archive = i % 10 == 3 ? std::string("damaged\0", 8)
                                      : BuildPbo({{"x\\config.cpp", Patches({name, name + "b"})}});
                break;
            default:
                archive = BuildPbo({{"data\\model.p3d", "no config"}});
                break;
        }
        WriteFile(install_.addons() / ("many" + std::to_string(i) + ".pbo"), archive);
    }
    // Even with no needs, every archive is read: the 150 new ones plus the seven from SetUp.
    Check({});
    EXPECT_EQ(index_.filesRead(), 7u + kCount);
    int seen = 0;
    for (const auto& addon : index_.addons()) {
        if (!addon.file.name.starts_with("many")) continue;
        ++seen;
        // Strips "many"; stoi stops at ".pbo", so "many42.pbo" gives 42.
        const int i = std::stoi(addon.file.name.substr(4));
        const std::string name = "many_" + std::to_string(i);
        // Kind 4 has no config; kinds 0 to 2 and the even cases of kind 3 give one name; the
        // damaged ones give none; the rest give two.
        const Names expected = i % 5 == 4    ? Names{}
                               : i % 5 != 3  ? Names{name}
                               : i % 10 == 3 ? Names{}
                                             : Names{name, name + "b"};
        EXPECT_EQ(*addon.names, expected) << addon.file.name;
        EXPECT_EQ(addon.damaged, i % 10 == 3) << addon.file.name << ": " << addon.problem;
    }
    EXPECT_EQ(seen, kCount);
}

// Many archives are read while later ones are opened; what needs the file layer (an include
// from another archive) or fails on it (a refused opening) still comes out as for one archive.
TEST_F(NeedsReportTest, ArchivesReadTogetherStillIncludeFromOthersAndReportRefusals) {
    constexpr int kCount = 80;
    for (int i = 0; i < kCount; ++i) {
        const std::string name = "along_" + std::to_string(i);
        WriteFile(install_.addons() / ("along" + std::to_string(i) + ".pbo"),
                  BuildPbo({{"config.cpp", Patches({name})}}));
    }
    // user.pbo's class name comes from lib.pbo, so reading user.pbo needs another archive while
    // many are being read.
    WriteFile(install_.addons() / "lib.pbo",
              BuildPbo({{"names.h", "#define USER_PATCH user_from_lib\r\n"}}));
    WriteFile(
        install_.addons() / "user.pbo",
        BuildPbo(
            {{"config.cpp",
              "#include \"\\lib\\names.h\"\r\nclass CfgPatches { class USER_PATCH {}; };\r\n"}}));
    // Only reads of along7.pbo are refused.
    fixtures::FaultyFileOps files(*files_, [](fixtures::FileOp op, const std::string& path) {
        return op == fixtures::FileOp::Read && path.ends_with("along7.pbo");
    });
    PatchIndex index(files, install_.gamePath());
    const MissionNeeds report =
        CheckMissionNeeds(index, {"user_from_lib", "along_6", "along_7", "along_79"});
    EXPECT_EQ(NeedLine(report.needs[0]), "user_from_lib\t\\addons\\user.pbo\tactive");
    EXPECT_EQ(NeedLine(report.needs[1]), "along_6\t\\addons\\along6.pbo\tactive");
    EXPECT_EQ(NeedLine(report.needs[2]), "along_7\t-\tmissing");
    EXPECT_EQ(NeedLine(report.needs[3]), "along_79\t\\addons\\along79.pbo\tactive");
    const std::string refused = install_.gamePath() + "\\addons\\along7.pbo: Permission denied";
    // The refusal must be reported exactly once, not once for each reader that met it.
    EXPECT_EQ(std::count(report.problems.begin(), report.problems.end(), refused), 1)
        << ::testing::PrintToString(report.problems);
    // Each read once, and not again while nothing changed.
    const std::size_t read = index.filesRead();
    EXPECT_EQ(read, index.addons().size() + 2);  // and the game's two configs
    CheckMissionNeeds(index, {"along_6"});
    EXPECT_EQ(index.filesRead(), read);
}

TEST_F(NeedsReportTest, SwitchesOnTheSwitchedOffProvidersInTheirOwnFolders) {
    // tank_t80 and binunit are switched off, jam_weapons is already on, and gone has no provider,
    // so two archives are expected to be switched on.
    const MissionNeeds report = Check({"tank_t80", "binunit", "jam_weapons", "gone"});
    const SwitchOnOutcome outcome = SwitchOnNeededAddons(*files_, install_.gamePath(), report);
    EXPECT_EQ(outcome.switchedOn.size(), 2u);
    EXPECT_TRUE(outcome.failed.empty());
    // Tanks.PBX is renamed to Tanks.PBO within res\addons and not moved to the other addon folder.
    EXPECT_EQ(fixtures::FolderNames(install_.resistanceAddons()), Names{"Tanks.PBO"});
    EXPECT_EQ(fixtures::FolderNames(install_.addons()),
              (Names{"BinUnit.pbo", "JAM.pbo", "broken.pbo", "kozl.pbo"}));
    const MissionNeeds after = Check({"tank_t80", "binunit"});
    EXPECT_EQ(after.needs[0].state, NeedState::Active);
    EXPECT_EQ(after.needs[1].state, NeedState::Active);
}

TEST_F(NeedsReportTest, ARefusedSwitchIsReportedAndChangesNothing) {
    fixtures::FaultyFileOps files(*files_, [](fixtures::FileOp op, const std::string& path) {
        // Only renames touching Tanks are refused.
        return op == fixtures::FileOp::Rename && path.find("Tanks") != std::string::npos;
    });
    PatchIndex index(files, install_.gamePath());
    const MissionNeeds report = CheckMissionNeeds(index, {"tank_t80", "binunit"});
    const SwitchOnOutcome outcome = SwitchOnNeededAddons(files, install_.gamePath(), report);
    // The failure names the file by its sub-path with the system's reason.
    EXPECT_EQ(outcome.failed, Names{"\\res\\addons\\Tanks.PBX: Permission denied"});
    ASSERT_EQ(outcome.switchedOn.size(), 1u);
    // The other switch still goes through.
    EXPECT_EQ(outcome.switchedOn[0].name, "BinUnit.pbx");
    EXPECT_EQ(fixtures::FolderNames(install_.resistanceAddons()), Names{"Tanks.PBX"});
}

}  // namespace
}  // namespace harrowgate
