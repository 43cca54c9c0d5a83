// The desktop's file manager, through xdg-open (false, harmlessly, where none is installed).
#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "folder_opener.h"

namespace harrowgate {
namespace {

class DesktopFolderOpener final : public FolderOpener {
  public:
    bool OpenFolder(const std::string& folder) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(folder)));
    }
};

}  // namespace

std::unique_ptr<FolderOpener> MakeSystemFolderOpener() {
    return std::make_unique<DesktopFolderOpener>();
}

}  // namespace harrowgate
