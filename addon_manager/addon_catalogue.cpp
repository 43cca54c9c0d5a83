/*
 * Checks names against the game's own addon list, and switches an addon on or off by renaming it
 * inside the managed folder through the shared FileOps. SetAddonState is SwitchAddon with only the
 * success kept.
 */
#include "addon_catalogue.h"

#include <algorithm>

#include "name_matching.h"

namespace harrowgate {

bool IsOfficialAddon(const std::string& name) {
    // Upper-casing first makes the match ignore letter case, since every entry of officialAddons
    // is upper case.
    const std::string upper = UpperCase(name);
    return std::any_of(officialAddons.begin(), officialAddons.end(),
                       [&](const char* official) { return upper == official; });
}

AddonCatalogue::AddonCatalogue(FileOps& files, std::string gamePath)
    : files_(files), gamePath_(std::move(gamePath)) {}

bool AddonCatalogue::SetAddonState(std::int16_t direction, const std::string& name) {
    return SwitchAddon(direction, name).ok;
}

FileResult AddonCatalogue::SwitchAddon(std::int16_t direction, const std::string& name) {
    if (name.empty()) return FileResult::Failure(kFileNotFound);
    // Only the last letter changes: "FOO.PBO" with direction 0 becomes "FOO.PBx", with 1
    // "FOO.PBo". The empty check above keeps size() - 1 from wrapping.
    const std::string newName = name.substr(0, name.size() - 1) + (direction == 0 ? "x" : "o");
    const std::string folder = ManagedFolder() + "\\";
    return files_.Rename(folder + name, folder + newName);
}

}  // namespace harrowgate
