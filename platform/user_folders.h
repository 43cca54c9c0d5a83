// The user's own folders, where programs keep their settings and saves, as this system names
// them. A member the system has no such folder for is empty.
#pragma once

#include <string>

namespace harrowgate {

struct UserFolders {
    std::string roamingData;  // Windows: %APPDATA%
    std::string localData;    // Windows: %LOCALAPPDATA%, which holds the virtual store
    std::string configHome;   // off Windows: $XDG_CONFIG_HOME, else ~/.config
    std::string dataHome;     // off Windows: $XDG_DATA_HOME, else ~/.local/share
    std::string home;         // off Windows: the home folder
    // $POSEIDON_USER_DIR, by which a player moves the Remastered game's user folder; else empty.
    std::string gameUserOverride;
};

UserFolders SystemUserFolders();

}  // namespace harrowgate
