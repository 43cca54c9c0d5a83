/*
 * Tests the preprocessor that class files pass through before their names are read. The
 * parameterised suites call PreprocessClassText directly: one compares macro expansion with
 * expected text, the other checks that hostile input is refused under set limits with a reason.
 * MapIncludes stands in for include files held in memory. The fixture tests build a fake
 * installation of archives with BuildPbo and a mission that includes from them. They then follow
 * the names through ReadMissionNeeds, PatchIndex and CheckMissionNeeds to the tab-separated lines
 * NeedLine prints. The last tests check that addon configs are preprocessed too, and reread when
 * an archive they include from changes.
 */
#include "class_preprocessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>

#include "config_patches.h"
#include "fake_install.h"
#include "mission_builder.h"
#include "mission_needs.h"
#include "pbo_builder.h"
#include "rap_builder.h"
#include "temp_folder.h"

namespace harrowgate {
namespace {

namespace fs = std::filesystem;

using fixtures::BuildPbo;
using fixtures::WriteFile;
using Names = std::vector<std::string>;

// Files by the name they are included by, each found wherever it is asked for.
class MapIncludes final : public IncludeSource {
  public:
    // Takes the map by value and moves it in, so a case's map can be copied straight in from
    // GetParam.
    explicit MapIncludes(std::map<std::string, std::string> files) : files_(std::move(files)) {}
    // The including file's name is ignored, so a path resolves to the same text from any file. An
    // unknown path returns a default IncludedFile, which the test at the foot of this file expects
    // to be counted among the missing includes.
    IncludedFile Open(const std::string&, const std::string& path) override {
        const auto found = files_.find(path);
        if (found == files_.end()) return {};
        // Found, the file's text, and the path as asked for, used as the included file's own name.
        return {true, found->second, path};
    }

  private:
    std::map<std::string, std::string> files_;
};

// Collapses runs of blanks and line ends, so that cases compare what the readers see.
std::string Words(const std::string& text) {
    // Example: "x[]={\r\n  a};\n" becomes "x[]={ a};". The \r after '{' becomes one space, and the
    // \n and the two spaces after it are dropped.
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        // A blank at the start, or one right after a space, is dropped, so each run of blanks
        // inside the text becomes exactly one space.
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out.push_back(blank ? ' ' : c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// One expansion case: text is the input, and expected is the output as Words gives it.
struct MacroCase {
    const char* label;
    std::string text;
    std::string expected;
    // Lets gtest name a failing case by its label rather than dumping the strings.
    friend std::ostream& operator<<(std::ostream& out, const MacroCase& c) {
        return out << c.label;
    }
};

class MacroTest : public ::testing::TestWithParam<MacroCase> {};

TEST_P(MacroTest, ExpandsAsTheGameDoes) {
    // No include source is given, because none of these cases has an #include.
    const Preprocessed pre = PreprocessClassText(GetParam().text, "mission.sqm", nullptr);
    ASSERT_TRUE(pre.ok) << pre.error;
    // Comparing through Words makes the blank lines left by directives and comments irrelevant.
    EXPECT_EQ(Words(pre.text), GetParam().expected);
}

// Worked example for the pasting case: CAT(B,2) pastes before B is expanded, giving B2 rather than
// no2. CAT(, B) gives plain B, which is then expanded to no. The ## inside a string stays as
// written.
INSTANTIATE_TEST_SUITE_P(
    Cases, MacroTest,
    ::testing::Values(
        MacroCase{"an object-like macro, CR LF", "#define LIST \"a\",\"b\"\r\nx[]={LIST};\r\n",
                  "x[]={\"a\",\"b\"};"},
        MacroCase{"arguments, nested calls and parentheses inside an argument",
                  "#define PAIR(a,b) a,b\n#define ONE(x) PAIR(x,(x))\nONE(\"p\")", "\"p\",(\"p\")"},
        MacroCase{"# quotes an argument, doubling its quotes", "#define Q(x) #x\nQ(a \"b\")",
                  "\"a \"\"b\"\"\""},
        MacroCase{"## pastes without expanding",
                  "#define B no\n#define CAT(a,b) a##b\n#define PRE(x) \"JAM_ ## x\"\nCAT(B,2) "
                  "CAT(, B) PRE(y)",
                  "B2 no \"JAM_ ## x\""},
        MacroCase{"a definition continued over lines", "#define L \\\r\n  \"a\", \\\n  \"b\"\nL",
                  "\"a\", \"b\""},
        MacroCase{"#undef, and a name without its call left alone",
                  "#define A 1\n#undef A\n#define F(x) x\nA F G", "A F G"},
        MacroCase{"#ifdef, #ifndef, #else, #endif, nested",
                  "#define D\n#ifdef D\nyes\n#ifndef D\nno1\n#else\nyes2\n#endif\n#else\nno2\n"
                  "#endif\n#ifndef D\nno3\n#endif",
                  "yes yes2"},
        MacroCase{"#if 0 and #if of a macro",
                  "#define ON 1\n#if 0\nno\n#endif\n#if ON\nyes\n#endif", "yes"},
        MacroCase{"comments go, strings stay whole",
                  "a /* #define X\n */ b // c\n\"// d /* e\" X\n#define X y\nX \"X\"",
                  "a b \"// d /* e\" X y \"X\""},
        MacroCase{"a macro naming itself expands once", "#define S S+1\n#define T(x) T(x)\nS T(2)",
                  "S+1 T(2)"},
        MacroCase{"directives a class file has no use for are dropped",
                  "#pragma once\n#error x\nkept", "kept"}));

// The map holds every file by its include name. "main" is both the text preprocessed and a file
// that can be included by that name, which is how the self-include case works. error is a fragment
// the message must contain.
struct HostileCase {
    const char* label;
    std::map<std::string, std::string> files;  // "main" is the text itself
    const char* error;
    friend std::ostream& operator<<(std::ostream& out, const HostileCase& c) {
        return out << c.label;
    }
};

class HostilePreprocessTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostilePreprocessTest, StopsWithAReason) {
    MapIncludes includes(GetParam().files);
    PreprocessLimits limits;
    // Limits kept small so the cases stop fast. The large-file case includes "big" (3 MiB of line
    // ends plus one define) twice: one copy fits within the 4 MiB input limit, and the second goes
    // past it.
    limits.outputBytes = 1u << 20;
    limits.inputBytes = 4u << 20;
    const Preprocessed pre =
        PreprocessClassText(GetParam().files.at("main"), "main", &includes, limits);
    // A refusal must also leave no partial text behind.
    EXPECT_FALSE(pre.ok);
    EXPECT_TRUE(pre.text.empty());
    EXPECT_NE(pre.error.find(GetParam().error), std::string::npos) << pre.error;
}

// Builds a chain of defines in which each macro is two copies of the one below. Its length is
// 17·2^i − 1: 16 for M0, 33 for M1, and past the 1 MiB output limit at M16. M40 would be
// terabytes.
std::string Doubling(int levels) {
    std::string text = "#define M0 xxxxxxxxxxxxxxxx\n";
    for (int i = 1; i <= levels; ++i) {
        // Defines Mi as "M(i-1) M(i-1)".
        text += "#define M" + std::to_string(i) + " M" + std::to_string(i - 1) + " M" +
                std::to_string(i - 1) + "\n";
    }
    // One use of the top macro starts the whole expansion.
    return text + "M" + std::to_string(levels) + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostilePreprocessTest,
    ::testing::Values(
        HostileCase{"a file that includes itself",
                    {{"main", "#include \"main\"\n"}},
                    "main includes itself"},
        HostileCase{"two files that include each other",
                    {{"main", "#include \"a\""}, {"a", "#include \"b\""}, {"b", "#include \"a\""}},
                    "nested deeper than 16"},
        HostileCase{"a file included ever more often",
                    {{"main", "#include \"a\"\n#include \"a\"\n#include \"a\"\n"},
                     {"a", "#include \"b\"\n#include \"b\"\n#include \"b\"\n"},
                     {"b", "#include \"c\"\n#include \"c\"\n#include \"c\"\n"},
                     {"c", "#include \"d\"\n#include \"d\"\n#include \"d\"\n"},
                     {"d", "#include \"e\"\n#include \"e\"\n#include \"e\"\n"},
                     {"e", "#include \"f\"\n#include \"f\"\n#include \"f\"\n"},
                     {"f", "#include \"g\"\n#include \"g\"\n#include \"g\"\n"},
                     {"g", "x\n"}},
                    "more includes than"},
        HostileCase{"macros that double at each level", {{"main", Doubling(40)}}, "expand"},
        HostileCase{"a large file included again and again",
                    {{"main", std::string(100, '\n') + "#include \"big\"\n#include \"big\"\n"},
                     {"big", "#define A\n" + std::string(3u << 20, '\n')}},
                    "more text than"},
        HostileCase{"macros nested deeper than any file",
                    {{"main",
                      [] {
                          // N99 expands to N98, and so on down to end. The output is a single
                          // word, so only the depth of expansion is large.
                          std::string text = "#define N0 end\n";
                          for (int i = 1; i < 100; ++i) {
                              text += "#define N" + std::to_string(i) + " N" +
                                      std::to_string(i - 1) + "\n";
                          }
                          return text + "N99\n";
                      }()}},
                    "nested too deeply"},
        HostileCase{"conditions nested deeper than any file",
                    {{"main",
                      [] {
                          std::string text;
                          // Three hundred openings and no #endif. X is never defined, so every
                          // condition is taken.
                          for (int i = 0; i < 300; ++i) text += "#ifndef X\n";
                          return text;
                      }()}},
                    "conditions nested too deeply"}));

// Guarded files may be included twice; a missing one is noted and the rest read.
TEST(ClassPreprocessor, IncludesGuardedFilesAndNotesMissingOnes) {
    // defs.h is guarded by DEFS, so it can be included twice here, once with quotes and once with
    // angle brackets, without defining LIST twice.
    MapIncludes includes(std::map<std::string, std::string>{
        {"defs.h", "#ifndef DEFS\n#define DEFS\n#define LIST \"a\"\n#endif\n"}});
    const Preprocessed pre = PreprocessClassText(
        "#include \"defs.h\"\n#include <defs.h>\n#include \"gone.h\"\n#include \"gone.h\"\n"
        "class Mission { addOns[]={LIST}; };",
        "mission.sqm", &includes);
    ASSERT_TRUE(pre.ok) << pre.error;
    // gone.h is included twice but is expected to be listed once.
    EXPECT_EQ(pre.missingIncludes, Names{"gone.h"});
    // The preprocessed text is read as a mission; LIST has become "a".
    EXPECT_EQ(ReadMissionAddonNames(pre.text).names, Names{"a"});
}

// A published mission's way of listing its addons: a file of the mission, and a header in an
// addon's archive that defines the lists, some under conditions.
class IncludedMissionTest : public ::testing::Test {
  protected:
    // The header uses CR LF and a continued line. Its TANKS macro depends on WANT_TANKS, which
    // only the mission's defines.hpp defines, so the order of the mission's includes decides
    // whether tank_t80 is listed.
    IncludedMissionTest() {
        const std::string header =
            "#define JAM_ADDONS \"JAM_Magazines\", \\\r\n\t\"JAM_Weapons\"\r\n"
            "#ifdef WANT_TANKS\r\n#define TANKS , \"tank_t80\"\r\n#else\r\n#define TANKS\r\n"
            "#endif\r\n#define ALL(extra) JAM_ADDONS TANKS, extra\r\n";
        // JAM.pbx carries a binarized config and the header under prefix "jam". Its names are
        // reported as inactive below, while the .pbo archives are active.
        WriteFile(install_.addons() / "JAM.pbx",
                  BuildPbo({{"config.bin", fixtures::RapPatches({"JAM_Weapons", "JAM_Magazines"})},
                            {"s\\mission.h", header}},
                           {{"prefix", "jam"}}));
        WriteFile(install_.resistanceAddons() / "tanks.pbo",
                  BuildPbo({{"config.cpp", fixtures::Patches({"tank_t80"})}}));
        // The prefix ww2_mod\core lets a mission reach common\addons.h by an absolute path under
        // that prefix.
        WriteFile(install_.resistanceAddons() / "ww2.pbo",
                  BuildPbo({{"config.cpp", fixtures::Patches({"ww2_units"})},
                            {"common\\addons.h", "#define WW2 \"ww2_units\""}},
                           {{"prefix", "ww2_mod\\core"}}));
    }

    // Rewrites the same archive on each call: mission.sqm compressed, with defines.hpp beside it.
    // Returns the archive's path.
    std::string Mission(const std::string& sqm) {
        const auto path = install_.multiplayerMissions() / "coop.Noe.pbo";
        WriteFile(path, BuildPbo({{"mission.sqm", sqm, fixtures::Packing::CompressedCprs},
                                  {"defines.hpp", "#define WANT_TANKS\r\n"}}));
        return path.string();
    }

    // Declared before install_, so that the folder exists when install_ is built from its path,
    // members being built in order of declaration.
    fixtures::TempFolder temp_;
    fixtures::FakeInstall install_{temp_.path()};
    std::unique_ptr<FileOps> files_ = MakeSystemFileOps();
};

TEST_F(IncludedMissionTest, ListsWhatIncludesAndMacrosBuildAndTheArchivesTheyCameFrom) {
    // defines.hpp is included first, so WANT_TANKS is set when mission.h defines TANKS.
    // ALL("BIS_Resistance") thus becomes the two JAM names, "tank_t80", "BIS_Resistance".
    // "CAT(BMP,2)" stays unexpanded inside its string, and CAT(Biz, on) pastes to Bizon.
    const std::string mission = Mission(
        "#include \"defines.hpp\"\r\n#include \"JAM\\s\\mission.h\"\r\n"
        "#include \"\\ww2_mod\\core\\common\\addons.h\"\r\n#define CAT(a,b) a##b\r\n"
        "class Mission { addOns[]={ALL(\"BIS_Resistance\"), WW2, \"CAT(BMP,2)\", "
        "CAT(Biz, on)}; };\r\n");
    // The game path is given so that includes naming an addon's archive can be found. read.banks
    // comes back alongside the names and is passed on to CheckMissionNeeds.
    const MissionAddonNames read = ReadMissionNeeds(*files_, mission, install_.gamePath());
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.names, (Names{"JAM_Magazines", "JAM_Weapons", "tank_t80", "BIS_Resistance",
                                 "ww2_units", "CAT(BMP,2)", "Bizon"}));
    PatchIndex index(*files_, install_.gamePath());
    const MissionNeeds report = CheckMissionNeeds(index, read.names, read.banks);
    Names lines;
    for (const auto& need : report.needs) lines.push_back(NeedLine(need));
    // Only the names provided by JAM.pbx and ww2.pbo, the two archives the mission includes a file
    // from, carry "(included)". tank_t80 came through a macro but its archive was never included
    // from.
    EXPECT_EQ(lines, (Names{"JAM_Magazines\t\\addons\\JAM.pbx\tinactive\t(included)",
                            "JAM_Weapons\t\\addons\\JAM.pbx\tinactive\t(included)",
                            "tank_t80\t\\res\\addons\\tanks.pbo\tactive",
                            "BIS_Resistance\t-\tgame\t(by the game's list)",
                            "ww2_units\t\\res\\addons\\ww2.pbo\tactive\t(included)",
                            "CAT(BMP,2)\t-\tmissing", "Bizon\t-\tgame\t(by the game's list)"}));
}

TEST_F(IncludedMissionTest, AMissingArchiveIsANeedOfItsOwn) {
    // Neither include can be found, in the mission's archive or in any addon.
    const MissionAddonNames read =
        ReadMissionNeeds(*files_,
                         Mission("#include \"ECP\\settings.h\"\r\n#include \"briefing.hpp\"\r\n"
                                 "class Mission { addOns[]={\"a\"}; };"),
                         install_.gamePath());
    ASSERT_TRUE(read.ok) << read.error;
    PatchIndex index(*files_, install_.gamePath());
    const MissionNeeds report = CheckMissionNeeds(index, read.names, read.banks);
    ASSERT_EQ(report.needs.size(), 3u);
    // An include that names a folder is reported as a missing need by its first part, ECP. A bare
    // file name, briefing.hpp, is reported whole.
    EXPECT_EQ(NeedLine(report.needs[1]), "ECP\t-\tmissing\t(included)");
    EXPECT_EQ(NeedLine(report.needs[2]), "briefing.hpp\t-\tmissing\t(included)");
    // The mission's own name comes first, then the missing includes in the order they were
    // written.
    EXPECT_EQ(MissingNames(report), (Names{"a", "ECP", "briefing.hpp"}));
}

// A mission folder: its includes lie beside mission.sqm, its classes may come from them.
TEST_F(IncludedMissionTest, AFoldersIncludesAreFoundBesideTheMission) {
    const auto folder = install_.missions() / "Raid.Noe";
    WriteFile(folder / "mission.sqm", "#include \"parts\\body.hpp\"\r\n");
    WriteFile(folder / "parts" / "body.hpp",
              "#include \"list.hpp\"\r\nclass Mission { addOns[]={LIST}; };\r\n");
    WriteFile(folder / "parts" / "list.hpp", "#define LIST \"tank_t80\"\r\n");
    // The folder is written as Raid.Noe on disk but asked for as raid.noe, and must still be
    // found.
    const std::string path = install_.gamePath() + "\\Missions\\raid.noe";
    // mission.sqm counts as a mission although its own text is only an include.
    EXPECT_TRUE(IsMission(*files_, path + "\\mission.sqm"));
    const MissionAddonNames read = ReadMissionNeeds(*files_, path, install_.gamePath());
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.names, Names{"tank_t80"});
    // A folder's includes are plain files, so no archive is recorded.
    EXPECT_TRUE(read.banks.empty());
}

// ".." and "." steps in an include, beside the including file (in its archive or folder) and
// in a bank path; one that leads out of every archive is a missing need.
TEST_F(IncludedMissionTest, StepsUpAndAroundAreTakenAsTheGameTakesThem) {
    // The config lies in cfg\sub, so "..\.\patches.hpp" leads up to cfg\patches.hpp inside the
    // same archive.
    WriteFile(install_.addons() / "split.pbo",
              BuildPbo({{"cfg\\sub\\config.cpp",
                         "class CfgPatches {\r\n#include \"..\\.\\patches.hpp\"\r\n};\r\n"},
                        {"cfg\\patches.hpp", "class split_a {};"}}));
    const auto folder = install_.missions() / "Raid.Noe";
    // "..\shared\list.hpp" leaves the mission's folder for Missions\shared, and
    // "\JAM\s\..\s\mission.h" steps out of and back into s in the JAM archive.
    WriteFile(folder / "mission.sqm",
              "#include \"..\\shared\\list.hpp\"\r\n#include \"\\JAM\\s\\..\\s\\mission.h\"\r\n"
              "class Mission { addOns[]={LIST, JAM_ADDONS}; };\r\n");
    WriteFile(install_.missions() / "shared" / "list.hpp", "#define LIST \"split_a\"\r\n");
    const MissionAddonNames read = ReadMissionNeeds(
        *files_, install_.gamePath() + "\\Missions\\Raid.Noe", install_.gamePath());
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.names, (Names{"split_a", "JAM_Magazines", "JAM_Weapons"}));
    PatchIndex index(*files_, install_.gamePath());
    EXPECT_EQ(NeedLine(CheckMissionNeeds(index, read.names, read.banks).needs.at(0)),
              "split_a\t\\addons\\split.pbo\tactive");

    // This mission is an archive, and "..\..\outside.h" climbs out of it, so the include cannot be
    // met.
    const MissionAddonNames out = ReadMissionNeeds(
        *files_, Mission("#include \"..\\..\\outside.h\"\r\nclass Mission { addOns[]={\"a\"}; };"),
        install_.gamePath());
    ASSERT_TRUE(out.ok) << out.error;
    const MissionNeeds report = CheckMissionNeeds(index, out.names, out.banks);
    // The unresolved include is listed as written, with its "..\..".
    EXPECT_EQ(MissingNames(report), (Names{"a", "..\\..\\outside.h"}));
}

// A config that includes from another addon's archive is read again when that archive changes,
// though its own archive stayed as it was.
TEST_F(IncludedMissionTest, AConfigIsReadAgainWhenTheArchiveItIncludesFromChanges) {
    const auto lib = install_.addons() / "lib.pbo";
    // Rewrites lib.pbo so that USER_PATCH, and with it the class user.pbo declares, takes another
    // name.
    const auto library = [&](const std::string& name) {
        WriteFile(lib, BuildPbo({{"names.h", "#define USER_PATCH " + name + "\r\n"}}));
    };
    library("user_a");
    WriteFile(install_.addons() / "user.pbo",
              BuildPbo({{"config.cpp",
                         "#include \"\\lib\\names.h\"\r\n"
                         "class CfgPatches { class USER_PATCH {}; };\r\n"}}));
    // The first check reads user.pbo's config with USER_PATCH as user_a.
    PatchIndex index(*files_, install_.gamePath());
    EXPECT_EQ(NeedLine(CheckMissionNeeds(index, {"user_a"}).needs.at(0)),
              "user_a\t\\addons\\user.pbo\tactive");
    const std::size_t read = index.filesRead();

    const auto then = fs::last_write_time(lib);
    library("user_bb");
    // The time is moved forward so the change is seen even if both writes fell in the same clock
    // tick.
    fs::last_write_time(lib, then + std::chrono::seconds(10));
    const MissionNeeds report = CheckMissionNeeds(index, {"user_a", "user_bb"});
    // user.pbo itself was not rewritten, yet its old name is gone.
    EXPECT_EQ(NeedLine(report.needs.at(0)), "user_a\t-\tmissing");
    EXPECT_EQ(NeedLine(report.needs.at(1)), "user_bb\t\\addons\\user.pbo\tactive");
    EXPECT_EQ(index.filesRead(), read + 2);  // the library and the config that includes from it
}

// Addon configs are preprocessed too, their includes found beside them in their archive.
TEST_F(IncludedMissionTest, AnAddonConfigsIncludesAreRead) {
    // The patch classes come from a macro defined in config.cpp but used in the included file, so
    // the define must still hold while patches.hpp is read.
    WriteFile(install_.addons() / "split.pbo",
              BuildPbo({{"cfg\\config.cpp",
                         "#define P(n) class n {};\r\nclass CfgPatches {\r\n"
                         "#include \"patches.hpp\"\r\n};\r\n"},
                        {"cfg\\patches.hpp", "P(split_a) P(split_b)"}}));
    PatchIndex index(*files_, install_.gamePath());
    const MissionNeeds report = CheckMissionNeeds(index, {"split_b"});
    EXPECT_EQ(NeedLine(report.needs.at(0)), "split_b\t\\addons\\split.pbo\tactive");
    // No problem is reported, so the include was found and the config read cleanly.
    EXPECT_TRUE(report.problems.empty());
}

}  // namespace
}  // namespace harrowgate
