/*
 * Checks the reader of binarized class files, and the patch-name and mission-name lists built on
 * it, against files typed out byte by byte, against the fixtures' writer and against damaged
 * input. ReadRap returns the whole class tree, and ReadCfgPatchesNames and ReadMissionAddonNames
 * pick names out of the same bytes. The last test feeds a mission as text, as a loose binarized
 * file and inside an archive, and expects the same names each time. Every refusal must come back
 * with ok false and a reason.
 */
#include "rap_reader.h"

#include <gtest/gtest.h>

#include <ostream>

#include "config_patches.h"
#include "mission_builder.h"
#include "mission_needs.h"
#include "pbo_builder.h"
#include "rap_builder.h"

namespace harrowgate {
namespace {

using Names = std::vector<std::string>;
using fixtures::BuildRap;
using fixtures::RapArray;
using fixtures::RapClass;
using fixtures::RapNumber;
using fixtures::RapString;

// Builds raw bytes from a list of numbers.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (const int b : bytes) out.push_back(static_cast<char>(b));
    return out;
}

// Appends the zero that ends each name and string in the layout.
std::string Z(const char* text) {
    return std::string(text) + '\0';
}

// Every hand-written file starts with this header, followed by the root name and its body. A body
// is a base name as a plain zero-ended string (empty for none), an entry count, then entries
// tagged 0 for a class, 1 for a value, or 2 for an array. Each name or string is a number: the
// next unused number brings its text with it, and a smaller one refers back. A value's kind byte
// (0 string, 1 float, 2 int) comes before its name, and array elements are tagged 0 for a string
// or 3 for a nested array. A 32-bit count of constants ends the file.
const std::string kHeader = Bytes({0x00, 0x72, 0x61, 0x50, 0x04, 0x00, 0x00, 0x00});

// class CfgPatches { class MyAddon { units[]={}; requiredAddons[]={"BIS_Resistance"}; }; };
const std::string kHandConfig = kHeader + Bytes({0x00}) + Z("config.bin") + Bytes({0x00, 0x01}) +
                                Bytes({0x00, 0x01}) + Z("CfgPatches") + Bytes({0x00, 0x01}) +
                                Bytes({0x00, 0x02}) + Z("MyAddon") + Bytes({0x00, 0x02}) +
                                Bytes({0x02, 0x03}) + Z("units") + Bytes({0x00}) +
                                Bytes({0x02, 0x04}) + Z("requiredAddons") + Bytes({0x01}) +
                                Bytes({0x00, 0x05}) + Z("BIS_Resistance") + Bytes({0, 0, 0, 0});

// class Mission { addOns[]={"bis_resistance"}; addOnsAuto[]={}; };
const std::string kHandMission = kHeader + Bytes({0x00}) + Z("mission.sqm") + Bytes({0x00, 0x01}) +
                                 Bytes({0x00, 0x01}) + Z("Mission") + Bytes({0x00, 0x02}) +
                                 Bytes({0x02, 0x02}) + Z("addOns") + Bytes({0x01, 0x00, 0x03}) +
                                 Z("bis_resistance") + Bytes({0x02, 0x04}) + Z("addOnsAuto") +
                                 Bytes({0x00}) + Bytes({0, 0, 0, 0});

// class CfgPatches { class A { units[]={"A"}; requiredVersion=1.96; }; };
// class CfgVehicles { class All {}; class A: All { scope=2; displayName="A"; }; };
const std::string kHandInheritance =
    kHeader + Bytes({0x00}) + Z("config.bin") + Bytes({0x00, 0x02}) + Bytes({0x00, 0x01}) +
    Z("CfgPatches") + Bytes({0x00, 0x01, 0x00, 0x02}) + Z("A") + Bytes({0x00, 0x02, 0x02, 0x03}) +
    Z("units") + Bytes({0x01, 0x00, 0x02, 0x01, 0x01, 0x04}) + Z("requiredVersion") +
    Bytes({0x48, 0xE1, 0xFA, 0x3F, 0x00, 0x05}) + Z("CfgVehicles") +
    Bytes({0x00, 0x02, 0x00, 0x06}) + Z("All") + Bytes({0x00, 0x00, 0x00, 0x02}) + Z("All") +
    Bytes({0x02, 0x01, 0x02, 0x07}) + Z("scope") +
    Bytes({0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08}) + Z("displayName") +
    Bytes({0x02, 0x00, 0x00, 0x00, 0x00});

// Pinning the sizes makes a slip in the typed bytes fail here rather than in a confusing later
// check.
TEST(RapReader, ReadsFilesWrittenByHand) {
    ASSERT_EQ(kHandConfig.size(), 97u);
    ASSERT_EQ(kHandMission.size(), 80u);
    EXPECT_EQ(ReadCfgPatchesNames(kHandConfig).names, Names{"MyAddon"});
    EXPECT_EQ(ReadMissionAddonNames(kHandMission).names, Names{"bis_resistance"});
    EXPECT_TRUE(LooksLikeMissionText(kHandMission));
    EXPECT_FALSE(LooksLikeMissionText(kHandConfig));

    // The root keeps the file's own root name, and each class keeps its values as name and value
    // pairs in file order.
    const RapTree tree = ReadRap(kHandConfig);
    ASSERT_TRUE(tree.ok) << tree.error;
    EXPECT_EQ(tree.root.name, "config.bin");
    const ClassBody& addon = tree.root.classes.at(0).classes.at(0);
    ASSERT_EQ(addon.values.size(), 2u);
    EXPECT_EQ(addon.values[1].first, "requiredAddons");
    EXPECT_EQ(StringsOf(addon.values[1].second), Names{"BIS_Resistance"});
}

// Back-references for names and strings, a base written out in full, int, float and string.
TEST(RapReader, ResolvesBackReferencesAndKeepsEveryKindOfValue) {
    ASSERT_EQ(kHandInheritance.size(), 141u);
    const RapTree tree = ReadRap(kHandInheritance);
    ASSERT_TRUE(tree.ok) << tree.error;
    // The units element is string number 2, a back-reference, so its text must come from the class
    // name "A" read earlier.
    const ClassBody& patch = tree.root.classes.at(0).classes.at(0);
    EXPECT_EQ(patch.name, "A");
    EXPECT_EQ(StringsOf(patch.values.at(0).second), Names{"A"});
    EXPECT_EQ(patch.values.at(1).second.kind, ClassValue::Kind::Float);
    // The float is stored in four bytes, so it is compared at float precision.
    EXPECT_FLOAT_EQ(static_cast<float>(patch.values.at(1).second.number), 1.96f);
    const ClassBody& vehicle = tree.root.classes.at(1).classes.at(1);
    EXPECT_EQ(vehicle.name, "A");
    // The base is read from its plain zero-ended string, not from a string number.
    EXPECT_EQ(vehicle.base, "All");
    EXPECT_EQ(vehicle.values.at(0).second.kind, ClassValue::Kind::Int);
    EXPECT_EQ(vehicle.values.at(0).second.number, 2);
    EXPECT_EQ(vehicle.values.at(1).second.text, "A");
}

// What the fixture writes, the reader reads back: two-byte string numbers, nested arrays,
// names that differ only in letter case, code-page bytes, negative numbers.
TEST(RapReader, ReadsBackWhatTheFixtureWrites) {
    // More than 200 names push later string numbers past one byte.
    std::vector<ClassBody> patches;
    for (int i = 0; i < 200; ++i) patches.push_back(RapClass("p" + std::to_string(i), {}));
    patches.push_back(RapClass("Caf\xE9", {}));
    patches.push_back(RapClass("P0", {}));
    const ClassBody mission = RapClass(
        "Intro", {},
        {{"addOnsAuto", RapArray({RapString("a"), RapArray({RapString("b"), RapNumber(-2, false)}),
                                  RapNumber(1.5, true)})}});
    const std::string bytes =
        BuildRap(RapClass({}, {RapClass("CfgPatches", patches), mission}), "x");
    // Names keep their first spelling and file order, and a later name that differs only in letter
    // case is dropped.
    const ClassFileNames names = ReadCfgPatchesNames(bytes);
    ASSERT_TRUE(names.ok) << names.error;
    ASSERT_EQ(names.names.size(), 201u);  // P0 is p0 again, in another case
    EXPECT_EQ(names.names[199], "p199");
    EXPECT_EQ(names.names[200], "Caf\xE9");
    // Mission names are gathered from nested arrays as well, and numbers in them are skipped.
    EXPECT_EQ(ReadMissionAddonNames(bytes).names, (Names{"a", "b"}));
    const RapTree tree = ReadRap(bytes);
    // Checks that a negative int survives the round trip through the writer and the reader.
    EXPECT_EQ(tree.root.classes[1].values[0].second.elements[1].elements[1].number, -2);
}

// One case: `error` is a fragment that must appear in ReadRap's reason.
struct HostileRap {
    const char* label;
    std::string bytes;
    const char* error;
    friend std::ostream& operator<<(std::ostream& out, const HostileRap& c) {
        return out << c.label;
    }
};

class HostileRapTest : public ::testing::TestWithParam<HostileRap> {};

// The same bytes must also make the patch-name reader fail.
TEST_P(HostileRapTest, IsRefusedWithAReason) {
    const RapTree tree = ReadRap(GetParam().bytes);
    EXPECT_FALSE(tree.ok);
    EXPECT_NE(tree.error.find(GetParam().error), std::string::npos) << tree.error;
    EXPECT_FALSE(ReadCfgPatchesNames(GetParam().bytes).ok);
}

// Builds a root "r" with one entry. With `arrays`, that entry is an array named by back-reference
// 0, with `depth` levels of single nested-array elements ending in an empty array. Otherwise it
// builds `depth` classes, each named by back-reference 0, with an empty base and a count of one,
// and the innermost entry is missing. The depth limit must therefore be reported before the
// cut-off is.
std::string Nested(std::size_t depth, bool arrays) {
    std::string bytes = kHeader + Bytes({0x00}) + Z("r") + Bytes({0x00, 0x01});
    if (arrays) {
        bytes += Bytes({0x02, 0x00});
        for (std::size_t i = 0; i < depth; ++i) bytes += Bytes({0x01, 0x03});
        return bytes + Bytes({0x00});
    }
    for (std::size_t i = 0; i < depth; ++i) bytes += Bytes({0x00, 0x00, 0x00, 0x01});
    return bytes;
}

// The second case opens with string number 5 when none has been read. The six-byte count has five
// bytes with the high bit set. The later entry type is 3 and the element type is 7. Cutting to 95
// of the 97 bytes leaves half the constant count. The last case declares one constant named "k"
// and then gives it a single byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileRapTest,
    ::testing::Values(
        HostileRap{"the later games' layout", std::string("\0raP\0\0\0\0\x08\0\0\0", 12),
                   "layout other than this game's"},
        HostileRap{"a string number from nowhere", kHeader + Bytes({0x05}), "beyond those read"},
        HostileRap{
            "a count of six bytes",
            kHeader + Bytes({0x00}) + Z("r") + Bytes({0x00, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
            "longer than five bytes"},
        HostileRap{"more entries than bytes",
                   kHeader + Bytes({0x00}) + Z("r") + Bytes({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}),
                   "more entries than bytes"},
        HostileRap{"an entry type of later games",
                   kHeader + Bytes({0x00}) + Z("r") + Bytes({0x00, 0x01, 0x03, 0x01}) + Z("x"),
                   "entry of unknown type"},
        HostileRap{"an element of unknown type",
                   kHeader + Bytes({0x00}) + Z("r") + Bytes({0x00, 0x01, 0x02, 0x01}) + Z("a") +
                       Bytes({0x01, 0x07}),
                   "element of unknown type"},
        HostileRap{"a name without its end", kHeader + Bytes({0x00}) + "root", "without its end"},
        HostileRap{"classes nested deeper than any file", Nested(300, false), "nested too deeply"},
        HostileRap{"arrays nested deeper than any file", Nested(300, true), "nested too deeply"},
        HostileRap{"constants cut short", kHandConfig.substr(0, 95), "list of constants"},
        HostileRap{"a constant cut short",
                   kHandConfig.substr(0, 93) + Bytes({0x01, 0, 0, 0}) + Z("k") + Bytes({0x01}),
                   "inside a constant"}));

// The cuts run from just after the header to just before the final four-byte constant count, so
// each one falls inside the classes, and each reason must mention "damaged".
TEST(RapReader, EveryTruncationIsAnErrorNeverACrash) {
    for (std::size_t cut = kHeader.size(); cut < kHandInheritance.size() - 4; ++cut) {
        const RapTree tree = ReadRap(kHandInheritance.substr(0, cut));
        EXPECT_FALSE(tree.ok) << cut;
        EXPECT_NE(tree.error.find("damaged"), std::string::npos) << cut << ": " << tree.error;
    }
}

// A binarized mission.sqm, loose or in an archive stored or compressed, gives what its text does.
TEST(RapReader, ABinarizedMissionReadsAsItsText) {
    const Names needs{"BIS_Resistance", "JAM_Weapons", "6G30"};
    const std::string rap = fixtures::RapSqm(needs);
    // Both loose files are named .sqm, so the reader must tell text from binarized data by
    // content, and both must give the names in order.
    EXPECT_EQ(ReadMissionNeedsFrom(fixtures::Sqm(needs), "t.sqm").names, needs);
    EXPECT_EQ(ReadMissionNeedsFrom(rap, "b.sqm").names, needs);
    // The binarized mission is also read from inside an archive, both stored and compressed.
    for (const auto packing : {fixtures::Packing::Stored, fixtures::Packing::CompressedCprs}) {
        const MissionAddonNames read =
            ReadMissionNeedsFrom(fixtures::BuildPbo({{"mission.sqm", rap, packing}}), "m.pbo");
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.names, needs);
    }
}

}  // namespace
}  // namespace harrowgate
