/*
 * Tests SaveRotation directly on temporary folders through the real file operations, at times
 * wrapped in FaultyFileOps to refuse chosen operations, count presence tests or fake presence.
 * Each folder is filled with files whose content is their own name, so any rename or move shows in
 * Contents. A table of cases covers backup, which renames save.fps to the first free saveN.fps;
 * reinstate, which moves the backup just below that number over save.fps; and purge, which deletes
 * save1 upward until the first gap. Further tests cover missing folders, hidden saves, time
 * stamps, Windows paths, refused operations, scale and a randomised check that content is not
 * lost.
 */
#include "save_rotation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <set>

#include "fake_install.h"
#include "faulty_file_ops.h"
#include "fixed_clock.h"
#include "platform.h"
#include "temp_folder.h"

namespace harrowgate {
namespace {

namespace fs = std::filesystem;
using fixtures::FaultyFileOps;
using fixtures::FileOp;
using Files = std::map<std::string, std::string>;  // name -> content

using fixtures::FixedClock;

// A campaign folder of files whose content is their own first name, so that any move shows.
class CampaignFolder {
  public:
    explicit CampaignFolder(const std::vector<std::string>& names) {
        fs::create_directories(folder_);
        // Each file's content is its own name, e.g. save2.fps holds "save2.fps".
        for (const auto& name : names) fixtures::WriteFile(folder_ / name, name);
    }
    std::string path() const { return folder_.string(); }
    const fs::path& host() const { return folder_; }
    Files Contents() const {
        Files files;
        for (const auto& name : fixtures::FolderNames(folder_))
            files[name] = fixtures::ReadFile(folder_ / name);
        return files;
    }

  private:
    fixtures::TempFolder temp_;
    // Declared after temp_, so the path is built from a temporary folder that already exists.
    fs::path folder_ = temp_.path() / "campaigns" / "1985";
};

// The expected map for files left as written: each name mapped to itself.
Files Unchanged(const std::vector<std::string>& names) {
    Files files;
    for (const auto& name : names) files[name] = name;
    return files;
}

enum class Action { Backup, Reinstate, Purge };

struct RotationCase {
    const char* label;
    std::vector<std::string> before;
    Action action;
    // Purge cases check only this count; the texts are left empty for purge and for actions that
    // do nothing.
    int number;  // backup number used, or count purged
    const char* fileText;
    const char* statusText;
    Files after;
    friend std::ostream& operator<<(std::ostream& out, const RotationCase& c) {
        return out << c.label;
    }
};

class SaveRotationTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(SaveRotationTest, ActsOnTheNumberingAsFound) {
    const auto& c = GetParam();
    CampaignFolder campaign(c.before);
    const auto files = MakeSystemFileOps();
    const FixedClock clock(14, 5, ":");
    const SaveRotation rotation(*files, clock);
    // A purge result is checked for its count alone; backup and reinstate also check both texts
    // and that no failure was reported.
    if (c.action == Action::Purge) {
        EXPECT_EQ(rotation.PurgeOldSaves(campaign.path()).purged, c.number);
    } else {
        const auto result = c.action == Action::Backup ? rotation.BackupSave(campaign.path())
                                                       : rotation.ReinstateSave(campaign.path());
        EXPECT_EQ(result.number, c.number);
        EXPECT_EQ(result.fileText, c.fileText);
        EXPECT_EQ(result.statusText, c.statusText);
        EXPECT_FALSE(result.failed);
    }
    EXPECT_EQ(campaign.Contents(), c.after);
}

const std::vector<std::string> kGap = {"save.fps", "save1.fps", "save2.fps", "save4.fps"};
const std::vector<std::string> kTen = {"save.fps",  "save1.fps", "save2.fps", "save3.fps",
                                       "save4.fps", "save5.fps", "save6.fps", "save7.fps",
                                       "save8.fps", "save9.fps", "save10.fps"};
const char* const kCreated = "Last save file created @ 14:05";
const char* const kReinstated = "Last save file reinstated @ 14:05";

// An empty content string removes the name: changes {{"save.fps", ""}, {"save3.fps", "save.fps"}}
// drop save.fps and add save3.fps holding the old save.
Files With(Files files, const std::map<std::string, std::string>& changes) {
    for (const auto& [name, content] : changes) {
        if (content.empty()) {
            files.erase(name);
        } else {
            files[name] = content;
        }
    }
    return files;
}

// Names are matched without regard to case: SAVE2.FPS counts as taken, so the backup uses 3, and
// SAVE.FPS counts as the current save, so SAVE2.FPS's content is moved in under the name SAVE.FPS.
// kTen checks that numbers past 9 are compared as numbers, giving 11 for the backup and 10 for the
// reinstate.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRotationTest,
    ::testing::Values(
        RotationCase{"OnlySaveBackup",
                     {"save.fps"},
                     Action::Backup,
                     1,
                     "\\save1.fps",
                     kCreated,
                     {{"save1.fps", "save.fps"}}},
        RotationCase{"OnlySaveReinstate",
                     {"save.fps"},
                     Action::Reinstate,
                     0,
                     "",
                     "",
                     Unchanged({"save.fps"})},
        RotationCase{"GapBackupFillsIt", kGap, Action::Backup, 3, "\\save3.fps", kCreated,
                     With(Unchanged(kGap), {{"save.fps", ""}, {"save3.fps", "save.fps"}})},
        RotationCase{"GapReinstateTakesTheOneBelow", kGap, Action::Reinstate, 2,
                     "reinstated save2.fps", kReinstated,
                     With(Unchanged(kGap), {{"save2.fps", ""}, {"save.fps", "save2.fps"}})},
        RotationCase{"GapPurgeStopsThere", kGap, Action::Purge, 2, "", "",
                     With(Unchanged(kGap), {{"save1.fps", ""}, {"save2.fps", ""}})},
        RotationCase{"TenBackupMakesEleven", kTen, Action::Backup, 11, "\\save11.fps", kCreated,
                     With(Unchanged(kTen), {{"save.fps", ""}, {"save11.fps", "save.fps"}})},
        RotationCase{"TenReinstateTakesTen", kTen, Action::Reinstate, 10, "reinstated save10.fps",
                     kReinstated,
                     With(Unchanged(kTen), {{"save10.fps", ""}, {"save.fps", "save10.fps"}})},
        RotationCase{"NoSaveNoBackup",
                     {"save1.fps", "save2.fps"},
                     Action::Backup,
                     0,
                     "",
                     "",
                     Unchanged({"save1.fps", "save2.fps"})},
        RotationCase{"NoSaveNoReinstate",
                     {"save1.fps", "save2.fps"},
                     Action::Reinstate,
                     0,
                     "",
                     "",
                     Unchanged({"save1.fps", "save2.fps"})},
        RotationCase{"PurgeWithoutSave",
                     {"save1.fps", "save2.fps", "other.fps"},
                     Action::Purge,
                     2,
                     "",
                     "",
                     Unchanged({"other.fps"})},
        RotationCase{
            "PurgeNothing", {"save.fps"}, Action::Purge, 0, "", "", Unchanged({"save.fps"})},
        RotationCase{
            "OtherCaseCountsAsPresent",
            {"save.fps", "save1.fps", "SAVE2.FPS"},
            Action::Backup,
            3,
            "\\save3.fps",
            kCreated,
            {{"save1.fps", "save1.fps"}, {"SAVE2.FPS", "SAVE2.FPS"}, {"save3.fps", "save.fps"}}},
        RotationCase{"OtherCaseReinstated",
                     {"SAVE.FPS", "save1.fps", "SAVE2.FPS"},
                     Action::Reinstate,
                     2,
                     "reinstated save2.fps",
                     kReinstated,
                     {{"save1.fps", "save1.fps"}, {"SAVE.FPS", "SAVE2.FPS"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SaveRotation, MissingFolderDoesNothing) {
    fixtures::TempFolder temp;
    const auto files = MakeSystemFileOps();
    const FixedClock clock(14, 5, ":");
    const SaveRotation rotation(*files, clock);
    const std::string gone = (temp.path() / "gone").string();
    // A folder that does not exist yields number 0 and a purge count of 0 rather than an error.
    EXPECT_EQ(rotation.BackupSave(gone).number, 0);
    EXPECT_EQ(rotation.ReinstateSave(gone).number, 0);
    EXPECT_EQ(rotation.PurgeOldSaves(gone).purged, 0);
}

TEST(SaveRotation, ReinstateRightAfterBackupFindsNoSave) {
    CampaignFolder campaign({"save.fps", "save1.fps"});
    const auto files = MakeSystemFileOps();
    const FixedClock clock(14, 5, ":");
    const SaveRotation rotation(*files, clock);
    // The backup takes number 2 and removes save.fps, so the reinstate that follows finds no save
    // and does nothing.
    EXPECT_EQ(rotation.BackupSave(campaign.path()).number, 2);
    EXPECT_EQ(rotation.ReinstateSave(campaign.path()).number, 0);
    EXPECT_EQ(campaign.Contents(), (Files{{"save1.fps", "save1.fps"}, {"save2.fps", "save.fps"}}));
}

TEST(SaveRotation, HiddenSaveCountsAsAbsent) {
    CampaignFolder campaign({"save.fps", "save1.fps"});
    // MarkHidden fails where the filesystem has no hidden flag, and the test is skipped there.
    if (!fixtures::MarkHidden(campaign.host() / "save.fps")) GTEST_SKIP() << "no hidden files here";
    const auto files = MakeSystemFileOps();
    const FixedClock clock(14, 5, ":");
    const SaveRotation rotation(*files, clock);
    EXPECT_EQ(rotation.BackupSave(campaign.path()).number, 0);
    EXPECT_EQ(rotation.ReinstateSave(campaign.path()).number, 0);
    EXPECT_EQ(campaign.Contents(), Unchanged({"save.fps", "save1.fps"}));
}

TEST(SaveRotation, TimeStampUsesTwoDigitsAndTheLocaleSeparator) {
    CampaignFolder campaign({"save.fps"});
    const auto files = MakeSystemFileOps();
    const FixedClock clock(9, 3, ".");
    // Hour 9 and minute 3 are padded to two digits and joined by the clock's separator.
    EXPECT_EQ(SaveRotation(*files, clock).BackupSave(campaign.path()).statusText,
              "Last save file created @ 09.03");
}

// A clock on the turn of the hour: each reading is a minute later than the one before.
class TurningClock final : public SaveClock {
  public:
    TimeOfDay Now() const override {
        ++readings;
        // The first reading is 14:59 and every later one 15:00.
        return readings == 1 ? TimeOfDay{14, 59} : TimeOfDay{15, 0};
    }
    std::string TimeSeparator() const override { return ":"; }
    // Mutable so that the const Now can count its readings.
    mutable int readings = 0;
};

TEST(SaveRotation, TimeStampIsOneReadingOfTheClock) {
    CampaignFolder campaign({"save.fps"});
    const auto files = MakeSystemFileOps();
    const TurningClock clock;
    // Two readings could pair hour 14 with minute 00; the expected 14:59 and one reading rule that
    // out.
    EXPECT_EQ(SaveRotation(*files, clock).BackupSave(campaign.path()).statusText,
              "Last save file created @ 14:59");
    EXPECT_EQ(clock.readings, 1);
}

TEST(SaveRotation, WorksOnTheGamesWindowsPath) {
    fixtures::TempFolder temp;
    const fixtures::FakeInstall install(temp.path());
    fixtures::WriteFile(install.campaigns() / "1985" / "save.fps");
    const auto files = MakeSystemFileOps();
    const FixedClock clock(14, 5, ":");
    // The backslash path is rooted in the game's Windows path and has to reach the same host
    // folder the install created.
    const std::string folder = install.gamePath() + "\\Users\\Ranger\\Saved\\campaigns\\1985";
    EXPECT_EQ(SaveRotation(*files, clock).BackupSave(folder).number, 1);
    EXPECT_EQ(fixtures::FolderNames(install.campaigns() / "1985"),
              (std::vector<std::string>{"save1.fps"}));
}

// Mended: a refused rename is reported as a failure, with nothing changed.
TEST(SaveRotationFailures, RefusedBackupIsReportedNotCelebrated) {
    CampaignFolder campaign({"save.fps", "save1.fps"});
    const auto system = MakeSystemFileOps();
    FaultyFileOps files(*system,
                        [](FileOp op, const std::string&) { return op == FileOp::Rename; });
    const FixedClock clock(14, 5, ":");
    const auto result = SaveRotation(files, clock).BackupSave(campaign.path());
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.number, 0);
    EXPECT_EQ(result.fileText, "");
    EXPECT_EQ(result.statusText, "Backup failed @ 14:05");
    // The error text is the one the faulty file operations report for a refusal.
    EXPECT_EQ(result.error, "Permission denied");
    EXPECT_EQ(campaign.Contents(), Unchanged({"save.fps", "save1.fps"}));
}

// Mended: the current save is never deleted ahead of a move that may fail.
TEST(SaveRotationFailures, RefusedReinstatementKeepsTheCurrentSave) {
    CampaignFolder campaign({"save.fps", "save1.fps", "save2.fps"});
    const auto system = MakeSystemFileOps();
    // Everything except reads is refused, so no step of the reinstatement can change the folder.
    FaultyFileOps files(*system, [](FileOp op, const std::string&) { return op != FileOp::Read; });
    const FixedClock clock(14, 5, ":");
    const auto result = SaveRotation(files, clock).ReinstateSave(campaign.path());
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.number, 0);
    EXPECT_EQ(result.statusText, "Reinstatement failed @ 14:05");
    EXPECT_EQ(campaign.Contents(), Unchanged({"save.fps", "save1.fps", "save2.fps"}));
}

// Mended: only deleted backups are counted, and a stuck one does not stop the purge.
TEST(SaveRotationFailures, PurgeCountsOnlyWhatItDeleted) {
    CampaignFolder campaign({"save.fps", "save1.fps", "save2.fps", "save3.fps"});
    const auto system = MakeSystemFileOps();
    // Only the delete of save1.fps is refused; the purge still goes on to save2 and save3.
    FaultyFileOps files(*system, [](FileOp op, const std::string& path) {
        return op == FileOp::Delete && path.ends_with("save1.fps");
    });
    const FixedClock clock(14, 5, ":");
    const auto result = SaveRotation(files, clock).PurgeOldSaves(campaign.path());
    EXPECT_EQ(result.purged, 2);
    EXPECT_EQ(result.refused, 1);
    EXPECT_EQ(campaign.Contents(), Unchanged({"save.fps", "save1.fps"}));
}

TEST(SaveRotationFailures, ReadOnlyBackupIsLeftAndNotCounted) {
    CampaignFolder campaign({"save1.fps", "save2.fps"});
    // With save1.fps read-only the purge leaves it and deletes save2.fps only.
    fs::permissions(campaign.host() / "save1.fps", fs::perms::owner_read);
    const auto files = MakeSystemFileOps();
    const FixedClock clock(14, 5, ":");
    const auto result = SaveRotation(*files, clock).PurgeOldSaves(campaign.path());
    EXPECT_EQ(result.purged, 1);
    EXPECT_EQ(campaign.Contents(), Unchanged({"save1.fps"}));
}

TEST(SaveRotationScale, ThousandsOfBackupsCostOnePresenceTestEachAndOneScan) {
    std::vector<std::string> names = {"save.fps"};
    for (int n = 1; n <= 3000; ++n) names.push_back("save" + std::to_string(n) + ".fps");
    CampaignFolder campaign(names);
    const auto system = MakeSystemFileOps();
    FaultyFileOps files(*system);
    const FixedClock clock(14, 5, ":");
    // DirectoryReadCount is compared before and after, so folder listings by the fixture do not
    // count.
    const std::size_t scansBefore = DirectoryReadCount();
    EXPECT_EQ(SaveRotation(files, clock).BackupSave(campaign.path()).number, 3001);
    // One presence test for save.fps and one for each number from 1 to 3001, where the first free
    // number is found.
    EXPECT_EQ(files.presenceTests(), 3002);  // save.fps, then 1 to 3001
    // At most one directory scan for the whole backup, however many backups exist.
    EXPECT_LE(DirectoryReadCount() - scansBefore, 1u);
}

TEST(SaveRotationScale, ReinstateDoesNothingWhenEverySixteenBitNumberIsTaken) {
    CampaignFolder campaign({"save.fps", "save32767.fps"});
    const auto system = MakeSystemFileOps();
    // Backups 1 to 32767 all present, without writing 32767 files.
    FaultyFileOps files(*system);
    // The presence rule answers instead of the disk for backup names; returning nullopt leaves
    // save.fps to the real check.
    files.SetPresence([](const std::string& path) -> std::optional<bool> {
        const auto name = path.substr(path.find_last_of("\\/") + 1);
        if (name == "save.fps") return std::nullopt;
        // Skips the four letters "save"; strtol stops at ".fps", giving the backup number.
        const long number = std::strtol(name.c_str() + 4, nullptr, 10);
        return number >= 1 && number <= 32767;
    });
    const FixedClock clock(14, 5, ":");
    const SaveRotation rotation(files, clock);
    const auto result = rotation.ReinstateSave(campaign.path());
    // With every number from 1 to 32767 taken, reinstate moves nothing and reports no failure.
    EXPECT_EQ(result.number, 0);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(campaign.Contents(), Unchanged({"save.fps", "save32767.fps"}));
    // The first free number goes past that range, so backups are not capped there.
    EXPECT_EQ(rotation.FirstFreeBackupNumber(campaign.path()), 32768);  // the backup is not limited
}

// Whatever is refused, no content disappears except a reinstated-over save and purged backups.
TEST(SaveRotationProperty, NoContentIsEverLostOtherwise) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CampaignFolder campaign({"save.fps"});
        // Seeded, so each run replays the same refusals and steps; one generator serves both, so
        // the order of file calls decides which are refused.
        std::mt19937 random(seed);
        const auto system = MakeSystemFileOps();
        // About a quarter of all file operations are refused.
        FaultyFileOps files(*system, [&](FileOp, const std::string&) { return random() % 4 == 0; });
        const FixedClock clock(14, 5, ":");
        const SaveRotation rotation(files, clock);
        int written = 1;
        // A multiset of contents, since copies of the same content may exist; it changes only when
        // the save is reinstated over, backups are purged or the game writes a new save.
        std::multiset<std::string> expected = {"save.fps"};
        auto onDisk = [&] {
            std::multiset<std::string> contents;
            for (const auto& [name, content] : campaign.Contents()) contents.insert(content);
            return contents;
        };
        for (int step = 0; step < 150; ++step) {
            const Files before = campaign.Contents();
            switch (random() % 4) {
                case 0: {
                    const auto result = rotation.BackupSave(campaign.path());
                    if (result.number > 0) {
                        EXPECT_EQ(
                            campaign.Contents().at("save" + std::to_string(result.number) + ".fps"),
                            before.at("save.fps"));
                    }
                    break;
                }
                case 1: {
                    const auto result = rotation.ReinstateSave(campaign.path());
                    if (result.number > 0) {
                        // erase(find) removes one copy of the replaced save's content, not every
                        // copy.
                        expected.erase(expected.find(before.at("save.fps")));
                        EXPECT_EQ(campaign.Contents().at("save.fps"),
                                  before.at("save" + std::to_string(result.number) + ".fps"));
                    }
                    break;
                }
                case 2: {
                    const auto result = rotation.PurgeOldSaves(campaign.path());
                    int gone = 0;
                    for (const auto& [name, content] : before) {
                        // Any name present before and missing after counts as purged, and its
                        // content leaves the expected set.
                        if (!campaign.Contents().contains(name)) {
                            expected.erase(expected.find(content));
                            ++gone;
                        }
                    }
                    // The reported count must equal the files actually gone, so refused deletes
                    // are not counted.
                    EXPECT_EQ(result.purged, gone);
                    break;
                }
                default:
                    // The game writes a new current save when there is none.
                    if (!before.contains("save.fps")) {
                        const std::string content = "game save " + std::to_string(++written);
                        fixtures::WriteFile(campaign.host() / "save.fps", content);
                        expected.insert(content);
                    }
            }
            // After each step the contents on disk must match the expected multiset exactly.
            ASSERT_EQ(onDisk(), expected) << "after step " << step;
        }
    }
}

}  // namespace
}  // namespace harrowgate
