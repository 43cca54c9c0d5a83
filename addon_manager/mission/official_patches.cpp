#include "official_patches.h"

#include <array>

#include "name_matching.h"

namespace harrowgate {
namespace {

// Names that missions saved by the game's own editor list, that addons require, or that the
// game's main config preloads, by two kinds of evidence or one; those only guessed at (M41a,
// VoiceRH, editorupdate102) are left out, so that a mission needing them says so.
constexpr std::array<std::string_view, 25> kGamePatches{
    "BIS_Resistance", "BIS_WeaponPack", "Noe",     "LaserGuided",
    "6G30",           "Kozlice",        "G36a",    "MM1",
    "Steyr",          "Bizon",          "XMS",     "AH64",
    "BMP2",           "Bradley",        "Brdm",    "Ch47D",
    "HMMWV",          "Hunter",         "KOLO",    "Mini",
    "oh58",           "Su25",           "Trabant", "Vulcan",
    "Flags1",
};

}  // namespace

bool GameProvidesPatch(std::string_view name) {
    for (const std::string_view patch : kGamePatches) {
        if (EqualsIgnoringCase(patch, name)) return true;
    }
    return false;
}

}  // namespace harrowgate
