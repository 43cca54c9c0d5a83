// The drives on Windows: the drive letters, named as the classic drive list named them.
#include <windows.h>

#include <cctype>
#include <cstring>

#include "drives.h"

namespace harrowgate {

std::vector<Drive> SystemDrives(FileOps&, const std::string&) {
    std::vector<Drive> drives;
    char buffer[512];
    const DWORD size = GetLogicalDriveStringsA(sizeof buffer, buffer);
    if (size == 0 || size >= sizeof buffer) return drives;
    // An empty floppy or disc drive must not ask the user to insert one.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    for (const char* root = buffer; *root != '\0'; root += std::strlen(root) + 1) {
        std::string label(1, static_cast<char>(std::tolower(static_cast<unsigned char>(root[0]))));
        label += ':';
        const UINT type = GetDriveTypeA(root);
        char volume[MAX_PATH + 1] = "";
        if ((type == DRIVE_FIXED || type == DRIVE_RAMDISK) &&
            GetVolumeInformationA(root, volume, sizeof volume, nullptr, nullptr, nullptr, nullptr,
                                  0) &&
            volume[0] != '\0') {
            label += std::string(" [") + volume + "]";
        }
        drives.push_back({label, root, ""});
    }
    SetErrorMode(oldMode);
    return drives;
}

}  // namespace harrowgate
