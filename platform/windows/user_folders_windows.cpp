// On Windows the profile's folders come from the environment Windows sets for every process.
#include <windows.h>

#include "user_folders.h"

namespace harrowgate {
namespace {

std::string Variable(const char* name) {
    char buffer[MAX_PATH + 1];
    const DWORD size = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    return size > 0 && size < sizeof buffer ? std::string(buffer, size) : std::string();
}

}  // namespace

UserFolders SystemUserFolders() {
    UserFolders folders;
    folders.roamingData = Variable("APPDATA");
    folders.localData = Variable("LOCALAPPDATA");
    folders.gameUserOverride = Variable("POSEIDON_USER_DIR");
    return folders;
}

}  // namespace harrowgate
