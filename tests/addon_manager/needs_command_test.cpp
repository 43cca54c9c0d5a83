// quellar --needs, without the program: the lines, the messages and the exit code.
#include "needs_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>

#include "fake_install.h"
#include "mission_builder.h"
#include "pbo_builder.h"
#include "rap_builder.h"
#include "temp_folder.h"

namespace harrowgate::quellar {
namespace {

namespace fs = std::filesystem;
using fixtures::BuildPbo;
using fixtures::WriteFile;
using Names = std::vector<std::string>;

// Builds an installation with one archive in the addons folder, one in the resistance addons
// folder and a plain config under bin. Between them the cases can see each status the command
// prints.
class NeedsCommandTest : public ::testing::Test {
  protected:
    // The options go to FakeInstall; the default registers the game, and
    // UnregisteredNeedsCommandTest turns that off. temp_ is declared before install_, so it is
    // constructed first and its path exists here.
    explicit NeedsCommandTest(fixtures::FakeInstallOptions options = {})
        : install_(temp_.path(), options) {
        // An archive in the addons folder whose config patches jam_weapons; the cases expect it as
        // "active".
        WriteFile(install_.addons() / "JAM.pbo",
                  BuildPbo({{"config.cpp", fixtures::Patches({"jam_weapons"})}}));
        // A .pbx archive in the resistance addons folder; the cases expect it as "inactive".
        WriteFile(install_.resistanceAddons() / "tanks.pbx",
                  BuildPbo({{"config.cpp", fixtures::Patches({"tank_t80"})}}));
        // A loose config under bin that declares bis_resistance; it is reported with "-" as its
        // path and "game" as its status.
        WriteFile(install_.game() / "bin" / "config.cpp", fixtures::Patches({"bis_resistance"}));
    }

    // Calls the command with the fake game path given directly, captures both streams and returns
    // the exit code.
    int Run(const std::string& mission) {
        return PrintMissionNeeds(*files_, install_.gamePath(), mission, out_, err_);
    }
    // Wraps a mission.sqm naming the given needs in an archive under downloads and returns that
    // archive's path.
    std::string Mission(const std::string& name, const Names& needs) {
        const fs::path path = temp_.path() / "downloads" / name;
        WriteFile(path, BuildPbo({{"mission.sqm", fixtures::Sqm(needs)}}));
        return path.string();
    }

    fixtures::TempFolder temp_;
    fixtures::FakeInstall install_;
    std::unique_ptr<FileOps> files_ = MakeSystemFileOps();
    std::ostringstream out_;
    std::ostringstream err_;
};

// One case: the mission's needs, the exact standard output expected and the exit code. The label
// names the generated test and is what operator<< prints on failure.
struct NeedsCase {
    const char* label;
    Names needs;
    std::string lines;
    int code;
    friend std::ostream& operator<<(std::ostream& out, const NeedsCase& c) {
        return out << c.label;
    }
};

class NeedsCommandCaseTest : public NeedsCommandTest,
                             public ::testing::WithParamInterface<NeedsCase> {};

// Expects one tab-separated line per need, in the mission's order, and nothing on the error
// stream.
TEST_P(NeedsCommandCaseTest, PrintsALinePerNeedAndEndsByWhatIsMissing) {
    const NeedsCase& c = GetParam();
    EXPECT_EQ(Run(Mission("raid.pbo", c.needs)), c.code);
    EXPECT_EQ(out_.str(), c.lines);
    EXPECT_EQ(err_.str(), "");
}

// Names are echoed as the mission wrote them while matching ignores case: JAM_Weapons finds the
// archive patching jam_weapons. In OneMissing a single missing need makes the code 1 even though
// another need is found; NoNeeds prints nothing and exits 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NeedsCommandCaseTest,
    ::testing::Values(NeedsCase{"AllThere",
                                {"JAM_Weapons", "tank_t80", "BIS_Resistance"},
                                "JAM_Weapons\t\\addons\\JAM.pbo\tactive\n"
                                "tank_t80\t\\res\\addons\\tanks.pbx\tinactive\n"
                                "BIS_Resistance\t-\tgame\n",
                                0},
                      NeedsCase{"OneMissing",
                                {"gone", "jam_weapons"},
                                "gone\t-\tmissing\njam_weapons\t\\addons\\JAM.pbo\tactive\n",
                                1},
                      NeedsCase{"NoNeeds", {}, "", 0}),
    [](const auto& info) { return std::string(info.param.label); });

// Two unreadable missions, a path that does not exist and a text file that is no archive; each
// must exit 2 with a "quellar: " message naming the file.
TEST_F(NeedsCommandTest, AMissionThatCannotBeReadIsNamedAndEndsWithTwo) {
    WriteFile(temp_.path() / "list.txt", "JAM.pbo\r\n\r\n");
    for (const std::string name : {"gone.pbo", "list.txt"}) {
        SCOPED_TRACE(name);
        // err_ is cleared on each pass so the checks see only this name's message. out_ is not
        // cleared, so the final check covers both runs.
        err_.str("");
        EXPECT_EQ(Run((temp_.path() / name).string()), 2);
        EXPECT_TRUE(err_.str().starts_with("quellar: ")) << err_.str();
        EXPECT_NE(err_.str().find(name), std::string::npos) << err_.str();
    }
    EXPECT_EQ(out_.str(), "");
}

// A file in addons that is no archive is reported on the error stream without changing the exit
// code: the only need is found, so the code is 0.
TEST_F(NeedsCommandTest, ADamagedAddonIsToldOnTheErrorStream) {
    WriteFile(install_.addons() / "broken.pbo", "no archive");
    EXPECT_EQ(Run(Mission("raid.pbo", {"jam_weapons"})), 0);
    EXPECT_EQ(out_.str(), "jam_weapons\t\\addons\\JAM.pbo\tactive\n");
    EXPECT_TRUE(err_.str().starts_with("quellar: ")) << err_.str();
    EXPECT_NE(err_.str().find("broken.pbo"), std::string::npos) << err_.str();
}

TEST_F(NeedsCommandTest, ARelativeNameIsFoundFromTheCurrentFolder) {
    Mission("raid.pbo", {"tank_t80"});
    const fs::path before = fs::current_path();
    // The working directory is changed for the whole process and put back before the checks, so
    // other tests do not start in downloads.
    fs::current_path(temp_.path() / "downloads");
    const int code = Run("raid.pbo");
    fs::current_path(before);
    EXPECT_EQ(code, 0) << err_.str();
    EXPECT_EQ(out_.str(), "tank_t80\t\\res\\addons\\tanks.pbx\tinactive\n");
}

// As published: a binarized config, a binarized mission, the game's own names that no file
// declares, and an official archive that declares one.
TEST_F(NeedsCommandTest, ReadsBinarizedFilesAndAnswersTheGamesOwnNames) {
    // A binarized config.bin packed with CPRS compression inside a .pbx; the mission's ww2_units
    // is found there as inactive.
    WriteFile(install_.addons() / "ww2.pbx",
              BuildPbo({{"config.bin", fixtures::RapPatches({"ww2_units"}),
                         fixtures::Packing::CompressedCprs}}));
    // The mission asks for "noe" and this archive declares "Noe", so the row gives the archive's
    // path with status "game".
    WriteFile(install_.addons() / "O.pbo",
              BuildPbo({{"config.bin", fixtures::RapPatches({"Noe"})}}));
    const fs::path mission = temp_.path() / "downloads" / "mission.sqm";
    // The mission is a bare binarized mission.sqm, not an archive. No file declares
    // BIS_WeaponPack, so it is answered from the game's list with a note, and M41a is missing,
    // which makes the code 1.
    WriteFile(mission, fixtures::RapSqm({"ww2_units", "BIS_WeaponPack", "noe", "M41a"}));
    EXPECT_EQ(Run(mission.string()), 1);
    EXPECT_EQ(out_.str(),
              "ww2_units\t\\addons\\ww2.pbx\tinactive\n"
              "BIS_WeaponPack\t-\tgame\t(by the game's list)\n"
              "noe\t\\addons\\O.pbo\tgame\n"
              "M41a\t-\tmissing\n");
    EXPECT_EQ(err_.str(), "");
}

// The same installation with the game left unregistered.
class UnregisteredNeedsCommandTest : public NeedsCommandTest {
  protected:
    UnregisteredNeedsCommandTest() : NeedsCommandTest({.registerGame = false}) {}
};

// RunNeedsCommand takes no game path, so the game has to be looked up. Unregistered, it exits 2
// before printing anything and starts its message with the registration error.
TEST_F(UnregisteredNeedsCommandTest, AGameTheRegistryDoesNotNameEndsWithTwo) {
    EXPECT_EQ(RunNeedsCommand(Mission("raid.pbo", {"a"}), out_, err_), 2);
    EXPECT_EQ(out_.str(), "");
    EXPECT_TRUE(err_.str().starts_with("quellar: OFP not registered correctly\n")) << err_.str();
}

}  // namespace
}  // namespace harrowgate::quellar
