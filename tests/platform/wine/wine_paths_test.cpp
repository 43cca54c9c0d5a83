// Kept folder listings stay true to the folder: changes made by another program are seen,
// whether the kernel reports them or only the folder's time stamp tells.
#include "wine_paths.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <cstring>

#include <filesystem>
#include <string>
#include <vector>

#include "fake_install.h"
#include "file_ops.h"
#include "temp_folder.h"

namespace harrowgate {
namespace {

namespace fs = std::filesystem;
using fixtures::WriteFile;
using Names = std::vector<std::string>;

class WinePathsTest : public ::testing::TestWithParam<bool> {
  protected:
    // The visible names, as the next file operation sees them.
    Names Visible(const fs::path& folder) {
        paths_.Begin();
        Names names;
        paths_.VisitEntries(folder.string(), [&](const DirectoryEntry& entry) {
            if (!entry.hidden) names.push_back(entry.name);
        });
        return names;
    }
    bool Hide(const fs::path& file, const char* value) {
        return ::setxattr(file.c_str(), "user.DOSATTRIB", value, std::strlen(value), 0) == 0;
    }

    fixtures::TempFolder temp_;
    const fs::path folder_ = temp_.path() / "campaign";
    WinePaths paths_{(temp_.path() / "prefix").string(), GetParam()};
};

TEST_P(WinePathsTest, SeesWhatAnotherProgramChanges) {
    for (const char* name : {"a.fps", "b.fps", "c.fps"}) WriteFile(folder_ / name);
    EXPECT_EQ(Visible(folder_), (Names{"a.fps", "b.fps", "c.fps"}));
    fs::rename(folder_ / "b.fps", folder_ / "B2.fps");
    fs::remove(folder_ / "c.fps");
    WriteFile(folder_ / "d.fps");
    fs::create_directory(folder_ / "e");
    EXPECT_EQ(Visible(folder_), (Names{"a.fps", "B2.fps", "d.fps", "e"}));
    if (!Hide(folder_ / "a.fps", "0x2")) GTEST_SKIP() << "no user attributes on this file system";
    EXPECT_EQ(Visible(folder_), (Names{"B2.fps", "d.fps", "e"}));
    ASSERT_TRUE(Hide(folder_ / "a.fps", "0x20"));
    fs::rename(folder_ / "B2.fps", folder_ / ".b.fps");  // a dot-name hides it too
    EXPECT_EQ(Visible(folder_), (Names{"a.fps", "d.fps", "e"}));
}

// The attributes of a folder's files are read through the folder's handle, each file by its
// name in it: a link is judged by the file it leads to, as a path would be.
TEST_P(WinePathsTest, FilesHiddenBeforeTheFirstReadStayHidden) {
    const fs::path folder = temp_.path() / "Program Files" / "Opération" / "AddOns";
    for (const char* name : {"a.pbo", "b.pbo", "c.pbo", "d.pbo"}) WriteFile(folder / name);
    WriteFile(temp_.path() / "elsewhere.pbo");
    if (!Hide(folder / "b.pbo", "0x2")) GTEST_SKIP() << "no user attributes on this file system";
    ASSERT_TRUE(Hide(folder / "c.pbo", "0x4"));   // system counts as hidden
    ASSERT_TRUE(Hide(folder / "d.pbo", "0x21"));  // archive and read-only do not
    ASSERT_TRUE(Hide(temp_.path() / "elsewhere.pbo", "0x2"));
    fs::create_symlink(temp_.path() / "elsewhere.pbo", folder / "link.pbo");
    EXPECT_EQ(Visible(folder), (Names{"a.pbo", "d.pbo"}));
    paths_.Begin();
    const auto hidden = paths_.FindEntry(folder.string(), "B.PBO");
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->hiddenAttribute);
}

TEST_P(WinePathsTest, AFolderMovedAwayIsNoLongerFoundWhereItWas) {
    WriteFile(folder_ / "save.fps");
    paths_.Begin();
    ASSERT_EQ(paths_.ResolveFolder(folder_.string()), folder_.string());
    ASSERT_TRUE(paths_.FindEntry(folder_.string(), "SAVE.FPS"));
    fs::rename(folder_, temp_.path() / "moved");
    paths_.Begin();
    EXPECT_EQ(paths_.ResolveFolder(folder_.string()), std::nullopt);
    // A new folder of that name is a new folder, read afresh.
    WriteFile(folder_ / "other.fps");
    EXPECT_EQ(Visible(folder_), Names{"other.fps"});
}

TEST_P(WinePathsTest, OwnRenamesNeedNoNewScan) {
    for (int i = 0; i < 50; ++i) WriteFile(folder_ / ("a" + std::to_string(i) + ".pbo"));
    EXPECT_EQ(Visible(folder_).size(), 50u);
    const std::size_t scans = DirectoryReadCount();
    for (int i = 0; i < 50; ++i) {
        const std::string from = "a" + std::to_string(i) + ".pbo";
        const std::string to = "a" + std::to_string(i) + ".pbx";
        fs::rename(folder_ / from, folder_ / to);
        paths_.NoteRemoved(folder_.string(), from);
        paths_.NoteAdded(folder_.string(), to);
        paths_.Begin();
        ASSERT_TRUE(paths_.FindEntry(folder_.string(), to)) << to;
        ASSERT_FALSE(paths_.FindEntry(folder_.string(), from)) << from;
    }
    EXPECT_EQ(DirectoryReadCount(), scans);
}

INSTANTIATE_TEST_SUITE_P(Modes, WinePathsTest, ::testing::Values(true, false),
                         [](const auto& info) {
                             return std::string(info.param ? "Reported" : "TimeStamps");
                         });

}  // namespace
}  // namespace harrowgate
