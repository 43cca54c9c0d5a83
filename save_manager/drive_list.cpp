#include "drive_list.h"

#include <QDir>
#include <QStorageInfo>

namespace harrowgate {
namespace {

QString WithSeparator(QString path) {
    if (!path.endsWith('/')) path += '/';
    return path;
}

bool IsUnder(const QString& folder, const QString& root) {
    return WithSeparator(QDir::fromNativeSeparators(folder)).startsWith(root, Qt::CaseInsensitive);
}

}  // namespace

std::vector<Drive> SystemDrives(FileOps& files, const QString& location) {
    std::vector<Drive> drives;
    const QFileInfoList roots = QDir::drives();
    if (!(roots.size() == 1 && roots.front().absoluteFilePath() == "/")) {
        for (const QFileInfo& root : roots) {
            const QString path = WithSeparator(root.absoluteFilePath());
            drives.push_back({QDir::toNativeSeparators(path).chopped(1).toLower(), path});
        }
        return drives;
    }
    drives.push_back({"/", "/"});
    for (char letter = 'c'; letter <= 'z'; ++letter) {
        const auto native = files.NativeFolder(std::string(1, letter) + ":\\");
        if (native && *native != "/") {
            drives.push_back({QString("%1: (%2)").arg(letter).arg(location),
                              WithSeparator(QString::fromLocal8Bit(*native))});
        }
    }
    drives.push_back({"~ (home)", WithSeparator(QDir::homePath())});
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = WithSeparator(volume.rootPath());
        if (volume.isValid() && (root.startsWith("/media/") || root.startsWith("/run/media/") ||
                                 root.startsWith("/mnt/"))) {
            drives.push_back({volume.displayName(), root});
        }
    }
    return drives;
}

DriveList::DriveList(std::vector<Drive> drives, QWidget* parent)
    : QComboBox(parent), drives_(std::move(drives)) {
    for (const Drive& drive : drives_) {
        addItem(drive.label);
        // Where the drive is on this system: the prefix's folder, for a Wine drive.
        setItemData(count() - 1, QDir::toNativeSeparators(drive.root), Qt::ToolTipRole);
        currentFolders_.push_back(drive.root);
    }
}

int DriveList::DriveIndexOf(const QString& folder) const {
    int best = -1;
    for (int index = 0; index < static_cast<int>(drives_.size()); ++index) {
        if (IsUnder(folder, drives_[index].root) &&
            (best < 0 || drives_[index].root.size() > drives_[best].root.size())) {
            best = index;
        }
    }
    return best;
}

bool DriveList::ShowDriveOf(const QString& folder) {
    const int index = DriveIndexOf(folder);
    if (index < 0 || index == currentIndex()) return false;
    setCurrentIndex(index);
    return true;
}

QString DriveList::CurrentFolder() const {
    const int index = currentIndex();
    return index >= 0 ? currentFolders_[index] : QString();
}

void DriveList::RememberFolder(const QString& folder) {
    const int index = DriveIndexOf(folder);
    if (index >= 0) currentFolders_[index] = folder;
}

}  // namespace harrowgate
