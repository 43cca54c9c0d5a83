// The addon manager's model of addons: the four folders it manages, the game's own addons that
// are never switched off, and the switch itself, a rename of the last letter (.pbo on, .pbx off).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "file_ops.h"

namespace harrowgate {

struct AddonFolderChoice {
    const char* label;
    const char* subPath;
    // A folder of missions, not of addons: nothing there provides an addon.
    bool holdsMissions;
};

// Indexed by the folder choice of the window.
inline constexpr std::array<AddonFolderChoice, 4> kAddonFolders{{
    {"Resistance", "\\res\\addons", false},
    {"Standard", "\\addons", false},
    {"SPmission", "\\Missions", true},
    {"MPmission", "\\MPMissions", true},
}};

inline constexpr std::array<const char*, 27> officialAddons{
    "6G30.PBO",  "ABOX.PBO", "APAC.PBO", "BIZON.PBO",  "BMP2.PBO", "BRMD.PBO",    "CH47.PBO",
    "FLAGS.PBO", "G36A.PBO", "HUMR.PBO", "HUNTER.PBO", "KOLO.PBO", "KOZL.PBO",    "LASERGUIDED.PBO",
    "M2A2.PBO",  "MINI.PBO", "MM-1.PBO", "NOE.PBO",    "O.PBO",    "OH58.PBO",    "O_WP.PBO",
    "STEYR.PBO", "SU25.PBO", "TRAB.PBO", "VULCAN.PBO", "XMS.PBO",  "VOICERH.PBO",
};

bool IsOfficialAddon(const std::string& name);

// The managed folder, `gamePath` + `addonFolder`, and the switch that works in it.
class AddonCatalogue {
  public:
    AddonCatalogue(FileOps& files, std::string gamePath);

    const std::string& gamePath() const { return gamePath_; }
    const std::string& addonFolder() const { return addonFolder_; }
    void SetAddonFolder(std::string subPath) { addonFolder_ = std::move(subPath); }
    std::string ManagedFolder() const { return gamePath_ + addonFolder_; }

    // Direction 0 switches `name` off, any other value on. `name` is a bare file name. False,
    // with nothing changed, when the rename cannot be made.
    bool SetAddonState(std::int16_t direction, const std::string& name);
    // The same, with why a rename failed.
    FileResult SwitchAddon(std::int16_t direction, const std::string& name);

    FileOps& files() { return files_; }

  private:
    FileOps& files_;
    std::string gamePath_;
    std::string addonFolder_ = "\\addons";
};

}  // namespace harrowgate
