// The drive selector: the system's drives, each remembering the folder last open on it (its
// current folder, as Windows keeps one per drive).
#pragma once

#include <QComboBox>
#include <QString>
#include <vector>

#include "file_ops.h"

namespace harrowgate {

struct Drive {
    QString label;
    QString root;  // with a trailing separator
};

// Drive letters where the system has them; elsewhere the root, the Wine prefix's drive letters
// (named with `location`, where the prefix came from) and the mounted volumes a user would pick
// (home, removable media).
std::vector<Drive> SystemDrives(FileOps& files, const QString& location = "Wine");

class DriveList : public QComboBox {
    Q_OBJECT
  public:
    DriveList(std::vector<Drive> drives, QWidget* parent = nullptr);

    // Shows the drive that holds `folder`; true when that changed the drive shown.
    bool ShowDriveOf(const QString& folder);
    // The current folder of the drive shown.
    QString CurrentFolder() const;
    void RememberFolder(const QString& folder);

  private:
    int DriveIndexOf(const QString& folder) const;

    std::vector<Drive> drives_;
    std::vector<QString> currentFolders_;
};

}  // namespace harrowgate
