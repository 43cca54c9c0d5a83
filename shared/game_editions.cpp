#include "game_editions.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "diagnostics.h"
#include "file_ops.h"
#include "game_lookup.h"
#include "name_matching.h"
#include "registry.h"
#include "steam_vdf.h"

namespace harrowgate {
namespace {

constexpr const char* kColdWarAssault = "Cold War Assault 1.99";
constexpr const char* kRemastered = "Cold War Assault Remastered";

// A campaigns folder one edition keeps, and when a save was last written in it.
struct Campaigns {
    std::string folder;
    std::string player;
    std::string label;
    std::optional<std::int64_t> lastSave;
};

// A classic game folder, found by one of the records after the retail key.
struct Classic {
    std::string path;
    std::string label;
};

// Below a folder, in its own notation: a host path off Windows (Steam's libraries, the user's
// folders) with "/", a Windows path with "\\".
std::string Joined(const std::string& folder, std::string name) {
    const char separator = folder.starts_with('/') ? '/' : '\\';
    for (char& c : name) c = c == '\\' ? separator : c;
    if (folder.ends_with('\\') || folder.ends_with('/')) return folder + name;
    return folder + separator + name;
}

class Search {
  public:
    Search(FileOps& files, const UserFolders& folders, const std::string& placeLabel)
        : files_(files), folders_(folders), placeLabel_(placeLabel) {}

    std::vector<std::string>& said() { return said_; }

    // A game folder holds the game when it has the addon folder every edition ships.
    bool HoldsGame(const std::string& path) {
        return !path.empty() && files_.FolderExists(path + kStandardAddonsSubPath);
    }

    std::string Registry(RegistryRoot root, const char* key, const char* value) {
        const RegistryString read = ReadRegistryString(root, key, value, "");
        const char* rootName =
            root == kHkeyLocalMachine ? "HKEY_LOCAL_MACHINE\\" : "HKEY_CURRENT_USER\\";
        if (!read.errorMessage.empty()) {
            Say(rootName + std::string(key) + " " + value + ": " + read.errorMessage);
        }
        return read.value;
    }

    std::string Where(const char* edition) const {
        return placeLabel_.empty() ? edition : std::string(edition) + ", " + placeLabel_;
    }

    std::optional<Classic> ByRegistry(const char* key, const char* value, const char* edition) {
        const std::string path = Registry(kHkeyLocalMachine, key, value);
        const std::string place = std::string("HKEY_LOCAL_MACHINE\\") + key + " " + value;
        if (path.empty()) {
            Say(place + ": not there");
            return std::nullopt;
        }
        if (!HoldsGame(path)) {
            Say(place + ": names " + path + ", which does not hold the game");
            return std::nullopt;
        }
        Say(place + ": " + path);
        return Classic{path, Where(edition)};
    }

    std::optional<Classic> Steam() {
        std::vector<std::pair<std::string, std::string>> steams;
        for (auto [root, value] : {std::pair{kHkeyCurrentUser, "SteamPath"},
                                   std::pair{kHkeyLocalMachine, "InstallPath"}}) {
            const std::string folder = Registry(root, kSteamKey, value);
            if (!folder.empty()) steams.emplace_back(folder, "Steam");
        }
        if (!folders_.home.empty()) {
            steams.emplace_back(folders_.home + "/.steam/steam", "Steam");
            steams.emplace_back(folders_.home + "/.local/share/Steam", "Steam");
            steams.emplace_back(
                folders_.home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam",
                "Steam (Flatpak)");
        }
        std::vector<std::string> seen;
        for (const auto& [steam, label] : steams) {
            if (!files_.FolderExists(steam)) {
                Say("Steam " + steam + ": not there");
                continue;
            }
            std::vector<std::string> libraries{steam};
            const std::string vdf = Joined(steam, "steamapps\\libraryfolders.vdf");
            if (const FileContents list = files_.ReadFile(vdf); list.ok) {
                for (auto& library : VdfValues(list.bytes, "path")) libraries.push_back(library);
            } else {
                Say(vdf + ": " + list.error);
            }
            for (const auto& library : libraries) {
                const auto native = files_.NativeFolder(library);
                if (!native) {
                    Say("Steam library " + library + ": not there");
                    continue;
                }
                if (std::find(seen.begin(), seen.end(), *native) != seen.end()) continue;
                seen.push_back(*native);
                if (auto found = SteamLibrary(library, label)) return found;
            }
        }
        const std::string entry =
            Registry(kHkeyLocalMachine, kSteamUninstallKey, "InstallLocation");
        const std::string place =
            std::string("HKEY_LOCAL_MACHINE\\") + kSteamUninstallKey + " InstallLocation";
        if (entry.empty()) {
            Say(place + ": not there");
        } else if (!HoldsGame(entry)) {
            // Steam leaves the entry behind when the game moves to another library.
            Say(place + ": names " + entry + ", which does not hold the game");
        } else {
            Say(place + ": " + entry);
            return Classic{entry, std::string(kColdWarAssault) + ", Steam"};
        }
        return std::nullopt;
    }

    std::optional<Classic> SteamLibrary(const std::string& library, const std::string& label) {
        const std::string manifest = Joined(library, "steamapps\\") + kSteamAppManifest;
        const FileContents read = files_.ReadFile(manifest);
        if (!read.ok) {
            Say(manifest + ": not there");
            return std::nullopt;
        }
        const auto named = VdfValues(read.bytes, "installdir");
        const std::string path = Joined(library, "steamapps\\common\\") +
                                 (named.empty() ? kSteamDefaultFolder : named.front());
        if (!HoldsGame(path)) {
            Say(manifest + ": names " + path + ", which does not hold the game");
            return std::nullopt;
        }
        Say(manifest + ": " + path);
        return Classic{path, std::string(kColdWarAssault) + ", " + label};
    }

    // The first classic folder, in the order of preference; the retail key was read already.
    std::optional<Classic> ClassicFolder() {
        if (auto found = ByRegistry(kColdWarAssaultKey, "MAIN", kColdWarAssault)) return found;
        if (auto found = Steam()) return found;
        return ByRegistry(kGogGameKey, "path", (std::string(kColdWarAssault) + ", GOG").c_str());
    }

    // The newest save below a campaigns folder; nothing when it holds none.
    std::optional<std::int64_t> LastSave(const std::string& campaigns) {
        std::optional<std::int64_t> newest;
        const FileList campaignFolders = files_.ListFolders(campaigns);
        for (const auto& campaign : campaignFolders.names) {
            const std::string folder = Joined(campaigns, campaign);
            for (const auto& save : files_.ListFiles(folder, "*.fps").names) {
                if (const auto stamp = files_.StatFile(Joined(folder, save))) {
                    newest = std::max(newest.value_or(stamp->modified), stamp->modified);
                }
            }
        }
        return newest;
    }

    // Windows moves a 32-bit game's writes below Program Files into the virtual store; the game
    // then sees that copy, and so must the save manager.
    std::string StoredFolder(const std::string& folder) {
        if (folders_.localData.empty() || folder.size() < 3 || folder[1] != ':') return folder;
        const std::string stored = Joined(folders_.localData, "VirtualStore" + folder.substr(2));
        if (!files_.FolderExists(stored)) return folder;
        Say("The virtual store holds " + stored + ": the game writes there");
        return stored;
    }

    // The profiles below `usersFolder`, each with its campaigns and newest save.
    std::vector<Campaigns> Profiles(const std::string& usersFolder, const std::string& label) {
        std::vector<Campaigns> profiles;
        for (const auto& name : files_.ListFolders(usersFolder).names) {
            const std::string campaigns =
                StoredFolder(Joined(usersFolder, name + "\\Saved\\campaigns"));
            profiles.push_back({campaigns, name, label, LastSave(campaigns)});
        }
        return profiles;
    }

    // The profile whose save was written last, a lone profile, else the first.
    static std::optional<Campaigns> LatestOf(const std::vector<Campaigns>& candidates) {
        if (candidates.empty()) return std::nullopt;
        const auto latest = std::max_element(
            candidates.begin(), candidates.end(), [](const Campaigns& a, const Campaigns& b) {
                return a.lastSave.value_or(INT64_MIN) < b.lastSave.value_or(INT64_MIN);
            });
        return latest->lastSave ? *latest : candidates.front();
    }

    std::optional<Campaigns> ClassicPlayer(const Classic& classic) {
        std::string player = Registry(kHkeyCurrentUser, kColdWarAssaultKey, "Player Name");
        if (!player.empty()) {
            Say(std::string("HKEY_CURRENT_USER\\") + kColdWarAssaultKey +
                " Player Name: " + player);
            const std::string campaigns = StoredFolder(classic.path + CampaignsSubPath(player));
            return Campaigns{campaigns, player, classic.label, LastSave(campaigns)};
        }
        const std::string users = Joined(classic.path, "Users");
        auto chosen = LatestOf(Profiles(users, classic.label));
        Say(users + ": " + (chosen ? "the player " + chosen->player : "no profile"));
        return chosen;
    }

    // The profile the game records as in use, where a settings file names one that exists.
    std::optional<std::string> RecordedProfile(const std::string& userFolder,
                                               const std::vector<Campaigns>& profiles) {
        for (const char* settings : {"game.cfg", "prefs.cfg"}) {
            const FileContents read = files_.ReadFile(Joined(userFolder, settings));
            if (!read.ok) continue;
            std::size_t start = 0;
            while (start < read.bytes.size()) {
                std::size_t end = read.bytes.find_first_of("\r\n;", start);
                if (end == std::string::npos) end = read.bytes.size();
                const std::string_view line(read.bytes.data() + start, end - start);
                start = end + 1;
                const auto equals = line.find('=');
                if (equals == std::string_view::npos) continue;
                const auto key = TrimSpaces(line.substr(0, equals));
                auto value = TrimSpaces(line.substr(equals + 1));
                if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                    value = value.substr(1, value.size() - 2);
                bool namesProfile = false;
                for (const char* known : {"player", "playerName", "profile", "profileName",
                                          "currentProfile", "lastProfile", "identity"}) {
                    namesProfile = namesProfile || EqualsIgnoringCase(key, known);
                }
                if (!namesProfile) continue;
                for (const auto& profile : profiles) {
                    if (EqualsIgnoringCase(profile.player, value)) return profile.player;
                }
            }
        }
        return std::nullopt;
    }

    std::vector<std::pair<std::string, std::string>> RemasteredUserFolders() const {
        const std::string folder = kRemasteredUserFolder;
        if (!folders_.gameUserOverride.empty()) return {{folders_.gameUserOverride, kRemastered}};
        std::vector<std::pair<std::string, std::string>> places;
        if (!folders_.roamingData.empty())
            places.emplace_back(folders_.roamingData + "\\" + folder, kRemastered);
        if (!folders_.configHome.empty())
            places.emplace_back(folders_.configHome + "/" + folder, kRemastered);
        if (!folders_.dataHome.empty())
            places.emplace_back(folders_.dataHome + "/" + folder, kRemastered);
        if (!folders_.home.empty()) {
            const std::string flatpak = folders_.home + "/.var/app/com.valvesoftware.Steam/";
            const std::string label = std::string(kRemastered) + ", Steam (Flatpak)";
            places.emplace_back(flatpak + "config/" + folder, label);
            places.emplace_back(flatpak + "data/" + folder, label);
        }
        return places;
    }

    std::vector<Campaigns> RemasteredProfiles() {
        std::vector<Campaigns> found;
        for (const auto& [userFolder, label] : RemasteredUserFolders()) {
            const std::string users = Joined(userFolder, "Users");
            auto profiles = Profiles(users, label);
            if (profiles.empty()) {
                Say(kRemastered + std::string(" ") + userFolder + ": no profile");
                continue;
            }
            const auto recorded = RecordedProfile(userFolder, profiles);
            const auto chosen =
                recorded ? *std::find_if(profiles.begin(), profiles.end(),
                                         [&](const Campaigns& c) { return c.player == *recorded; })
                         : *LatestOf(profiles);
            Say(kRemastered + std::string(" ") + userFolder + ": the player " + chosen.player +
                (recorded ? ", recorded as in use" : ""));
            found.push_back(chosen);
        }
        return found;
    }

  private:
    void Say(std::string text) { said_.push_back(std::move(text)); }

    FileOps& files_;
    const UserFolders& folders_;
    const std::string& placeLabel_;
    std::vector<std::string> said_;
};

}  // namespace

EditionSearch::EditionSearch(FileOps& files, Diagnostics& diagnostics, UserFolders folders,
                             std::string placeLabel)
    : files_(files),
      diagnostics_(diagnostics),
      folders_(std::move(folders)),
      placeLabel_(std::move(placeLabel)) {}

GameInstall EditionSearch::Find(bool withPlayer) {
    GameInstall install;
    const LookupOutcome retail = LookupGamePath();
    install.errorMessage = retail.errorMessage;
    if (retail.Found()) {
        // The retail game, exactly as ever: nothing else is looked at.
        install.gamePath = retail.value;
        if (!withPlayer) return install;
        const LookupOutcome player = LookupPlayerName();
        install.errorMessage = player.errorMessage;
        if (!player.Found()) {
            if (!player.diagnostic.empty()) diagnostics_.Say(player.diagnostic);
            install.fatalMessage = player.fatalMessage;
            return install;
        }
        install.playerName = player.value;
        Search search(files_, folders_, placeLabel_);
        install.campaignsFolder =
            search.StoredFolder(retail.value + CampaignsSubPath(player.value));
        for (const auto& line : search.said()) diagnostics_.Say(line);
        return install;
    }

    Search search(files_, folders_, placeLabel_);
    std::string report = std::string("HKEY_LOCAL_MACHINE\\") + kGameKey + "MAIN: not there";
    if (!retail.diagnostic.empty()) report += "\n" + retail.diagnostic;
    search.said().push_back(report);
    const auto classic = search.ClassicFolder();
    std::vector<Campaigns> candidates;
    if (withPlayer) {
        if (classic) {
            if (auto campaigns = search.ClassicPlayer(*classic)) candidates.push_back(*campaigns);
        }
        for (auto& profile : search.RemasteredProfiles()) candidates.push_back(profile);
    }
    // Where several editions hold saves, the one written last is the one in play; with none
    // written yet, the classic game found before the Remastered profiles.
    const auto chosen = Search::LatestOf(candidates);
    if (classic) {
        install.gamePath = classic->path;
        install.label = classic->label;
    }
    if (chosen) {
        install.playerName = chosen->player;
        install.campaignsFolder = chosen->folder;
        install.label = chosen->label;
    }
    const bool found = withPlayer ? chosen.has_value() : classic.has_value();
    if (!found) {
        install.fatalMessage = withPlayer && classic ? kUserNotRegistered : kGameNotRegistered;
    } else {
        // Found after all: a broken retail value is only worth a line of the report.
        if (!install.errorMessage.empty()) search.said().push_back(install.errorMessage);
        install.errorMessage.clear();
        search.said().push_back("Using " + install.label + ": " +
                                (withPlayer ? install.campaignsFolder : install.gamePath));
    }
    std::string all = "Looking for the game:";
    for (const auto& line : search.said()) {
        all += "\n  ";
        for (const char c : line) all += c == '\n' ? std::string("\n    ") : std::string(1, c);
    }
    diagnostics_.Say(all);
    return install;
}

std::unique_ptr<GameFinder> MakeSystemGameFinder(FileOps& files, Diagnostics& diagnostics) {
    return std::make_unique<EditionSearch>(files, diagnostics, SystemUserFolders(),
                                           GameLocationLabel());
}

std::vector<RegistryMark> LaterEditionMarks() {
    return {{kColdWarAssaultKey, "MAIN"}, {kGogGameKey, "path"}};
}

}  // namespace harrowgate
