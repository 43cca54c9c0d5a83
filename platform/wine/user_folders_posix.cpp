// Off Windows: the XDG base folders, with their documented defaults.
#include <cstdlib>

#include "user_folders.h"
#include "wine_prefix.h"

namespace harrowgate {
namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The XDG rule: an unset, empty or relative value is ignored.
std::string BaseFolder(const char* name, const std::string& fallback) {
    const std::string value = Variable(name);
    return value.starts_with('/') ? value : fallback;
}

}  // namespace

UserFolders SystemUserFolders() {
    UserFolders folders;
    folders.home = HomeFolder();
    folders.configHome = BaseFolder("XDG_CONFIG_HOME", folders.home + "/.config");
    folders.dataHome = BaseFolder("XDG_DATA_HOME", folders.home + "/.local/share");
    folders.gameUserOverride = Variable("POSEIDON_USER_DIR");
    return folders;
}

}  // namespace harrowgate
