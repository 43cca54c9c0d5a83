// File operations off Windows: Windows paths resolved inside the Wine prefix, dot-names and
// Wine's attributes as hidden files, and the cost of resolving names.
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <cstring>
#include <filesystem>

#include "file_ops_fixture.h"

namespace harrowgate {
namespace {

namespace fs = std::filesystem;
using fixtures::WriteFile;
using Names = std::vector<std::string>;

// Reuses the FileOpsTest fixture under a name of its own for these tests.
class WineFileOpsTest : public FileOpsTest {};

TEST_F(WineFileOpsTest, ResolvesWindowsPathsInsideThePrefix) {
    // Drive letters resolve inside the prefix, and each part of the path matches in any letter
    // case.
    EXPECT_TRUE(files_->FolderExists(Addons()));
    EXPECT_TRUE(
        files_->FolderExists("c:/PROGRAM FILES/codemasters/operation flashpoint/RES/addons"));
    // Doubled separators, . and .. all collapse, so this path reaches MPMissions in the game
    // folder.
    EXPECT_TRUE(files_->FolderExists(install_.gamePath() + "\\\\Missions\\.\\..\\MPMissions"));
    EXPECT_TRUE(files_->FolderExists(install_.addons().string()));  // a host path
    EXPECT_FALSE(files_->FolderExists("D:\\Games"));                // no such drive link
    EXPECT_FALSE(files_->FolderExists(install_.gamePath() + "\\nothing"));
    WriteFile(install_.addons() / "file.pbo");
    // An existing file is not a folder.
    EXPECT_FALSE(files_->FolderExists(Addon("file.pbo")));
}

// A folder is read once and then kept; the folders on the way cost a scan only where the path
// spells a name in another letter case.
TEST_F(WineFileOpsTest, EachFolderIsReadOnceHoweverManyLookups) {
    WriteFile(install_.addons() / "a.pbo");
    const std::size_t before = DirectoryReadCount();
    // The mixed-case AddOns lookup is expected to cost one folder read on first use.
    EXPECT_TRUE(files_->FilePresent(install_.gamePath() + "\\AddOns\\a.pbo"));
    EXPECT_EQ(DirectoryReadCount(), before + 1);
    EXPECT_TRUE(files_->FilePresent(install_.gamePath() + "\\addons\\A.PBO"));
    const std::size_t afterBoth = DirectoryReadCount();
    EXPECT_EQ(afterBoth, before + 2);  // the game folder, for "addons"
    // A hundred misses in the kept folder, and a listing spelled in upper case, must read nothing
    // more.
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(
            files_->FilePresent(install_.gamePath() + "\\addons\\b" + std::to_string(i) + ".pbo"));
    }
    EXPECT_EQ(files_->ListFiles(install_.gamePath() + "\\ADDONS", "*").names, Names{"a.pbo"});
    EXPECT_EQ(DirectoryReadCount(), afterBoth);
}

TEST_F(WineFileOpsTest, WinesHiddenAndSystemAttributesHideFiles) {
    for (const char* name : {"save.fps", "save1.fps", "save2.fps", "save3.fps"})
        WriteFile(install_.addons() / name);
    // Writes Wine's attribute text straight into the extended attribute, with no terminator.
    const auto mark = [&](const char* name, const char* value) {
        return ::setxattr((install_.addons() / name).c_str(), "user.DOSATTRIB", value,
                          std::strlen(value), 0) == 0;
    };
    // 0x2 is the hidden bit. A file system without user attributes skips the test here.
    if (!mark("save.fps", "0x2")) GTEST_SKIP() << "no user attributes on this file system";
    // 0x4 is the system bit, which also hides the file, even when the name is looked up in upper
    // case.
    ASSERT_TRUE(mark("save1.fps", "0x4"));
    ASSERT_TRUE(mark("save2.fps", "0x21"));  // read-only and archive: still listed
    EXPECT_FALSE(files_->FilePresent(Addon("save.fps")));
    EXPECT_FALSE(files_->FilePresent(Addon("SAVE1.FPS")));
    EXPECT_TRUE(files_->FilePresent(Addon("save2.fps")));
    // save3 carries no attribute and is listed.
    EXPECT_EQ(files_->ListFiles(Addons(), "*.fps").names, (Names{"save2.fps", "save3.fps"}));
}

TEST_F(WineFileOpsTest, HidingAFileAfterItWasListedHidesIt) {
    WriteFile(install_.addons() / "a.pbo");
    WriteFile(install_.addons() / "B.PBO");
    // Listing first puts the folder into the kept state before the attribute changes.
    EXPECT_EQ(files_->ListFiles(Addons(), "*.pbo").names, (Names{"a.pbo", "B.PBO"}));
    // Wine's attrib sets the attribute without touching the folder.
    if (::setxattr((install_.addons() / "B.PBO").c_str(), "user.DOSATTRIB", "0x2", 3, 0) != 0) {
        GTEST_SKIP() << "no user attributes on this file system";
    }
    // The listing must reflect the new attribute even though the folder itself is unchanged.
    EXPECT_EQ(files_->ListFiles(Addons(), "*.pbo").names, Names{"a.pbo"});
    EXPECT_FALSE(files_->FilePresent(Addon("b.pbo")));
}

TEST_F(WineFileOpsTest, DotNamesStandForHiddenFiles) {
    // A leading dot hides a file just as the hidden attribute does.
    WriteFile(install_.addons() / ".hidden.pbo");
    WriteFile(install_.addons() / "shown.pbo");
    EXPECT_FALSE(files_->FilePresent(Addon(".hidden.pbo")));
    EXPECT_EQ(files_->ListFiles(Addons(), "*.pbo").names, Names{"shown.pbo"});
}

TEST_F(WineFileOpsTest, WritingKeepsALinkAndTheFilesPermissions) {
    // The link in addons points to a file in another folder, and that file's permissions are
    // owner-only.
    const fs::path shared = temp_.path() / "shared";
    fs::create_directory(shared);
    WriteFile(shared / "mission.txt", "old");
    fs::permissions(shared / "mission.txt", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(shared / "mission.txt", install_.addons() / "mission.txt");
    WriteFile(install_.addons() / "own.txt", "old");
    fs::permissions(install_.addons() / "own.txt",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // The write goes through a differently cased name, which must resolve to the link.
    ASSERT_TRUE(files_->WriteFile(Addon("MISSION.TXT"), "new").ok);
    ASSERT_TRUE(files_->WriteFile(Addon("own.txt"), "new").ok);

    // The link stays a link, and the new text lands in its target.
    EXPECT_TRUE(fs::is_symlink(install_.addons() / "mission.txt"));
    EXPECT_EQ(fixtures::ReadFile(shared / "mission.txt"), "new");
    EXPECT_EQ(fs::status(shared / "mission.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    // The group read bit must survive on the plain file as well.
    EXPECT_EQ(fs::status(install_.addons() / "own.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / "own.txt"), "new");
    // No temporary file is left beside either.
    EXPECT_EQ(fixtures::FolderNames(shared), Names{"mission.txt"});
}

TEST_F(WineFileOpsTest, WritingRefusesAReadOnlyFile) {
    // With owner read only, the write must fail.
    WriteFile(install_.addons() / "kept.txt", "old");
    fs::permissions(install_.addons() / "kept.txt", fs::perms::owner_read);
    // The error carries the system's text for the failure, and the old content stays in place.
    EXPECT_EQ(files_->WriteFile(Addon("kept.txt"), "new").error, "Permission denied");
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / "kept.txt"), "old");
}

}  // namespace
}  // namespace harrowgate
