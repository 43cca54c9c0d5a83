/*
 * Keeps the drive list and, in a parallel vector with the same indexes, each drive's current
 * folder, which starts at its root. A folder belongs to the drive with the longest root that
 * prefixes it once separators and case are normalized. RememberFolder and NameDrive both go
 * through that lookup and do nothing for a folder on no drive.
 */
#include "drive_list.h"

#include "name_matching.h"

namespace harrowgate {
namespace {

// Compared with either separator and in any letter case, as drive roots are written.
std::string Comparable(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    // The trailing slash keeps root "/mnt/a" from claiming "/mnt/ab", because "/mnt/ab/" does not
    // start with "/mnt/a/".
    if (!path.ends_with('/')) path += '/';
    return FoldCase(path);
}

}  // namespace

DriveList::DriveList(std::vector<Drive> drives) : drives_(std::move(drives)) {
    for (const Drive& drive : drives_) currentFolders_.push_back(drive.root);
}

int DriveList::IndexOf(const std::string& folder) const {
    const std::string wanted = Comparable(folder);
    int best = -1;
    for (int index = 0; index < static_cast<int>(drives_.size()); ++index) {
        const std::string& root = drives_[static_cast<std::size_t>(index)].root;
        // With roots "/" and "/home", folder "/home/x" matches both, and the longer "/home" wins.
        if (wanted.starts_with(Comparable(root)) &&
            (best < 0 || root.size() > drives_[static_cast<std::size_t>(best)].root.size())) {
            best = index;
        }
    }
    return best;
}

std::string DriveList::CurrentFolder(int index) const {
    if (index < 0 || index >= static_cast<int>(drives_.size())) return {};
    return currentFolders_[static_cast<std::size_t>(index)];
}

void DriveList::RememberFolder(const std::string& folder) {
    const int index = IndexOf(folder);
    if (index >= 0) currentFolders_[static_cast<std::size_t>(index)] = folder;
}

void DriveList::NameDrive(const std::string& folder, const std::string& name) {
    const int index = IndexOf(folder);
    if (index < 0) return;
    Drive& drive = drives_[static_cast<std::size_t>(index)];
    // A name given earlier is cut off first, so "c: (Old)" becomes "c: (New)" instead of stacking
    // both names.
    if (drive.label.ends_with(')')) {
        if (const auto open = drive.label.rfind(" ("); open != std::string::npos) {
            drive.label.resize(open);
        }
    }
    drive.label += " (" + name + ")";
    // The selector is narrower than an edition's name: hovering shows it whole.
    drive.toolTip = drive.toolTip.empty() ? name : name + "\n" + drive.toolTip;
}

}  // namespace harrowgate
