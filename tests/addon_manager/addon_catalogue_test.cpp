#include "addon_catalogue.h"

#include <gtest/gtest.h>

#include <ostream>

#include "fake_install.h"
#include "platform.h"
#include "temp_folder.h"

namespace harrowgate {
namespace {

using fixtures::FolderNames;
using fixtures::WriteFile;
using Names = std::vector<std::string>;

TEST(IsOfficialAddon, ComparesTheUpperCasedNameWithTheTable) {
    EXPECT_TRUE(IsOfficialAddon("o.pbo"));
    EXPECT_TRUE(IsOfficialAddon("LaserGuided.Pbo"));
    EXPECT_TRUE(IsOfficialAddon("VOICERH.PBO"));
    EXPECT_FALSE(IsOfficialAddon("o.pbx"));
    EXPECT_FALSE(IsOfficialAddon("xo.pbo"));
    EXPECT_FALSE(IsOfficialAddon("o.pbo "));
    EXPECT_FALSE(IsOfficialAddon(""));
    EXPECT_EQ(officialAddons.size(), 27u);
    EXPECT_STREQ(officialAddons.front(), "6G30.PBO");
    EXPECT_STREQ(officialAddons.back(), "VOICERH.PBO");
}

struct SwitchCase {
    const char* label;
    Names before;
    std::int16_t direction;
    const char* name;
    bool result;
    Names after;
    friend std::ostream& operator<<(std::ostream& out, const SwitchCase& c) {
        return out << c.label;
    }
};

class SetAddonStateTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SetAddonStateTest, RenamesTheLastLetterOnlyWhenFree) {
    const auto& c = GetParam();
    fixtures::TempFolder temp;
    const fixtures::FakeInstall install(temp.path());
    for (const auto& name : c.before) WriteFile(install.addons() / name, name);
    const auto files = MakeSystemFileOps();
    AddonCatalogue catalogue(*files, install.gamePath());

    EXPECT_EQ(catalogue.SetAddonState(c.direction, c.name), c.result);
    EXPECT_EQ(FolderNames(install.addons()), c.after);
    for (const auto& name : c.after) {
        // Contents travel with the name: nothing was overwritten.
        const bool renamed = std::find(c.before.begin(), c.before.end(), name) == c.before.end();
        if (!renamed) {
            EXPECT_EQ(fixtures::ReadFile(install.addons() / name), name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetAddonStateTest,
    ::testing::Values(
        SwitchCase{"Off", {"abc.pbo"}, 0, "abc.pbo", true, {"abc.pbx"}},
        SwitchCase{"OnFromAnyNonZero", {"abc.pbx"}, -7, "abc.pbx", true, {"abc.pbo"}},
        SwitchCase{"OnlyLastLetterChanges", {"ABC.PBO"}, 0, "ABC.PBO", true, {"ABC.PBx"}},
        SwitchCase{"CaseOnlyRename",
                   {"ABC.PBO"},
                   1,
                   "ABC.PBO",
                   true,
                   {fixtures::CaseOnlyRenameChangesCase() ? "ABC.PBo" : "ABC.PBO"}},
        SwitchCase{"AlreadyActive", {"abc.pbo"}, 1, "abc.pbo", true, {"abc.pbo"}},
        SwitchCase{"TargetTaken",
                   {"Mine.pbo", "Mine.pbx"},
                   0,
                   "Mine.pbo",
                   false,
                   {"Mine.pbo", "Mine.pbx"}},
        SwitchCase{"TargetTakenInOtherCase",
                   {"Mine.pbo", "MINE.PBX"},
                   0,
                   "Mine.pbo",
                   false,
                   {"MINE.PBX", "Mine.pbo"}},
        SwitchCase{"SourceFoundIgnoringCase", {"MIXED.PBO"}, 0, "mixed.pbo", true, {"mixed.pbx"}},
        SwitchCase{"OneCharacter", {"a"}, 0, "a", true, {"x"}},
        SwitchCase{"Empty", {"a.pbo"}, 0, "", false, {"a.pbo"}},
        SwitchCase{"Missing", {}, 0, "none.pbo", false, {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AddonCatalogue, SwitchesInTheChosenFolderOnly) {
    fixtures::TempFolder temp;
    const fixtures::FakeInstall install(temp.path());
    WriteFile(install.addons() / "same.pbo");
    WriteFile(install.resistanceAddons() / "same.pbo");
    const auto files = MakeSystemFileOps();
    AddonCatalogue catalogue(*files, install.gamePath());
    EXPECT_EQ(catalogue.addonFolder(), "\\addons");
    catalogue.SetAddonFolder(kAddonFolders[0].subPath);
    EXPECT_TRUE(catalogue.SetAddonState(0, "same.pbo"));
    EXPECT_EQ(FolderNames(install.resistanceAddons()), (Names{"same.pbx"}));
    EXPECT_EQ(FolderNames(install.addons()), (Names{"same.pbo"}));
}

TEST(AddonCatalogue, MissingGameFolderSwitchesNothing) {
    fixtures::TempFolder temp;
    const fixtures::FakeInstall install(temp.path(), {.gameFolder = "C:\\Not\\There"});
    const auto files = MakeSystemFileOps();
    std::filesystem::remove_all(install.game());
    AddonCatalogue catalogue(*files, install.gamePath());
    EXPECT_FALSE(catalogue.SetAddonState(0, "a.pbo"));
}

}  // namespace
}  // namespace harrowgate
