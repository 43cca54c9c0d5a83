#include "file_ops.h"

#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <cstring>
#include <filesystem>

#include "fake_install.h"
#include "temp_folder.h"
#include "wine_paths.h"

namespace harrowgate {
namespace {

namespace fs = std::filesystem;
using fixtures::FolderNames;
using fixtures::ReadFile;
using fixtures::WriteFile;

class FileOpsTest : public ::testing::Test {
  protected:
    std::string Addons() const { return install_.gamePath() + "\\addons"; }
    std::string Addon(const std::string& name) const { return Addons() + "\\" + name; }

    fixtures::TempFolder temp_;
    fixtures::FakeInstall install_{temp_.path()};
    fixtures::ScopedEnv prefix_{"WINEPREFIX", install_.prefix().string()};
    std::unique_ptr<FileOps> files_ = MakeSystemFileOps();
};

TEST_F(FileOpsTest, ResolvesWindowsPathsInsideThePrefix) {
    EXPECT_TRUE(files_->FolderExists(Addons()));
    EXPECT_TRUE(
        files_->FolderExists("c:/PROGRAM FILES/codemasters/operation flashpoint/RES/addons"));
    EXPECT_TRUE(files_->FolderExists(install_.gamePath() + "\\\\Missions\\.\\..\\MPMissions"));
    EXPECT_TRUE(files_->FolderExists(install_.addons().string()));  // a host path
    EXPECT_FALSE(files_->FolderExists("D:\\Games"));                // no such drive link
    EXPECT_FALSE(files_->FolderExists(install_.gamePath() + "\\nothing"));
    WriteFile(install_.addons() / "file.pbo");
    EXPECT_FALSE(files_->FolderExists(Addon("file.pbo")));
}

TEST_F(FileOpsTest, ExactlySpelledPathsCostNoDirectoryScan) {
    WriteFile(install_.addons() / "a.pbo");
    const std::size_t before = DirectoryScanCount();
    EXPECT_TRUE(files_->FilePresent(install_.gamePath() + "\\AddOns\\a.pbo"));
    EXPECT_EQ(DirectoryScanCount(), before);
    // Another spelling needs one scan per folder; asking again reuses it.
    EXPECT_TRUE(files_->FilePresent(install_.gamePath() + "\\addons\\A.PBO"));
    const std::size_t afterFirst = DirectoryScanCount();
    EXPECT_EQ(afterFirst, before + 2);
    EXPECT_TRUE(files_->FilePresent(install_.gamePath() + "\\addons\\A.PBO"));
    EXPECT_EQ(DirectoryScanCount(), afterFirst);
}

TEST_F(FileOpsTest, ListsMatchingOrdinaryFilesIgnoringCaseSorted) {
    for (const char* name : {"b.pbo", "A.PBO", "c.Pbo", ".hidden.pbo", "d.pbx", "e.pbo.bak"}) {
        WriteFile(install_.addons() / name);
    }
    fs::create_directory(install_.addons() / "folder.pbo");
    const auto list = files_->ListFiles(Addons(), "*.pbo");
    ASSERT_TRUE(list.ok);
    EXPECT_EQ(list.names, (std::vector<std::string>{"A.PBO", "b.pbo", "c.Pbo"}));
    EXPECT_EQ(files_->ListFiles(Addons(), "*.pbx").names, (std::vector<std::string>{"d.pbx"}));

    const auto missing = files_->ListFiles(install_.gamePath() + "\\gone", "*.pbo");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "Path not found");
}

TEST_F(FileOpsTest, ListingFollowsChangesMadeBehindItsBack) {
    WriteFile(install_.addons() / "a.pbo");
    EXPECT_EQ(files_->ListFiles(Addons(), "*.pbo").names.size(), 1u);
    WriteFile(install_.addons() / "b.pbo");
    fs::remove(install_.addons() / "a.pbo");
    EXPECT_EQ(files_->ListFiles(Addons(), "*.pbo").names, (std::vector<std::string>{"b.pbo"}));
}

TEST_F(FileOpsTest, PresenceIsExactNameInAnyCaseOrdinaryVisibleFilesOnly) {
    WriteFile(install_.addons() / "SAVE2.FPS");
    WriteFile(install_.addons() / ".save.fps");
    fs::create_directory(install_.addons() / "save3.fps");
    EXPECT_TRUE(files_->FilePresent(Addon("save2.fps")));
    EXPECT_TRUE(files_->FilePresent(Addon("SAVE2.FPS")));
    EXPECT_FALSE(files_->FilePresent(Addon(".save.fps")));
    EXPECT_FALSE(files_->FilePresent(Addon("save3.fps")));
    EXPECT_FALSE(files_->FilePresent(Addon("save?.fps")));
    EXPECT_FALSE(files_->FilePresent(install_.gamePath() + "\\gone\\save2.fps"));
}

TEST_F(FileOpsTest, WinesHiddenAndSystemAttributesHideFiles) {
    for (const char* name : {"save.fps", "save1.fps", "save2.fps", "save3.fps"})
        WriteFile(install_.addons() / name);
    const auto mark = [&](const char* name, const char* value) {
        return ::setxattr((install_.addons() / name).c_str(), "user.DOSATTRIB", value,
                          std::strlen(value), 0) == 0;
    };
    if (!mark("save.fps", "0x2")) GTEST_SKIP() << "no user attributes on this file system";
    ASSERT_TRUE(mark("save1.fps", "0x4"));
    ASSERT_TRUE(mark("save2.fps", "0x21"));  // read-only and archive: still listed
    EXPECT_FALSE(files_->FilePresent(Addon("save.fps")));
    EXPECT_FALSE(files_->FilePresent(Addon("SAVE1.FPS")));
    EXPECT_TRUE(files_->FilePresent(Addon("save2.fps")));
    EXPECT_EQ(files_->ListFiles(Addons(), "*.fps").names,
              (std::vector<std::string>{"save2.fps", "save3.fps"}));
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
    EXPECT_EQ(FolderNames(install_.addons()), (std::vector<std::string>{"ABC.PBo"}));
    EXPECT_TRUE(files_->Rename(Addon("abc.pbo"), Addon("ABC.PBo")).ok);  // onto itself
    EXPECT_EQ(ReadFile(install_.addons() / "ABC.PBo"), "data");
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
    EXPECT_EQ(FolderNames(install_.addons()), (std::vector<std::string>{"SAVE.FPS"}));
    EXPECT_EQ(ReadFile(install_.addons() / "SAVE.FPS"), "backup");
    EXPECT_FALSE(files_->Replace(Addon("save2.fps"), Addon("save.fps")).ok);
    EXPECT_EQ(ReadFile(install_.addons() / "SAVE.FPS"), "backup");
}

TEST_F(FileOpsTest, DeleteRefusesReadOnlyFiles) {
    WriteFile(install_.addons() / "save1.fps");
    WriteFile(install_.addons() / "save2.fps");
    fs::permissions(install_.addons() / "save1.fps", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(files_->Delete(Addon("save1.fps")).error, "Permission denied");
    EXPECT_TRUE(files_->Delete(Addon("SAVE2.fps")).ok);
    EXPECT_EQ(FolderNames(install_.addons()), (std::vector<std::string>{"save1.fps"}));
    EXPECT_FALSE(files_->Delete(Addon("save2.fps")).ok);
}

TEST_F(FileOpsTest, WriteReplacesWholeAndReadGetsBytesBack) {
    const std::string bytes = std::string("a.pbo\r\n\0\xff", 9);
    ASSERT_TRUE(files_->WriteFile(Addon("t.txt"), bytes).ok);
    EXPECT_EQ(files_->ReadFile(Addon("T.TXT")).bytes, bytes);
    ASSERT_TRUE(files_->WriteFile(Addon("T.txt"), "new").ok);  // writes over the existing spelling
    EXPECT_EQ(FolderNames(install_.addons()), (std::vector<std::string>{"t.txt"}));
    EXPECT_EQ(ReadFile(install_.addons() / "t.txt"), "new");
    EXPECT_FALSE(files_->WriteFile(install_.gamePath() + "\\gone\\t.txt", "x").ok);
    EXPECT_EQ(files_->ReadFile(Addon("none.txt")).error, "File not found");
}

}  // namespace
}  // namespace harrowgate
