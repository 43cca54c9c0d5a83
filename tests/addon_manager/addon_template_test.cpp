/*
 * Exercises the addon template functions: splitting one template line into addon names, parsing a
 * template text, writing one, picking a mode and a save name from the extension, and vetting names
 * as plain file names. The pure functions run on literal strings, often as parameterised cases.
 * The activation tests build real files in a FakeInstall under a temporary folder and drive an
 * AddonCatalogue over system file operations, then compare the folder listing afterwards. A
 * missing report is a string with each name preceded by "\r\n". The last test injects random
 * rename refusals and checks that no addon is lost and that the report agrees with the disk.
 */
#include "addon_template.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <set>

#include "fake_install.h"
#include "faulty_file_ops.h"
#include "name_matching.h"
#include "platform.h"
#include "temp_folder.h"

namespace harrowgate {
namespace {

using fixtures::FolderNames;
using fixtures::WriteFile;
using Names = std::vector<std::string>;

// One splitting case: a raw template line and the names expected from it. operator<< prints only
// the line, so gtest names a failing case by its text.
struct LineCase {
    const char* line;
    Names names;
    friend std::ostream& operator<<(std::ostream& out, const LineCase& c) { return out << c.line; }
};

class TemplateLineTest : public ::testing::TestWithParam<LineCase> {};

// The cases expect a space to split only where the character four places before it is a dot. Once
// a space fails that test, the rest of the line stays one name, and empty names between doubled
// spaces are dropped.
TEST_P(TemplateLineTest, SplitsOnlyAfterAThreeLetterExtension) {
    EXPECT_EQ(TemplateLineNames(GetParam().line), GetParam().names);
}

// Traces: in "x.pbo my addon.pbo" the split after x.pbo happens, but the space after "my" fails
// the test, so "my addon.pbo" stays whole; "ab..cd" qualifies because a dot sits four places
// before its space.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateLineTest,
    ::testing::Values(LineCase{"a.pbo b.pbo c.pbo", {"a.pbo", "b.pbo", "c.pbo"}},
                      LineCase{"my addon.pbo other.pbo", {"my addon.pbo other.pbo"}},
                      LineCase{"x.pbo my addon.pbo", {"x.pbo", "my addon.pbo"}},
                      LineCase{"single", {"single"}}, LineCase{"a.pbo  b.pbo", {"a.pbo", "b.pbo"}},
                      // Mended: the first space as fourth character, and an empty name from two
                      // spaces, no longer stop the load.
                      LineCase{"abc def.pbo", {"abc def.pbo"}},
                      LineCase{"ab..cd  x.pbo", {"ab..cd", "x.pbo"}}, LineCase{"a b", {"a b"}},
                      LineCase{"a.pbo.", {"a.pbo."}}));

// Lines may end in \r\n, \n or a lone \r, and each is trimmed. The first blank or whitespace-only
// line ends the list, so a template opening with an empty line yields no names at all.
TEST(AddonTemplate, ParsesUpToTheFirstBlankLineWithAnyLineEnd) {
    EXPECT_EQ(ParseAddonTemplate("a.pbo\r\nb.pbo\r\n\r\nc.pbo\r\n"), (Names{"a.pbo", "b.pbo"}));
    EXPECT_EQ(ParseAddonTemplate("a.pbo\nb.pbo\n   \nc.pbo"), (Names{"a.pbo", "b.pbo"}));
    EXPECT_EQ(ParseAddonTemplate("a.pbo\rb.pbo"), (Names{"a.pbo", "b.pbo"}));
    EXPECT_EQ(ParseAddonTemplate("  a.pbo   \r\n"), (Names{"a.pbo"}));
    EXPECT_EQ(ParseAddonTemplate("\r\na.pbo\r\n"), Names{});
    EXPECT_EQ(ParseAddonTemplate(""), Names{});
}

TEST(AddonTemplate, WritesNonOfficialNamesThenABlankLine) {
    // Official names such as ABOX.PBO and o.pbo are dropped, whatever their case. Each kept name
    // ends in \r\n, and one more \r\n closes the template.
    EXPECT_EQ(WriteAddonTemplate({"a.pbo", "ABOX.PBO", "my addon.pbo"}),
              "a.pbo\r\nmy addon.pbo\r\n\r\n");
    // With every name dropped, only the closing blank line is left; it parses back to an empty
    // list.
    EXPECT_EQ(WriteAddonTemplate({"o.pbo"}), "\r\n");
    // What is written reads back as written.
    EXPECT_EQ(ParseAddonTemplate(WriteAddonTemplate({"a.pbo", "b c.pbo"})),
              (Names{"a.pbo", "b c.pbo"}));
}

TEST(AddonTemplate, ModeAndSaveNameFollowTheExtension) {
    // The extension check ignores case: .txt gives Plain, .txtf gives Forced, anything else gives
    // Invalid. A bare "txt" with no dot is Invalid as well.
    EXPECT_EQ(TemplateModeFor("/x/t.txt"), TemplateMode::Plain);
    EXPECT_EQ(TemplateModeFor("/x/t.TxT"), TemplateMode::Plain);
    EXPECT_EQ(TemplateModeFor("/x/t.txtf"), TemplateMode::Forced);
    EXPECT_EQ(TemplateModeFor("/x/t.doc"), TemplateMode::Invalid);
    EXPECT_EQ(TemplateModeFor("txt"), TemplateMode::Invalid);
    // ".TXT" is appended unless the name already ends in .txt, so a save to a .txtf name still
    // yields a .TXT file.
    EXPECT_EQ(TemplateSaveName("/x/t"), "/x/t.TXT");
    EXPECT_EQ(TemplateSaveName("/x/t.txt"), "/x/t.txt");
    EXPECT_EQ(TemplateSaveName("/x/t.txtf"), "/x/t.txtf.TXT");
}

TEST(AddonTemplate, NamesThatAreNoPlainFileNamesAreUnsafe) {
    // Refused names: either kind of separator, a drive prefix with or without a backslash, dot and
    // dot-dot, the empty name, and wildcards.
    for (const char* name : {"..\\..\\x.pbo", "C:\\x.pbo", "sub/x.pbo", "c:x.pbo", ".", "..", "",
                             "a?.pbo", "a*.pbo"}) {
        EXPECT_FALSE(IsSafeAddonName(name)) << name;
    }
    // The explicit length 10 keeps the embedded NUL and the text after it, so the name must be
    // judged as a whole, not by its part before the NUL.
    EXPECT_FALSE(IsSafeAddonName(std::string("a.pbo\0../x", 10)));
    // A leading dot or a doubled dot inside a name is still a plain file name.
    for (const char* name : {"a.pbo", "my addon.pbo", ".pbo", "a..pbo"})
        EXPECT_TRUE(IsSafeAddonName(name)) << name;
}

// Declaration order is construction order here: install_ needs temp_, and catalogue_ needs files_
// and install_. Reordering these members would read them before they are built.
class TemplateActivationTest : public ::testing::Test {
  protected:
    std::string Activate(const Names& names, TemplateMode mode) {
        return ActivateTemplateAddons(catalogue_, names, mode);
    }

    fixtures::TempFolder temp_;
    fixtures::FakeInstall install_{temp_.path()};
    std::unique_ptr<FileOps> files_ = MakeSystemFileOps();
    AddonCatalogue catalogue_{*files_, install_.gamePath()};
};

// B.PBX is switched on as b.pbo, and a.pbx as a.pbo. ABOX.PBO and c.pbo are already active, so
// they count as found. Only z.pbo has no file, so the report is "\r\nz.pbo".
TEST_F(TemplateActivationTest, PlainModeSwitchesOnWhatIsInactiveAndCountsWhatIsActive) {
    for (const char* name : {"a.pbx", "B.PBX", "ABOX.PBO", "c.pbo"})
        WriteFile(install_.addons() / name);
    EXPECT_EQ(Activate({"a.pbo", "b.pbo", "abox.pbo", "c.pbo", "z.pbo"}, TemplateMode::Plain),
              "\r\nz.pbo");
    // The new name is spelled as the template writes it.
    EXPECT_EQ(FolderNames(install_.addons()), (Names{"ABOX.PBO", "a.pbo", "b.pbo", "c.pbo"}));
}

TEST_F(TemplateActivationTest, ForcedModeRenamesPresentNamesToo) {
    WriteFile(install_.addons() / "ABOX.PBO");
    WriteFile(install_.addons() / "a.pbx");
    EXPECT_EQ(Activate({"ABOX.PBO", "a.pbo", "a.pbo"}, TemplateMode::Forced), "");
    EXPECT_EQ(FolderNames(install_.addons()),
              (Names{fixtures::CaseOnlyRenameChangesCase() ? "ABOX.PBo" : "ABOX.PBO", "a.pbo"}));
}

// A hidden file can still be opened by name, so a plain template finds it where it is.
TEST_F(TemplateActivationTest, AHiddenActiveAddonCountsAsLocated) {
    WriteFile(install_.addons() / "h.pbo");
    // Not every platform can hide a file, and without a hidden file the test has nothing to check.
    if (!fixtures::MarkHidden(install_.addons() / "h.pbo")) GTEST_SKIP() << "no hidden files here";
    EXPECT_EQ(Activate({"h.pbo"}, TemplateMode::Plain), "");
    EXPECT_EQ(FolderNames(install_.addons()), Names{"h.pbo"});
}

TEST_F(TemplateActivationTest, ATakenActiveNameIsReportedMissing) {
    // D.PBO.bak only begins with the active name d.pbo. The second load expects it not to stop
    // d.pbo from counting as found.
    WriteFile(install_.addons() / "d.pbx");
    WriteFile(install_.addons() / "D.PBO.bak");
    EXPECT_EQ(Activate({"e.pbo"}, TemplateMode::Plain), "\r\ne.pbo");
    EXPECT_EQ(Activate({"d.pbo"}, TemplateMode::Plain), "");
}

// Mended: template names never reach outside the managed folder.
TEST_F(TemplateActivationTest, PathLikeNamesAreNeverSwitched) {
    // Files placed one level up and in a subfolder carry known contents, so any rename or
    // overwrite reached through a path-like name would show in the reads below.
    WriteFile(install_.game() / "x.pbx", "outside");
    WriteFile(install_.addons() / "sub" / "y.pbx", "below");
    const std::string missing =
        Activate({"..\\x.pbo", "sub/y.pbo", "C:\\x.pbo", ".."}, TemplateMode::Forced);
    // Every refused name is reported in template order, each behind its own "\r\n".
    EXPECT_EQ(missing, "\r\n..\\x.pbo\r\nsub/y.pbo\r\nC:\\x.pbo\r\n..");
    EXPECT_EQ(fixtures::ReadFile(install_.game() / "x.pbx"), "outside");
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / "sub" / "y.pbx"), "below");
}

TEST_F(TemplateActivationTest, DeactivateAllKeepsOfficialAddons) {
    for (const char* name : {"a.pbo", "O.PBO", "b.pbo"}) WriteFile(install_.addons() / name);
    // gone.pbo has no file and is passed through without error. O.PBO is official and keeps its
    // active name, while the others are renamed to .pbx.
    DeactivateAllAddons(catalogue_, {"a.pbo", "O.PBO", "b.pbo", "gone.pbo"});
    EXPECT_EQ(FolderNames(install_.addons()), (Names{"O.PBO", "a.pbx", "b.pbx"}));
}

// Whatever renames are refused during a load, no addon is lost or doubled, the game's own stay
// on, and the report names exactly the template's addons that did not end up on.
TEST(TemplateLoadProperty, RefusedRenamesLoseNothingAndAreReported) {
    // Refusals are summed over all seeds to prove below that faults were really met.
    std::size_t refusals = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Each seed makes its own generator, so a failing seed replays the same layout and the
        // same refusals.
        std::mt19937 random(seed);
        fixtures::TempFolder temp;
        const fixtures::FakeInstall install(temp.path());
        const auto system = MakeSystemFileOps();
        // About one rename in four is refused. The draw comes from the same generator as the
        // layout, so each seed stays reproducible.
        fixtures::FaultyFileOps files(*system, [&](fixtures::FileOp op, const std::string&) {
            return op == fixtures::FileOp::Rename && random() % 4 == 0;
        });
        AddonCatalogue catalogue(files, install.gamePath());
        std::vector<std::string> stems;
        // Sixteen addons, each randomly active or inactive. Each file's content is its stem, so a
        // lost, doubled or swapped file shows in the checks below.
        for (int i = 0; i < 16; ++i) {
            stems.push_back("m" + std::to_string(i));
            WriteFile(install.addons() / (stems.back() + (random() % 2 ? ".pbo" : ".pbx")),
                      stems.back());
        }
        for (const char* official : {"ABOX.PBO", "O.PBO"}) WriteFile(install.addons() / official);
        Names names;  // the template: some addons, some missing, an official one, a path
        for (const auto& stem : stems) {
            if (random() % 2) names.push_back(stem + ".pbo");
        }
        // gone.pbo has no file, o.pbo is the official O.PBO in another case, and "..\m1.pbo" is
        // refused as a path.
        names.insert(names.end(), {"gone.pbo", "o.pbo", "..\\m1.pbo"});
        std::shuffle(names.begin(), names.end(), random);

        // The active list is read before any change and passed on, the way a load deactivates what
        // was on.
        const FileList active = files.ListFiles(catalogue.ManagedFolder(), "*.pbo");
        DeactivateAllAddons(catalogue, active.names);
        const std::string missing = ActivateTemplateAddons(catalogue, names, TemplateMode::Plain);

        // Keys are case-folded, so .PBO and .pbo spellings compare as one.
        std::map<std::string, std::string> onDisk;  // folded name -> content
        for (const auto& name : FolderNames(install.addons())) {
            onDisk[FoldCase(name)] = fixtures::ReadFile(install.addons() / name);
        }
        for (const auto& stem : stems) {
            const bool on = onDisk.contains(stem + ".pbo");
            // The stem must exist under exactly one extension: not lost by a refused rename and
            // not duplicated.
            EXPECT_NE(on, onDisk.contains(stem + ".pbx")) << stem << ": exactly once";
            EXPECT_EQ(onDisk[stem + (on ? ".pbo" : ".pbx")], stem) << stem;
        }
        EXPECT_TRUE(onDisk.contains("abox.pbo"));
        EXPECT_TRUE(onDisk.contains("o.pbo"));
        std::string expected;
        for (const auto& name : names) {
            // The expected report is rebuilt from the disk: a template name counts as found only
            // when it is safe and present in active form, compared folded.
            const bool on = IsSafeAddonName(name) && onDisk.contains(FoldCase(name));
            if (!on) expected += "\r\n" + name;
        }
        EXPECT_EQ(missing, expected);
        refusals += files.refused().size();
    }
    // Without this check the test could pass with no refusal having happened at all.
    EXPECT_GT(refusals, 12u);  // the loads did meet refusals
}

}  // namespace
}  // namespace harrowgate
