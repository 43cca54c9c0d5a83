// Finds the game as players have it, in a fixed order: the retail game's own key first, exactly
// as the programs always read it, and only where that holds nothing, Cold War Assault 1.99 by its
// own key, by Steam's records and by GOG's, and (for the save manager) the Remastered edition's
// profiles in the user's own folders. Hands the rest of the program a game folder, a player and
// the campaigns folder; nothing else knows about editions. Each place looked at, and what it
// held, goes to the diagnostics.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_location.h"
#include "user_folders.h"

namespace harrowgate {

class Diagnostics;
class FileOps;

inline constexpr const char* kColdWarAssaultKey =
    "Software\\Bohemia Interactive Studio\\ColdWarAssault";
inline constexpr const char* kGogGameKey = "Software\\GOG.com\\Games\\1207658661";
inline constexpr const char* kSteamKey = "Software\\Valve\\Steam";
inline constexpr const char* kSteamUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Steam App 65790";
inline constexpr const char* kSteamAppManifest = "appmanifest_65790.acf";
inline constexpr const char* kSteamDefaultFolder = "ARMA Cold War Assault";
// Below the user folders the Remastered edition keeps its profiles in.
inline constexpr const char* kRemasteredUserFolder = "CWR";

struct GameInstall {
    // The classic game folder, whose addon folders the addon manager works on; empty when only
    // a Remastered profile was found.
    std::string gamePath;
    std::string playerName;       // save manager only
    std::string campaignsFolder;  // save manager only: the folder it opens
    // The edition and where it was found, for the window: "Cold War Assault 1.99, Steam".
    // Empty for the retail game, which the window names as it always did.
    std::string label;
    // A run-time error of the registry reader, shown (titled with the program's name) before
    // the fatal message.
    std::string errorMessage;
    // The message that ends the program when no edition was found.
    std::string fatalMessage;

    bool Found() const { return fatalMessage.empty(); }
};

class GameFinder {
  public:
    virtual ~GameFinder() = default;
    // The addon manager asks for the game folder; the save manager (`withPlayer`) also for the
    // player and the campaigns folder to open.
    virtual GameInstall Find(bool withPlayer) = 0;
};

class EditionSearch final : public GameFinder {
  public:
    // `placeLabel` names where the registry read is ("Lutris: cwa"); empty on Windows.
    EditionSearch(FileOps& files, Diagnostics& diagnostics, UserFolders folders,
                  std::string placeLabel);
    GameInstall Find(bool withPlayer) override;

  private:
    FileOps& files_;
    Diagnostics& diagnostics_;
    UserFolders folders_;
    std::string placeLabel_;
};

// The search with this system's folders and registry.
std::unique_ptr<GameFinder> MakeSystemGameFinder(FileOps& files, Diagnostics& diagnostics);

// The registry records that mark a Wine prefix as holding a later edition, in the order the
// search prefers them, for the prefix search at start.
std::vector<RegistryMark> LaterEditionMarks();

}  // namespace harrowgate
