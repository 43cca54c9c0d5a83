// The drive selector as the save manager's form keeps it: the system's drives, each remembering
// the folder last open on it (its current folder, as Windows keeps one per drive).
#pragma once

#include <string>
#include <vector>

#include "drives.h"

namespace harrowgate {

class DriveList {
  public:
    explicit DriveList(std::vector<Drive> drives);

    const std::vector<Drive>& drives() const { return drives_; }
    // The drive that holds `folder` (the longest root that contains it), or -1.
    int IndexOf(const std::string& folder) const;
    // The current folder of drive `index`; empty for no drive.
    std::string CurrentFolder(int index) const;
    void RememberFolder(const std::string& folder);
    // Names in the label (and the tool tip) of the drive that holds `folder` what was found there
    // ("c: (Cold War Assault 1.99, Steam)"), in place of where the drive came from.
    void NameDrive(const std::string& folder, const std::string& name);

  private:
    std::vector<Drive> drives_;
    std::vector<std::string> currentFolders_;
};

}  // namespace harrowgate
