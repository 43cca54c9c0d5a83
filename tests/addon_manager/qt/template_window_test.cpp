/*
 * Checks the Load and Save template buttons of the addon window. Loading a template renames addons
 * so the names it lists are active and the others inactive. It then shows one message: success, or
 * the names it could not find, which also go to the clipboard. An empty line ends the list, and a
 * .txtf file renames every present name it lists. Saving writes the active non-official names on
 * CRLF lines ending with an empty line, adds ".TXT" to the chosen name and asks before replacing a
 * file. File dialogs, questions and messages are answered and recorded by RecordingPrompts.
 */
#include <filesystem>
#include <optional>
#include <ostream>

#include "addon_window_fixture.h"

namespace harrowgate::quellar {
namespace {

namespace fs = std::filesystem;
using fixtures::FileOp;
using fixtures::FolderNames;
using fixtures::ShownMessage;

// The folder when nothing ends up active: a, b and c are off, the official ABOX.PBO and o.pbo stay
// .pbo, and Mine.pbo stays because Mine.pbx is taken.
const Names kAllOff = {".h.pbo", "ABOX.PBO", "Mine.pbo", "Mine.pbx",
                       "a.pbx",  "b.pbx",    "c.pbx",    "o.pbo"};
const ShownMessage kSuccess{"All Addons in the template located successfully!",
                            MessageIcon::Information, "Addons Activated"};

// The search restarts one character after each hit, so overlapping hits count: "aa" occurs twice
// in "aaa".
std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The list is the same text the clipboard receives, one "\r\n" before each missing name.
ShownMessage MissingMessage(const std::string& list) {
    return {"You are missing these Addons:\r\n" + list + "\r\n(filenames added to clipboard)",
            MessageIcon::Critical, "Mission Addons"};
}

// Each helper queues the answer for the next file dialog and then clicks; std::nullopt cancels
// that dialog.
class TemplateWindowTest : public AddonWindowTest {
  protected:
    std::string Template(const std::string& name, const std::string& bytes) {
        const fs::path path = temp_.path() / "templates" / name;
        fixtures::WriteFile(path, bytes);
        return path.string();
    }
    void Load(std::optional<std::string> answer) {
        prompts_.fileAnswers.push_back(std::move(answer));
        QTest::mouseClick(Button(0), Qt::LeftButton);
    }
    void Save(std::optional<std::string> answer) {
        prompts_.fileAnswers.push_back(std::move(answer));
        QTest::mouseClick(Button(1), Qt::LeftButton);
    }
    std::string Clipboard() const { return prompts_.clipboard; }
};

// after is the folder's expected content in byte order; missing, when set, is the expected missing
// list.
struct LoadCase {
    const char* label;
    std::string bytes;
    const char* fileName;
    Names after;
    std::optional<std::string> missing;  // nothing: success
    friend std::ostream& operator<<(std::ostream& out, const LoadCase& c) { return out << c.label; }
};

class TemplateLoadTest : public TemplateWindowTest,
                         public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TemplateLoadTest, SwitchesToTheTemplateAndReports) {
    const auto& c = GetParam();
    Start();
    Load(Template(c.fileName, c.bytes));
    EXPECT_EQ(FolderNames(install_.addons()), c.after);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    if (c.missing) {
        EXPECT_EQ(prompts_.messages[0], MissingMessage(*c.missing));
        EXPECT_EQ(Clipboard(), *c.missing);
    } else {
        EXPECT_EQ(prompts_.messages[0], kSuccess);
        // On success the clipboard is not written and keeps the recorder's earlier content.
        EXPECT_EQ(Clipboard(), "before");
    }
    // Both lists show the result.
    Names listed = Items(List(0));
    for (const auto& name : Items(List(1))) listed.push_back(name);
    // Together the lists show every file except .h.pbo, which is why one is subtracted.
    EXPECT_EQ(listed.size(), c.after.size() - 1);  // all but the hidden one
}

// The folder after a and b are switched on and c off.
const Names kABOn = {".h.pbo", "ABOX.PBO", "Mine.pbo", "Mine.pbx",
                     "a.pbo",  "b.pbo",    "c.pbx",    "o.pbo"};

// Cases that need a note: in "my addon.pbo other.pbo" and "abc def.pbo", whose third and fourth
// characters are spaces, the whole line counts as one missing name. In MissingNamesInOrder the
// empty line keeps later.pbo from being read. TrailingSpacesAndTwice shows surrounding spaces are
// dropped and a repeated name does no harm.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateLoadTest,
    ::testing::Values(
        LoadCase{"FirstLineEmptySwitchesAllOff", "\r\na.pbo\r\n", "t.txt", kAllOff, std::nullopt},
        LoadCase{"ThreeNamesOnALine",
                 "a.pbo b.pbo c.pbo\r\n",
                 "t.TXT",
                 {".h.pbo", "ABOX.PBO", "Mine.pbo", "Mine.pbx", "a.pbo", "b.pbo", "c.pbo", "o.pbo"},
                 std::nullopt},
        LoadCase{"NameWithSpacesIsOneName", "my addon.pbo other.pbo\r\n", "t.txt", kAllOff,
                 "\r\nmy addon.pbo other.pbo"},
        LoadCase{"MissingNamesInOrder",
                 "z.pbo\r\na.pbo\r\ny.pbo\r\n\r\nlater.pbo\r\n",
                 "t.txt",
                 {".h.pbo", "ABOX.PBO", "Mine.pbo", "Mine.pbx", "a.pbo", "b.pbx", "c.pbx", "o.pbo"},
                 "\r\nz.pbo\r\ny.pbo"},
        LoadCase{"OfficialActiveIsLocated", "o.pbo\r\n", "t.txt", kAllOff, std::nullopt},
        LoadCase{"OfficialInactiveIsMissing", "ABOX.PBO\r\nXMS.PBO\r\n", "t.txt", kAllOff,
                 "\r\nXMS.PBO"},
        LoadCase{"ForcedModeRenamesPresentNames",
                 "ABOX.PBO b.pbo a.pbo\r\n",
                 "t.TxTf",
                 {".h.pbo", "ABOX.PBo", "Mine.pbo", "Mine.pbx", "a.pbo", "b.pbo", "c.pbx", "o.pbo"},
                 std::nullopt},
        LoadCase{"FourthCharacterSpace", "abc def.pbo\r\na.pbo b.pbo\r\n", "t.txt", kABOn,
                 "\r\nabc def.pbo"},
        LoadCase{"LoneLineFeeds", "a.pbo\nb.pbo\n", "t.txt", kABOn, std::nullopt},
        LoadCase{"LoneCarriageReturns", "a.pbo\rb.pbo", "t.txt", kABOn, std::nullopt},
        LoadCase{"TrailingSpacesAndTwice", "a.pbo   \r\n  b.pbo \r\na.pbo\r\n", "t.txt", kABOn,
                 std::nullopt},
        LoadCase{"PathLikeNamesAreMissing",
                 "..\\AddOns\\a.pbo\r\nb.pbo\r\n",
                 "t.txt",
                 {".h.pbo", "ABOX.PBO", "Mine.pbo", "Mine.pbx", "a.pbx", "b.pbo", "c.pbx", "o.pbo"},
                 "\r\n..\\AddOns\\a.pbo"}),
    [](const auto& info) { return std::string(info.param.label); });

// Filters come in description|pattern pairs, and both dialogs start in the managed addons folder.
TEST_F(TemplateWindowTest, DialogsStartInTheManagedFolderWithTheFilters) {
    Start();
    Load(std::nullopt);
    Save(std::nullopt);
    ASSERT_EQ(prompts_.dialogs.size(), 2u);
    EXPECT_FALSE(prompts_.dialogs[0].save);
    EXPECT_EQ(prompts_.dialogs[0].startFolder, install_.addons().string());
    EXPECT_EQ(prompts_.dialogs[0].filter,
              "Templates and missions (*.txt;*.txtf;mission.sqm;*.pbo)|*.txt;*.txtf;mission.sqm;"
              "*.pbo|Text (*.txt;*.txtf)|*.txt;*.txtf|All Files (*.*)|*.*");
    EXPECT_TRUE(prompts_.dialogs[1].save);
    EXPECT_EQ(prompts_.dialogs[1].filter, "Text (*.txt)|*.txt|All Files (*.*)|*.*");
}

// Load and Save share one last name: it is the name as typed, before ".TXT" is added, a cancel
// keeps it, and a load replaces it.
TEST_F(TemplateWindowTest, EachDialogOffersTheNameChosenLast) {
    Start();
    const std::string saved = (temp_.path() / "mission").string();
    Save(saved);
    Load(std::nullopt);
    const std::string loaded = Template("other.txt", "a.pbo\r\n");
    Load(loaded);
    Save(std::nullopt);
    ASSERT_EQ(prompts_.dialogs.size(), 4u);
    EXPECT_EQ(prompts_.dialogs[0].lastName, "");
    EXPECT_EQ(prompts_.dialogs[1].lastName, saved);  // as chosen, before ".TXT" was added
    EXPECT_EQ(prompts_.dialogs[2].lastName, saved);  // a cancel keeps it
    EXPECT_EQ(prompts_.dialogs[3].lastName, loaded);
    for (const auto& dialog : prompts_.dialogs) {
        EXPECT_EQ(dialog.startFolder, install_.addons().string());
    }
}

// A cancelled load still reads the lists again, so new.pbo shows up without any message.
TEST_F(TemplateWindowTest, CancelSwitchesNothingButRereadsTheLists) {
    Start();
    fixtures::WriteFile(install_.addons() / "new.pbo");
    Load(std::nullopt);
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(Items(List(0)),
              (Names{"a.pbo", "ABOX.PBO", "c.pbo", "Mine.pbo", "new.pbo", "o.pbo"}));
}

// A .doc extension is refused with a message before anything is renamed.
TEST_F(TemplateWindowTest, AnInvalidFileTypeSwitchesNothing) {
    Start();
    const Names before = FolderNames(install_.addons());
    Load(Template("t.doc", "a.pbo\r\n"));
    EXPECT_EQ(prompts_.messages,
              (std::vector<ShownMessage>{{"Invalid file type", MessageIcon::None, "Quellar"}}));
    EXPECT_EQ(FolderNames(install_.addons()), before);
}

// Mended: a template that cannot be read leaves every addon as it was.
TEST_F(TemplateWindowTest, AnUnreadableTemplateSwitchesNothing) {
    // The first load names a file that does not exist; the second has reading refused. Each gives
    // its own message, and no file is renamed.
    Start();
    const Names before = FolderNames(install_.addons());
    Load((temp_.path() / "nothing.txt").string());
    files_.SetRefuse([](FileOp op, const std::string&) { return op == FileOp::Read; });
    Load(Template("t.txt", "a.pbo\r\n"));
    EXPECT_EQ(prompts_.messages,
              (std::vector<ShownMessage>{{"File not found", MessageIcon::None, "Quellar"},
                                         {"Permission denied", MessageIcon::None, "Quellar"}}));
    EXPECT_EQ(FolderNames(install_.addons()), before);
}

// 4096 bytes from a fixed formula stand in for binary junk. No addon ends up active, and the
// clipboard starts like any missing list.
TEST_F(TemplateWindowTest, BinaryJunkIsReportedAsMissingNames) {
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk.push_back(static_cast<char>((i * 37 + 11) % 256));
    Start();
    Load(Template("junk.txt", junk));
    EXPECT_EQ(FolderNames(install_.addons()), kAllOff);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(Clipboard().starts_with("\r\n"));
}

// 101 names are missing: the screen shows gone0 through gone39 and then "(and 61 more)", since 101
// - 40 = 61. The clipboard keeps all 101 lines, including the 1 MB one.
TEST_F(TemplateWindowTest, AHugeMissingListIsShortenedOnScreenButWholeOnTheClipboard) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "gone" + std::to_string(i) + ".pbo\r\n";
    text += std::string(1 << 20, 'x') + "\r\n";  // a 1 MB line
    Start();
    Load(Template("t.txt", text));
    ASSERT_EQ(prompts_.messages.size(), 1u);
    const std::string shown = prompts_.messages[0].text;
    EXPECT_NE(shown.find("\r\ngone39.pbo\r\n(and 61 more)\r\n(filenames added to clipboard)"),
              std::string::npos);
    EXPECT_LT(shown.size(), 2000);
    EXPECT_EQ(CountOf(Clipboard(), "\r\n"), 101u);
    EXPECT_GT(Clipboard().size(), 1 << 20);
}

TEST_F(TemplateWindowTest, SavedTemplateLoadsBackTheSameAddons) {
    Start();
    const std::string chosen = (temp_.path() / "mine").string();
    Save(chosen);
    // The official ABOX.PBO and o.pbo are left out, so only a, c and Mine are written, followed by
    // an empty line.
    EXPECT_EQ(fixtures::ReadFile(temp_.path() / "mine.TXT"), "a.pbo\r\nc.pbo\r\nMine.pbo\r\n\r\n");
    Load(Template("off.txt", "\r\n"));
    Load(chosen + ".TXT");
    EXPECT_EQ(prompts_.messages.back(), kSuccess);
    EXPECT_EQ(Items(List(0)), (Names{"a.pbo", "ABOX.PBO", "c.pbo", "Mine.pbo", "o.pbo"}));
}

TEST_F(TemplateWindowTest, TxtfIsSavedWithTxtAppendedAndLoadsPlain) {
    Start();
    // ".txtf" counts as no extension of its own when saving, so ".TXT" is added and the file loads
    // back as a plain template.
    Save((temp_.path() / "x.txtf").string());
    EXPECT_TRUE(fs::exists(temp_.path() / "x.txtf.TXT"));
    EXPECT_FALSE(fs::exists(temp_.path() / "x.txtf"));
    Load((temp_.path() / "x.txtf.TXT").string());
    EXPECT_EQ(prompts_.messages.back(), kSuccess);
    // a and c come back on and b stays off.
    EXPECT_EQ(FolderNames(install_.addons()),
              (Names{".h.pbo", "ABOX.PBO", "Mine.pbo", "Mine.pbx", "a.pbo", "b.pbx", "c.pbo",
                     "o.pbo"}));  // ABOX.PBO not renamed: plain mode
}

// Mended: an existing template is replaced only when the user agrees, and whole.
TEST_F(TemplateWindowTest, SaveAsksBeforeReplacingAndNeverTruncates) {
    Start();
    const fs::path existing = temp_.path() / "keep.TXT";
    fixtures::WriteFile(existing, "old.pbo\r\n\r\n");
    prompts_.confirmAnswer = false;
    // The typed name has no extension; adding ".TXT" makes it clash with keep.TXT, so the user is
    // asked, and a "no" leaves the file unchanged.
    Save((temp_.path() / "keep").string());  // ".TXT" appended makes it clash
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_NE(prompts_.questions[0].text.find("keep.TXT already exists."), std::string::npos);
    EXPECT_EQ(fixtures::ReadFile(existing), "old.pbo\r\n\r\n");

    prompts_.confirmAnswer = true;
    // Agreed, but the write is refused: a message is shown and the old content survives whole.
    files_.SetRefuse([](FileOp op, const std::string&) { return op == FileOp::Write; });
    Save(existing.string());
    EXPECT_EQ(prompts_.messages,
              (std::vector<ShownMessage>{{"Permission denied", MessageIcon::None, "Quellar"}}));
    EXPECT_EQ(fixtures::ReadFile(existing), "old.pbo\r\n\r\n");

    files_.SetRefuse({});
    Save(existing.string());
    EXPECT_EQ(fixtures::ReadFile(existing), "a.pbo\r\nc.pbo\r\nMine.pbo\r\n\r\n");
    // After the successful write the folder holds only keep.TXT and prefix, so no temporary file
    // remains beside it.
    EXPECT_EQ(FolderNames(temp_.path()),
              (Names{"keep.TXT", "prefix"}));  // no temporary file left behind
}

}  // namespace
}  // namespace harrowgate::quellar
