// Reads what the addon manager needs from the game's class files: the patch names an addon's
// config declares under CfgPatches, and the addons a mission's mission.sqm lists. The text form
// is read; the binarized form is recognised by its signature and refused, as its layout is not
// known here well enough to read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace harrowgate {

struct ClassFileNames {
    bool ok = true;
    std::vector<std::string> names;
    std::string error;
};

inline constexpr std::size_t kMaxClassDepth = 256;
inline constexpr const char* kBinarizedError = "binarized (raP) and cannot be read";

// The four bytes 00 72 61 50 that open a binarized class file, whatever its name.
bool IsBinarizedClassFile(std::string_view bytes);

// The classes directly under each top-level CfgPatches that have a body: comments, preprocessor
// lines, strings and every other class are skipped. Trouble after a complete CfgPatches leaves
// its names standing: a config's own macros may not read as plain text.
ClassFileNames ReadCfgPatchesNames(std::string_view text);

// The union of addOns[] and addOnsAuto[] of the classes Mission, Intro, OutroWin and OutroLoose,
// each name once in any letter case, in the order first seen.
ClassFileNames ReadMissionAddonNames(std::string_view text);

// True when the text holds one of those four classes at its top level.
bool LooksLikeMissionText(std::string_view text);

}  // namespace harrowgate
