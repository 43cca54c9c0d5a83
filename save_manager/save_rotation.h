// Numbered backups of a campaign's save.fps, made and undone by renaming: BackupSave moves the
// current save to the first free number, ReinstateSave puts the backup below that number back,
// PurgeOldSaves deletes the backups. The numbering is read from the folder on every call.
#pragma once

#include <string>

#include "clock.h"
#include "file_ops.h"

namespace harrowgate {

struct SaveActionResult {
    int number = 0;  // the backup number used; 0 when nothing was done
    std::string fileText;
    std::string statusText;
    // The rename was refused: nothing changed on disk, `statusText` says so and `error` why.
    bool failed = false;
    std::string error;
};

struct PurgeResult {
    int purged = 0;   // backups deleted
    int refused = 0;  // backups that could not be deleted and were left
};

class SaveRotation {
  public:
    SaveRotation(FileOps& files, const SaveClock& clock) : files_(files), clock_(clock) {}

    bool SaveFilePresent(const std::string& path) const { return files_.FilePresent(path); }
    // The first backup number from 1 upward whose file is not present.
    long FirstFreeBackupNumber(const std::string& folder) const;

    SaveActionResult BackupSave(const std::string& folder) const;
    SaveActionResult ReinstateSave(const std::string& folder) const;
    PurgeResult PurgeOldSaves(const std::string& folder) const;

  private:
    long FirstFree(const std::string& folder, long limit) const;
    std::string TimeStamp() const;

    FileOps& files_;
    const SaveClock& clock_;
};

std::string CurrentSavePath(const std::string& folder);
std::string BackupPath(const std::string& folder, long number);
std::string PurgeReport(int count);

}  // namespace harrowgate
