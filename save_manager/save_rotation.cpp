#include "save_rotation.h"

#include <cstdio>
#include <limits>

namespace harrowgate {
namespace {

// The reinstatement counted with a 16-bit counter; past it, it does nothing.
constexpr long kReinstateLimit = 32767;

std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

std::string CurrentSavePath(const std::string& folder) {
    return folder + "\\save.fps";
}

std::string BackupPath(const std::string& folder, long number) {
    return folder + "\\save" + std::to_string(number) + ".fps";
}

std::string PurgeReport(int count) {
    return std::to_string(count) + " old save file/s purged";
}

long SaveRotation::FirstFree(const std::string& folder, long limit) const {
    for (long number = 1; number <= limit; ++number) {
        if (!SaveFilePresent(BackupPath(folder, number))) return number;
    }
    return 0;
}

long SaveRotation::FirstFreeBackupNumber(const std::string& folder) const {
    return FirstFree(folder, std::numeric_limits<long>::max());
}

std::string SaveRotation::TimeStamp() const {
    const TimeOfDay now = clock_.Now();
    return TwoDigits(now.hour) + clock_.TimeSeparator() + TwoDigits(now.minute);
}

SaveActionResult SaveRotation::BackupSave(const std::string& folder) const {
    if (!SaveFilePresent(CurrentSavePath(folder))) return {};
    const long number = FirstFreeBackupNumber(folder);
    const FileResult renamed = files_.Rename(CurrentSavePath(folder), BackupPath(folder, number));
    if (!renamed.ok) {
        return {0, {}, "Backup failed @ " + TimeStamp(), true, renamed.error};
    }
    return {static_cast<int>(number),
            "\\save" + std::to_string(number) + ".fps",
            "Last save file created @ " + TimeStamp(),
            false,
            {}};
}

SaveActionResult SaveRotation::ReinstateSave(const std::string& folder) const {
    if (!SaveFilePresent(CurrentSavePath(folder))) return {};
    const long number = FirstFree(folder, kReinstateLimit) - 1;
    if (number <= 0) return {};
    // One atomic replace: a refused move leaves the current save where it was.
    const FileResult replaced = files_.Replace(BackupPath(folder, number), CurrentSavePath(folder));
    if (!replaced.ok) {
        return {0, {}, "Reinstatement failed @ " + TimeStamp(), true, replaced.error};
    }
    return {static_cast<int>(number),
            "reinstated save" + std::to_string(number) + ".fps",
            "Last save file reinstated @ " + TimeStamp(),
            false,
            {}};
}

PurgeResult SaveRotation::PurgeOldSaves(const std::string& folder) const {
    PurgeResult result;
    for (long number = 1; SaveFilePresent(BackupPath(folder, number)); ++number) {
        // A backup that cannot be deleted stays; the ones after it are still purged.
        if (files_.Delete(BackupPath(folder, number)).ok) {
            ++result.purged;
        } else {
            ++result.refused;
        }
    }
    return result;
}

}  // namespace harrowgate
