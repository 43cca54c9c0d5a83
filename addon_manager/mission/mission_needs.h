// What a mission needs: the addon names its mission.sqm lists, which addon file in the game's
// folders declares each (switched on or off), which the game itself declares, and which the
// player must still fetch. Addon names are read once and kept while a file's size and time stay.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "addon_catalogue.h"
#include "class_includes.h"
#include "file_ops.h"

namespace harrowgate {

struct MissionAddonNames {
    bool ok = true;
    std::vector<std::string> names;  // each once in any letter case, in the order first listed
    std::string error;               // names the file, when !ok
    std::vector<BankUse> banks;      // addon archives its includes were looked up in
};

// `missionPath`: a mission folder holding mission.sqm, a mission.sqm file, or a mission archive
// with mission.sqm at its top level. Files are recognised by content, not by name. Text is
// preprocessed; its includes are looked up beside it, then in the addon archives of `gamePath`
// (none when empty).
MissionAddonNames ReadMissionNeeds(FileOps& files, const std::string& missionPath,
                                   const std::string& gamePath = {});
// The same for a file's bytes already read; `label` names it in errors.
MissionAddonNames ReadMissionNeedsFrom(std::string_view bytes, const std::string& label);

// True for a mission.sqm (text or binarized) or an archive holding mission.sqm at its top level:
// what a template dialog should load as a mission rather than as a list of addon files.
bool LooksLikeMission(std::string_view bytes);
// The same for a file or folder; reads no more of an archive than its list of files.
bool IsMission(FileOps& files, const std::string& path);

// An addon file in \addons or \res\addons.
struct AddonFile {
    std::size_t folder = 0;  // index into kAddonFolders
    std::string name;        // as on disk, ending .pbo (on) or .pbx (off)

    bool active() const;
    // "\addons\name.pbo": below the game's folder.
    std::string SubPath() const;
    // The name it has when switched on, as a template names it.
    std::string ActiveName() const;
    bool operator==(const AddonFile&) const = default;
};

struct AddonDeclarations {
    AddonFile file;
    // The patch names its configs declare; shared with what the index keeps of the file.
    std::shared_ptr<const std::vector<std::string>> names;
    std::string problem;   // why some or all of them could not be read
    bool damaged = false;  // the archive or a config in it is broken, not just binarized
};

// Which addon file declares which patch names, over the folders the game loads addons from
// (\addons and \res\addons; missions declare none), and which names the game's own configs
// (bin\config.*, res\bin\config.*) declare. Keep one per window: a refresh reads only files that
// are new or whose size or time changed.
struct NamesRead;  // what was read of one file

class PatchIndex {
  public:
    PatchIndex(FileOps& files, std::string gamePath);

    // Lists the folders again and reads what changed.
    void Refresh();

    const std::vector<AddonDeclarations>& addons() const { return addons_; }
    // Files whose names could not be read, as "path: reason", the game's own first.
    std::vector<std::string> Problems(bool includeBinarized = true) const;
    // Files opened for their names since this index was made.
    std::size_t filesRead() const { return filesRead_; }

    bool GameDeclares(std::string_view patch) const;
    // The addons whose configs declare `patch`, and those named like it (their file name without
    // extension), each list switched-on first.
    std::vector<const AddonDeclarations*> Declaring(std::string_view patch) const;
    std::vector<const AddonDeclarations*> NamedLike(std::string_view patch) const;

  private:
    struct Kept {
        std::shared_ptr<const std::vector<std::string>> names;
        std::string problem;
        bool damaged = false;
        bool seen = false;
        // The other archives its configs included from, each with its key when read.
        std::vector<std::pair<std::string, std::string>> included;
    };
    // An addon archive, or the game's own config (folder kGameConfig), with its stamp's key.
    struct Listed {
        std::size_t folder = 0;
        std::string name;
        std::string file;  // its path
        std::string key;
        FileStamp stamp;
        bool stamped = true;    // else the stamp and key come when the file is read
        std::size_t found = 0;  // its place in the listing
        std::string stem;       // an addon's name without extension, folded
        std::string id;         // an addon's FileId
    };
    static constexpr std::size_t kGameConfig = static_cast<std::size_t>(-1);
    class CurrentKeys;

    // A file as found: its folder and name (kGameConfig and the path below the game's folder for
    // the game's own configs), and its stamp.
    struct Found {
        std::size_t folder = 0;
        StampedFile file;
        bool stamped = true;
        bool operator==(const Found& other) const {
            return folder == other.folder && file.name == other.file.name &&
                   file.stamp == other.file.stamp;
        }
    };
    static constexpr std::array<const char*, 4> kGameConfigs{
        "\\bin\\config.cpp", "\\bin\\config.bin", "\\res\\bin\\config.cpp",
        "\\res\\bin\\config.bin"};

    std::vector<Found> FindConfigFiles(bool stamped);
    std::vector<Listed> ListConfigFiles(const std::vector<Found>& found);
    bool Unread(const Listed& file) const;
    // What was read of the file under its key, else read now or taken from `ahead` (and its key
    // made, if unstamped).
    const Kept& Names(Listed& file, std::optional<NamesRead>* ahead);
    static std::string KeyOf(const Listed& file);
    void BuildLookups();
    // An addon file by folder and name without extension, whether switched on or off.
    static std::string FileId(std::size_t folder, const std::string& name);
    static std::string IdOfStem(std::size_t folder, std::string_view foldedStem);

    FileOps& files_;
    std::string gamePath_;
    std::unordered_map<std::string, Kept> kept_;  // by folder, name without extension and stamp
    std::vector<AddonDeclarations> addons_;
    std::vector<std::string> stems_;  // each addon's name without extension, folded
    std::vector<std::string> gameNames_;
    std::vector<std::string> gameProblems_;
    // Indexes into addons_ by folded patch name and by stem, views into folded_.
    std::string folded_;
    std::unordered_multimap<std::string_view, std::size_t> declaring_;
    std::unordered_multimap<std::string_view, std::size_t> namedLike_;
    std::unordered_set<std::string> gameDeclares_;  // folded
    std::size_t filesRead_ = 0;
    std::vector<Found> found_;            // by the last refresh
    std::vector<std::string> includers_;  // keys of this refresh's files read with includes
    bool refreshed_ = false;
};

enum class NeedState { Active, Inactive, Missing, Game };

struct NeededAddon {
    std::string name;  // as the mission lists it
    NeedState state = NeedState::Missing;
    std::optional<AddonFile> provider;  // for Active and Inactive, and official archives
    bool byFileName = false;            // no readable config declares it; the file is named so
    bool byGameList = false;            // no file declares it; the game is known to provide it
    bool included = false;              // the mission includes a file of this archive
};

struct MissionNeeds {
    std::vector<NeededAddon> needs;  // in the mission's order
    // Files whose names could not be read although they may matter: damaged addons and the
    // game's own configs. Binarized addon configs show as matches by file name instead.
    std::vector<std::string> problems;

    bool AnyMissing() const;
};

// Refreshes the index and answers each name: the game's own, else an addon whose configs
// declare it (the game's own when that is an official archive), else the names the game is
// known to provide, else an addon named like it; switched-on addons before switched-off ones,
// then in the order of kAddonFolders. Then each archive the mission's includes came from, as a
// need of its own unless a name already needs it.
MissionNeeds CheckMissionNeeds(PatchIndex& index, const std::vector<std::string>& names,
                               const std::vector<BankUse>& banks = {});

// "active", "inactive", "missing" or "game".
const char* NeedStateName(NeedState state);
// One line for a report: name, providing file below the game's folder (or "-"), state, and
// "(by file name)", "(by the game's list)" or "(included)" where that is how it matched;
// separated by tabs.
std::string NeedLine(const NeededAddon& need);

// The providing files of `folder` (an index into kAddonFolders) by their switched-on names: a
// plain template that switches on exactly what the mission needs there.
std::vector<std::string> TemplateNamesFor(const MissionNeeds& report, std::size_t folder);
// The needed names no addon provides.
std::vector<std::string> MissingNames(const MissionNeeds& report);

struct SwitchOnOutcome {
    std::vector<AddonFile> switchedOn;  // as they were named before
    std::vector<std::string> failed;    // "\addons\x.pbx: reason"
};
// Switches on every switched-off provider of the report, in its own folder, and nothing else.
SwitchOnOutcome SwitchOnNeededAddons(FileOps& files, const std::string& gamePath,
                                     const MissionNeeds& report);

}  // namespace harrowgate
