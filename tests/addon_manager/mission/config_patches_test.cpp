/*
 * Tests the readers of class text. ReadCfgPatchesNames lists the classes directly under each
 * top-level CfgPatches block. ReadMissionAddonNames unites the addon lists of the mission classes.
 * LooksLikeMissionText tells whether text holds a mission class. Each reader returns ok, names and
 * an error. The cases check what text is skipped (comments, strings, directives, nested and
 * inherited classes), that class names match in any letter case, and that damaged or binarized
 * input is refused with a reason and no names.
 */
#include "config_patches.h"

#include <gtest/gtest.h>

#include <ostream>

namespace harrowgate {
namespace {

using Names = std::vector<std::string>;

// What addon makers write: comments, preprocessor lines (one continued over lines), strings that
// look like classes, inheritance, nested classes and a declaration.
constexpr const char* kConfig = R"(// class CfgPatches { class Commented {}; };
#include "macros.hpp"
#define PATCH_BLOCK class CfgPatches { \
    class FromMacro {}; \
}
/* class CfgPatches
{
    class BlockCommented {};
}; */
class CfgPatches
{
	class JAM_Magazines
	{
		units[] = {};
		weapons[] = {"class Fake {"};
		requiredVersion = 1.85;
		class Inner { value = 1; };
	};
	class Ext;
	class JAM_Weapons: JAM_Magazines { author = "He said ""class X {"""; };
};
class CfgVehicles
{
	class All {};
	class CfgPatches { class Nested {}; };
};
class CFGPATCHES { class second_block {}; };
)";

TEST(ConfigPatches, ReadsOnlyTheClassesDirectlyUnderTopLevelCfgPatches) {
    // Not counted: Commented and BlockCommented lie in comments, FromMacro only in a #define that
    // is never used, and "class Fake {" in a string. Inner is nested, Ext is a declaration, and
    // Nested sits under CfgVehicles. second_block counts because CFGPATCHES matches in any case.
    const ClassFileNames read = ReadCfgPatchesNames(kConfig);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.names, (Names{"JAM_Magazines", "JAM_Weapons", "second_block"}));
}

TEST(ConfigPatches, KeepsACompleteCfgPatchesWhateverFollows) {
    // The text after the block is unfinished, yet the names read before it are kept.
    const std::string config = "class CfgPatches { class A {}; };\nclass CfgVehicles { MACRO(x) {";
    EXPECT_EQ(ReadCfgPatchesNames(config).names, Names{"A"});
    EXPECT_EQ(ReadCfgPatchesNames("class CfgVehicles {};").names, Names{});
}

// Reading ends after the first CfgPatches unless its name comes again, in any case, anywhere after.
TEST(ConfigPatches, ALaterBlockIsFoundWhereverItsNameIsWritten) {
    const std::string first = "class CfgPatches { class a {}; };\n";
    // Each rest follows one complete block holding class a, so a second name shows up only when a
    // further CfgPatches block is found.
    const struct {
        std::string rest;
        Names names;
    } cases[] = {
        {"class cFgPaTcHeS{class b{};};", {"a", "b"}},  // ending the text
        {"class X { v = 1; };\nclass CFGPATCHES { class b {}; };\n", {"a", "b"}},
        {"class X { v = \"CfgPatche\"; };", {"a"}},
        // Long enough to be searched sixteen places at a time; "c...s" only looks like it.
        {"class Filler { v = \"" + std::string(37, '.') + "CLASSES chains\"; };\n" +
             "class CfgPatches { class b {}; };",
         {"a", "b"}},
        {"class Filler { v = \"" + std::string(70, 'x') + "cfgpatchEs\"; };", {"a"}},
        {"class Filler { v = \"" + std::string(70, 'x') + "cfgpatcheZ cccccccccsssss\"; };", {"a"}},
        {"class X {}; // CfgPatches", {"a"}},
        {"CfgPatche", {"a"}},
        {"", {"a"}},
    };
    for (const auto& test : cases) {
        const ClassFileNames read = ReadCfgPatchesNames(first + test.rest);
        EXPECT_EQ(read.names, test.names) << test.rest;
    }
}

TEST(ConfigPatches, AByteOrderMarkIsNoPartOfTheFirstWord) {
    // The three bytes before "class" are a byte order mark, which must not become part of the
    // first word.
    EXPECT_EQ(ReadCfgPatchesNames("\xEF\xBB\xBF"
                                  "class CfgPatches { class A {}; };")
                  .names,
              Names{"A"});
    EXPECT_TRUE(
        LooksLikeMissionText("\xEF\xBB\xBF"
                             "class Mission {};"));
}

// what labels the case, text is the input, and error is a fragment the message must contain.
struct BrokenCase {
    const char* what;
    std::string text;
    const char* error;
    friend std::ostream& operator<<(std::ostream& out, const BrokenCase& c) {
        return out << c.what;
    }
};

class BrokenConfigTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenConfigTest, IsAnErrorThatSaysWhy) {
    const ClassFileNames read = ReadCfgPatchesNames(GetParam().text);
    EXPECT_FALSE(read.ok);
    // A refusal returns no names, even ones read before the fault.
    EXPECT_TRUE(read.names.empty());
    EXPECT_NE(read.error.find(GetParam().error), std::string::npos) << read.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenConfigTest,
    ::testing::Values(
        BrokenCase{"truncated", "class CfgPatches { class A {", "ends inside class CfgPatches"},
        BrokenCase{"a stray brace", "}; class CfgPatches { class A {}; };", "closing brace"},
        BrokenCase{"deep nesting", std::string(100000, '{'), "nested too deeply"},
        BrokenCase{"binarized", std::string("\0raP\x04\0\0\0", 8), "binarized"},
        BrokenCase{"a class without a body", "class CfgPatches { class A = 1; };",
                   "class A has no body"}));

// Each of the four classes, in either spelling of letter case, with names listed twice, across
// both lists; classes the game does not read for addons, and nested lists, count for nothing.
constexpr const char* kMission = R"(version=11;
class Mission
{
	addOns[]=
	{
		"bmp",
		"JAM_Magazines"
	};
	addOnsAuto[]=
	{
		"JAM_Magazines",
		"kozl"
	};
	randomSeed=4931020;
	class Intel { briefingName="addOns[]={""fake""};"; };
	class Groups { items=1; class Item0 { addOns[]={"nested"}; }; };
};
class Intro
{
	addOns[]={"INTRO_ONLY","jam_magazines"};
	addOnsAuto[]={};
};
class OutroWin
{
	addOnsAuto[]={"outro_win"};
};
class outroloose
{
	addOns[]={"outro_loose"};
};
class Extra { addOns[]={"not_a_mission_class"}; };
)";

TEST(MissionAddons, AreTheUnionOfTheFourClassesIgnoringCase) {
    // Names are kept in first-seen order and deduplicated ignoring case, so Intro's
    // "jam_magazines" adds nothing. "fake" lies in a string, "nested" is in a nested class, and
    // Extra is not one of the mission classes.
    const ClassFileNames read = ReadMissionAddonNames(kMission);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.names,
              (Names{"bmp", "JAM_Magazines", "kozl", "INTRO_ONLY", "outro_win", "outro_loose"}));
    EXPECT_TRUE(LooksLikeMissionText(kMission));
}

TEST(MissionAddons, ADamagedMissionIsAnError) {
    const std::string text = kMission;
    // The cuts fall inside Mission's addOns list, inside Mission before randomSeed, and three
    // bytes from the end, which removes Extra's closing "};\n".
    for (const std::size_t cut : {text.find("\"bmp\""), text.find("randomSeed"), text.size() - 3}) {
        const ClassFileNames read = ReadMissionAddonNames(text.substr(0, cut));
        EXPECT_FALSE(read.ok) << cut;
        EXPECT_NE(read.error.find("ends inside"), std::string::npos) << read.error;
    }
    // Starts with the same four bytes as the binarized case of the suite above, but this text is
    // expected to be refused as another layout instead.
    const ClassFileNames later = ReadMissionAddonNames(std::string("\0raP", 4) + "whatever");
    EXPECT_NE(later.error.find("layout other than this game's"), std::string::npos) << later.error;
}

TEST(MissionAddons, OnlyTextWithAMissionClassLooksLikeAMission) {
    // A plain list of archive names, a class named Mission inside CfgPatches, and a commented-out
    // class are not missions. Intro or OutroWin at top level, even with a base class, are.
    EXPECT_FALSE(LooksLikeMissionText("a.pbo\r\nb.pbo\r\n\r\n"));
    EXPECT_FALSE(LooksLikeMissionText("class CfgPatches { class Mission {}; };"));
    EXPECT_FALSE(LooksLikeMissionText("// class Mission {"));
    EXPECT_TRUE(LooksLikeMissionText("class Intro {};"));
    EXPECT_TRUE(LooksLikeMissionText("class OutroWin: Base {};"));
}

}  // namespace
}  // namespace harrowgate
