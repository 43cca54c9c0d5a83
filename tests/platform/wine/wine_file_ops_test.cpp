// File operations off Windows: Windows paths resolved inside the Wine prefix, dot-names and
// Wine's attributes as hidden files, and the cost of resolving names.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/xattr.h>

#include <csignal>

#include <cstring>
#include <filesystem>

#include "file_ops_fixture.h"

namespace harrowgate {
namespace {

namespace fs = std::filesystem;
using fixtures::WriteFile;
using Names = std::vector<std::string>;

class WineFileOpsTest : public FileOpsTest {};

TEST_F(WineFileOpsTest, ResolvesWindowsPathsInsideThePrefix) {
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

// A folder is read once and then kept; the folders on the way cost a scan only where the path
// spells a name in another letter case.
TEST_F(WineFileOpsTest, EachFolderIsReadOnceHoweverManyLookups) {
    WriteFile(install_.addons() / "a.pbo");
    const std::size_t before = DirectoryReadCount();
    EXPECT_TRUE(files_->FilePresent(install_.gamePath() + "\\AddOns\\a.pbo"));
    EXPECT_EQ(DirectoryReadCount(), before + 1);
    EXPECT_TRUE(files_->FilePresent(install_.gamePath() + "\\addons\\A.PBO"));
    const std::size_t afterBoth = DirectoryReadCount();
    EXPECT_EQ(afterBoth, before + 2);  // the game folder, for "addons"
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
    EXPECT_EQ(files_->ListFiles(Addons(), "*.fps").names, (Names{"save2.fps", "save3.fps"}));
}

TEST_F(WineFileOpsTest, HidingAFileAfterItWasListedHidesIt) {
    WriteFile(install_.addons() / "a.pbo");
    WriteFile(install_.addons() / "B.PBO");
    EXPECT_EQ(files_->ListFiles(Addons(), "*.pbo").names, (Names{"a.pbo", "B.PBO"}));
    // Wine's attrib sets the attribute without touching the folder.
    if (::setxattr((install_.addons() / "B.PBO").c_str(), "user.DOSATTRIB", "0x2", 3, 0) != 0) {
        GTEST_SKIP() << "no user attributes on this file system";
    }
    EXPECT_EQ(files_->ListFiles(Addons(), "*.pbo").names, Names{"a.pbo"});
    EXPECT_FALSE(files_->FilePresent(Addon("b.pbo")));
}

TEST_F(WineFileOpsTest, DotNamesStandForHiddenFiles) {
    WriteFile(install_.addons() / ".hidden.pbo");
    WriteFile(install_.addons() / "shown.pbo");
    EXPECT_FALSE(files_->FilePresent(Addon(".hidden.pbo")));
    EXPECT_EQ(files_->ListFiles(Addons(), "*.pbo").names, Names{"shown.pbo"});
}

// Letter case beyond ASCII is ignored as on Windows, on whole characters.
TEST_F(WineFileOpsTest, NamesMatchIgnoringCaseBeyondAscii) {
    WriteFile(install_.addons() / "n\xc3\xa4m\xc3\xa9.pbo", "addon");
    fs::create_directories(install_.game() / "\xd0\x9a\xd0\xbb\xd1\x8e\xd1\x87");
    EXPECT_TRUE(files_->FilePresent(Addon("N\xc3\x84M\xc3\x89.PBO")));
    EXPECT_TRUE(files_->FolderExists(install_.gamePath() + "\\\xd0\x9a\xd0\x9b\xd0\xae\xd0\xa7"));
    // Another spelling of the file's own name is no other file: the case-only rename is made.
    EXPECT_TRUE(
        files_->Rename(Addon("n\xc3\xa4m\xc3\xa9.pbo"), Addon("N\xc3\x84M\xc3\x89.pbo")).ok);
    EXPECT_EQ(fixtures::FolderNames(install_.addons()), Names{"N\xc3\x84M\xc3\x89.pbo"});
}

// A path ends at its first NUL, as the Windows API reads it: "C:\..<NUL>" is "C:\..", which
// stays on drive C, and never the prefix's own folder that the system call would reach.
TEST_F(WineFileOpsTest, APathEndsAtItsFirstNul) {
    WriteFile(install_.prefix() / "outside.txt");
    WriteFile(install_.prefix() / "drive_c" / "inside.txt");
    WriteFile(install_.addons() / "h.pbo");
    WriteFile(install_.addons() / "shown.pbo");
    const std::string climb("C:\\..\0", 6);
    EXPECT_EQ(files_->ListFiles(climb, "*").names, Names{"inside.txt"});
    EXPECT_FALSE(files_->FilePresent(climb + "\\outside.txt"));
    EXPECT_TRUE(files_->FilePresent(std::string("C:\\..\\inside.txt\0\\..\\outside.txt", 32)));
    if (::setxattr((install_.addons() / "h.pbo").c_str(), "user.DOSATTRIB", "0x2", 3, 0) != 0) {
        GTEST_SKIP() << "no user attributes on this file system";
    }
    EXPECT_EQ(
        files_->ListFiles(Addons() + std::string("\\\0\0h.pbo", 8), std::string("*.pbo\0x", 7))
            .names,
        Names{"shown.pbo"});
    EXPECT_FALSE(files_->FilePresent(Addons() + std::string("\\h.pbo\0", 7)));
}

TEST_F(WineFileOpsTest, WritingKeepsALinkAndTheFilesPermissions) {
    const fs::path shared = temp_.path() / "shared";
    fs::create_directory(shared);
    WriteFile(shared / "mission.txt", "old");
    fs::permissions(shared / "mission.txt", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(shared / "mission.txt", install_.addons() / "mission.txt");
    WriteFile(install_.addons() / "own.txt", "old");
    fs::permissions(install_.addons() / "own.txt",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(files_->WriteFile(Addon("MISSION.TXT"), "new").ok);
    ASSERT_TRUE(files_->WriteFile(Addon("own.txt"), "new").ok);

    EXPECT_TRUE(fs::is_symlink(install_.addons() / "mission.txt"));
    EXPECT_EQ(fixtures::ReadFile(shared / "mission.txt"), "new");
    EXPECT_EQ(fs::status(shared / "mission.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(install_.addons() / "own.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / "own.txt"), "new");
    // No temporary file is left beside either.
    EXPECT_EQ(fixtures::FolderNames(shared), Names{"mission.txt"});
}

// A write that fails part-way (here the file size limit, as a full disk would) leaves the old
// template whole and no half-written file beside it.
TEST_F(WineFileOpsTest, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
    WriteFile(install_.addons() / "mission.txt", "old template\r\n\r\n");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileResult written = files_->WriteFile(Addon("mission.txt"), std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / "mission.txt"), "old template\r\n\r\n");
    EXPECT_EQ(fixtures::FolderNames(install_.addons()), Names{"mission.txt"});
}

TEST_F(WineFileOpsTest, WritingRefusesAReadOnlyFile) {
    WriteFile(install_.addons() / "kept.txt", "old");
    fs::permissions(install_.addons() / "kept.txt", fs::perms::owner_read);
    EXPECT_EQ(files_->WriteFile(Addon("kept.txt"), "new").error, "Permission denied");
    EXPECT_EQ(fixtures::ReadFile(install_.addons() / "kept.txt"), "old");
}

}  // namespace
}  // namespace harrowgate
