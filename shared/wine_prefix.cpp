#include "wine_prefix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace harrowgate {
namespace {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/";
}

}  // namespace

std::string WinePrefixPath() {
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0') {
        return prefix;
    }
    return HomeFolder() + "/.wine";
}

std::string WinePrefixOrigin() {
    const char* prefix = std::getenv("WINEPREFIX");
    return (prefix != nullptr && *prefix != '\0') ? "WINEPREFIX" : "the default ~/.wine";
}

}  // namespace harrowgate
