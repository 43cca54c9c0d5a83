#include <chrono>
#include <filesystem>

#include "file_ops_fixture.h"
#include "name_matching.h"
#include "platform.h"

namespace harrowgate {
namespace {

namespace fs = std::filesystem;
using fixtures::FolderNames;
using fixtures::ReadFile;
using fixtures::WriteFile;
using Names = std::vector<std::string>;

TEST_F(FileOpsTest, ListsMatchingOrdinaryFilesIgnoringCaseSorted) {
    for (const char* name : {"b.pbo", "A.PBO", "c.Pbo", "hidden.pbo", "d.pbx", "e.pbo.bak"}) {
        WriteFile(install_.addons() / name);
    }
    if (!fixtures::MarkHidden(install_.addons() / "hidden.pbo"))
        GTEST_SKIP() << "no hidden files here";
    fs::create_directory(install_.addons() / "folder.pbo");
    const auto list = files_->ListFiles(Addons(), "*.pbo");
    ASSERT_TRUE(list.ok);
    EXPECT_EQ(list.names, (Names{"A.PBO", "b.pbo", "c.Pbo"}));
    EXPECT_EQ(files_->ListFiles(Addons(), "*.pbx").names, (Names{"d.pbx"}));
    EXPECT_EQ(files_->ListFiles(Addons(), "*").names,
              (Names{"A.PBO", "b.pbo", "c.Pbo", "d.pbx", "e.pbo.bak"}));

    const auto missing = files_->ListFiles(install_.gamePath() + "\\gone", "*.pbo");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "Path not found");
}

TEST_F(FileOpsTest, ListsNamesThatShareTheirFirstLettersInFoldedOrder) {
    // Long common beginnings, and names that begin others: the order is that of the names in
    // lower case, byte by byte, whatever their length.
    for (const char* name : {"Addon_Units_B.pbo", "addons.pbo", "ADDON_UNITS.pbo", "addon.pbo",
                             "addon_units_a.pbo", "Addon_U.pbo", "abc.pbo", "AB.pbo"}) {
        WriteFile(install_.addons() / name);
    }
    EXPECT_EQ(files_->ListFiles(Addons(), "*.pbo").names,
              (Names{"AB.pbo", "abc.pbo", "addon.pbo", "Addon_U.pbo", "ADDON_UNITS.pbo",
                     "addon_units_a.pbo", "Addon_Units_B.pbo", "addons.pbo"}));
}

TEST_F(FileOpsTest, ListingFollowsChangesMadeBehindItsBack) {
    WriteFile(install_.addons() / "a.pbo");
    EXPECT_EQ(files_->ListFiles(Addons(), "*.pbo").names.size(), 1u);
    WriteFile(install_.addons() / "b.pbo");
    fs::remove(install_.addons() / "a.pbo");
    EXPECT_EQ(files_->ListFiles(Addons(), "*.pbo").names, (Names{"b.pbo"}));
}

TEST_F(FileOpsTest, PresenceIsExactNameInAnyCaseOrdinaryVisibleFilesOnly) {
    WriteFile(install_.addons() / "SAVE2.FPS");
    WriteFile(install_.addons() / "save.fps");
    const bool hidden = fixtures::MarkHidden(install_.addons() / "save.fps");
    fs::create_directory(install_.addons() / "save3.fps");
    EXPECT_TRUE(files_->FilePresent(Addon("save2.fps")));
    EXPECT_TRUE(files_->FilePresent(Addon("SAVE2.FPS")));
    EXPECT_EQ(files_->FilePresent(Addon("save.fps")), !hidden);
    EXPECT_FALSE(files_->FilePresent(Addon("save3.fps")));
    EXPECT_FALSE(files_->FilePresent(Addon("save?.fps")));
    EXPECT_FALSE(files_->FilePresent(install_.gamePath() + "\\gone\\save2.fps"));
}

TEST_F(FileOpsTest, AFileExistsForOpeningEvenWhenHidden) {
    WriteFile(install_.addons() / "Hidden.pbo");
    if (!fixtures::MarkHidden(install_.addons() / "Hidden.pbo"))
        GTEST_SKIP() << "no hidden files here";
    fs::create_directory(install_.addons() / "folder.pbo");
    EXPECT_FALSE(files_->FilePresent(Addon("hidden.pbo")));
    EXPECT_TRUE(files_->FileExists(Addon("hidden.pbo")));
    EXPECT_TRUE(files_->FileExists(Addon("HIDDEN.PBO")));
    EXPECT_FALSE(files_->FileExists(Addon("folder.pbo")));
    EXPECT_FALSE(files_->FileExists(Addon("none.pbo")));
    EXPECT_FALSE(files_->FileExists(install_.gamePath() + "\\gone\\hidden.pbo"));
}

TEST_F(FileOpsTest, RenameNeverReplacesATargetInAnyCase) {
    WriteFile(install_.addons() / "Mine.pbo", "active");
    WriteFile(install_.addons() / "MINE.PBX", "inactive");
    const auto result = files_->Rename(Addon("Mine.pbo"), Addon("Mine.pbx"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "File already exists");
    EXPECT_EQ(ReadFile(install_.addons() / "Mine.pbo"), "active");
    EXPECT_EQ(ReadFile(install_.addons() / "MINE.PBX"), "inactive");
}

TEST_F(FileOpsTest, RenameChangingOnlyCaseSucceeds) {
    WriteFile(install_.addons() / "ABC.PBO", "data");
    ASSERT_TRUE(files_->Rename(Addon("ABC.PBO"), Addon("ABC.PBo")).ok);
    const Names renamed = FolderNames(install_.addons());
    EXPECT_EQ(renamed, (Names{fixtures::CaseOnlyRenameChangesCase() ? "ABC.PBo" : "ABC.PBO"}));
    EXPECT_TRUE(files_->Rename(Addon("abc.pbo"), Addon(renamed.front())).ok);  // onto itself
    EXPECT_EQ(FolderNames(install_.addons()), renamed);
    EXPECT_EQ(ReadFile(install_.addons() / renamed.front()), "data");
}

TEST_F(FileOpsTest, RenameOfAMissingFileFails) {
    EXPECT_EQ(files_->Rename(Addon("none.pbo"), Addon("none.pbx")).error, "File not found");
    EXPECT_FALSE(files_->Rename(install_.gamePath() + "\\gone\\a.pbo", Addon("a.pbx")).ok);
}

TEST_F(FileOpsTest, RenameSeesFilesMadeAfterTheFolderWasListed) {
    WriteFile(install_.addons() / "a.pbo", "active");
    files_->ListFiles(Addons(), "*");
    WriteFile(install_.addons() / "A.PBX", "made later");
    EXPECT_FALSE(files_->Rename(Addon("a.pbo"), Addon("a.pbx")).ok);
    EXPECT_EQ(ReadFile(install_.addons() / "A.PBX"), "made later");
}

TEST_F(FileOpsTest, ReplaceSwapsInOneStepAndKeepsTheTargetsSpelling) {
    WriteFile(install_.addons() / "SAVE.FPS", "current");
    WriteFile(install_.addons() / "save2.fps", "backup");
    ASSERT_TRUE(files_->Replace(Addon("save2.fps"), Addon("save.fps")).ok);
    const Names names = FolderNames(install_.addons());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(FoldCase(names.front()), "save.fps");
    EXPECT_EQ(ReadFile(install_.addons() / names.front()), "backup");
    EXPECT_FALSE(files_->Replace(Addon("save2.fps"), Addon("save.fps")).ok);
    EXPECT_EQ(ReadFile(install_.addons() / names.front()), "backup");
}

TEST_F(FileOpsTest, ReplaceRefusesAReadOnlyTarget) {
    WriteFile(install_.addons() / "save.fps", "current");
    WriteFile(install_.addons() / "save1.fps", "backup");
    fs::permissions(install_.addons() / "save.fps", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(files_->Replace(Addon("save1.fps"), Addon("SAVE.FPS")).error, "Permission denied");
    EXPECT_EQ(ReadFile(install_.addons() / "save.fps"), "current");
    EXPECT_EQ(ReadFile(install_.addons() / "save1.fps"), "backup");
}

TEST_F(FileOpsTest, DeleteRefusesReadOnlyFiles) {
    WriteFile(install_.addons() / "save1.fps");
    WriteFile(install_.addons() / "save2.fps");
    fs::permissions(install_.addons() / "save1.fps", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(files_->Delete(Addon("save1.fps")).error, "Permission denied");
    EXPECT_TRUE(files_->Delete(Addon("SAVE2.fps")).ok);
    EXPECT_EQ(FolderNames(install_.addons()), (Names{"save1.fps"}));
    EXPECT_FALSE(files_->Delete(Addon("save2.fps")).ok);
}

TEST_F(FileOpsTest, WriteReplacesWholeAndReadGetsBytesBack) {
    const std::string bytes = std::string("a.pbo\r\n\0\xff", 9);
    ASSERT_TRUE(files_->WriteFile(Addon("t.txt"), bytes).ok);
    EXPECT_EQ(files_->ReadFile(Addon("T.TXT")).bytes, bytes);
    ASSERT_TRUE(files_->WriteFile(Addon("T.txt"), "new").ok);  // the same file, whole
    const Names names = FolderNames(install_.addons());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(FoldCase(names.front()), "t.txt");
    EXPECT_EQ(ReadFile(install_.addons() / names.front()), "new");
    EXPECT_FALSE(files_->WriteFile(install_.gamePath() + "\\gone\\t.txt", "x").ok);
    EXPECT_EQ(files_->ReadFile(Addon("none.txt")).error, "File not found");
}

TEST_F(FileOpsTest, PartialReadsStopAtTheEndOfTheFile) {
    WriteFile(install_.addons() / "A.PBO", std::string("0123456789\0z", 12));
    EXPECT_EQ(files_->ReadFilePart(Addon("a.pbo"), 2, 3).bytes, "234");
    EXPECT_EQ(files_->ReadFilePart(Addon("a.pbo"), 9, 100).bytes, std::string("9\0z", 3));
    const auto past = files_->ReadFilePart(Addon("a.pbo"), 50, 4);
    EXPECT_TRUE(past.ok);
    EXPECT_EQ(past.bytes, "");
    EXPECT_EQ(files_->ReadFilePart(Addon("none.pbo"), 0, 4).error, "File not found");
}

// A switch is a rename, which must leave the stamp as it was: kept addon names rely on it.
TEST_F(FileOpsTest, AStampFollowsSizeAndWriteTimeButNotTheName) {
    const fs::path file = install_.addons() / "Mine.pbo";
    WriteFile(file, "12345");
    const auto then = fs::last_write_time(file) - std::chrono::hours(1);
    fs::last_write_time(file, then);
    const auto stamp = files_->StatFile(Addon("mine.PBO"));
    ASSERT_TRUE(stamp.has_value());
    EXPECT_EQ(stamp->size, 5u);
    ASSERT_TRUE(files_->Rename(Addon("Mine.pbo"), Addon("Mine.pbx")).ok);
    EXPECT_EQ(files_->StatFile(Addon("Mine.pbx")), stamp);
    EXPECT_FALSE(files_->StatFile(Addon("Mine.pbo")).has_value());

    fs::last_write_time(install_.addons() / "Mine.pbx", then + std::chrono::seconds(2));
    EXPECT_NE(files_->StatFile(Addon("Mine.pbx")), stamp);
    fs::create_directory(install_.addons() / "folder.pbo");
    EXPECT_FALSE(files_->StatFile(Addon("folder.pbo")).has_value());
}

// A reader of many archives takes each file's stamp from the listing and reads through one open
// file: both must agree with what the single operations say.
TEST_F(FileOpsTest, StampedListingsAgreeWithListAndStamp) {
    for (const char* name : {"b.pbo", "A.PBO", "hidden.pbo", "d.pbx"}) {
        WriteFile(install_.addons() / name, name);
    }
    const bool hidden = fixtures::MarkHidden(install_.addons() / "hidden.pbo");
    fs::create_directory(install_.addons() / "folder.pbo");
    // A whole folder is read otherwise than a pattern's files.
    for (const auto& [pattern, files] : {std::pair{"*.pbo", 2u}, std::pair{"*", 3u}}) {
        const auto stamped = files_->ListStampedFiles(Addons(), pattern);
        ASSERT_TRUE(stamped.ok) << pattern;
        Names names;
        for (const auto& file : stamped.files) {
            names.push_back(file.name);
            EXPECT_EQ(file.stamp, files_->StatFile(Addon(file.name))) << file.name;
        }
        EXPECT_EQ(names, files_->ListFiles(Addons(), pattern).names) << pattern;
        EXPECT_EQ(names.size(), hidden ? files : files + 1) << pattern;
    }
    const auto missing = files_->ListStampedFiles(install_.gamePath() + "\\gone", "*.pbo");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "Path not found");
}

TEST_F(FileOpsTest, AnOpenedFileReadsPartsAndKeepsItsStamp) {
    WriteFile(install_.addons() / "Mine.PBO", std::string("0123456789\0z", 12));
    std::string error;
    const auto file = files_->OpenFile(Addon("mine.pbo"), &error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_EQ(file->stamp(), files_->StatFile(Addon("Mine.PBO")));
    EXPECT_EQ(file->Read(2, 3).bytes, "234");
    EXPECT_EQ(file->Read(9, 100).bytes, std::string("9\0z", 3));
    EXPECT_EQ(file->Read(50, 4).bytes, "");
    // Renamed while open, as when the player switches the addon: the open file still reads.
    ASSERT_TRUE(files_->Rename(Addon("Mine.PBO"), Addon("Mine.pbx")).ok);
    EXPECT_EQ(file->Read(0, 4).bytes, "0123");

    fs::create_directory(install_.addons() / "folder.pbo");
    for (const char* absent : {"none.pbo", "folder.pbo"}) {
        error.clear();
        EXPECT_EQ(files_->OpenFile(Addon(absent), &error), nullptr) << absent;
        EXPECT_EQ(error, "File not found") << absent;
    }
    EXPECT_EQ(files_->OpenFile(install_.gamePath() + "\\gone\\a.pbo"), nullptr);
}

}  // namespace
}  // namespace harrowgate
