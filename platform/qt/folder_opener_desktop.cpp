// The desktop's file manager, through xdg-open (false, harmlessly, where none is installed).
#include <QByteArray>
#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "folder_opener.h"

namespace harrowgate {
namespace {

class DesktopFolderOpener final : public FolderOpener {
  public:
    bool OpenFolder(const std::string& folder) override {
        // Percent-encoded bytes, so that a name in another encoding reaches the file manager as
        // it is on disk.
        const QByteArray path = QByteArray::fromStdString(folder).toPercentEncoding("/");
        return QDesktopServices::openUrl(QUrl::fromEncoded("file://" + path, QUrl::StrictMode));
    }
};

}  // namespace

std::unique_ptr<FolderOpener> MakeSystemFolderOpener() {
    return std::make_unique<DesktopFolderOpener>();
}

}  // namespace harrowgate
