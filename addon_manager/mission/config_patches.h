// Reads what the addon manager needs from the game's class files: the patch names an addon's
// config declares under CfgPatches, and the addons a mission's mission.sqm lists, from the text
// (after the preprocessor) or the binarized form alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "rap_reader.h"

namespace harrowgate {

struct ClassFileNames {
    bool ok = true;
    std::vector<std::string> names;
    std::string error;
};

inline constexpr std::size_t kMaxClassDepth = 256;

// The classes directly under each top-level CfgPatches that have a body: comments, preprocessor
// lines, strings and every other class are skipped. Trouble after a complete CfgPatches leaves
// its names standing: a config's own macros may not read as plain text.
ClassFileNames ReadCfgPatchesNames(std::string_view text);
ClassFileNames CfgPatchesNamesOf(const ClassBody& root);

// The union of addOns[] and addOnsAuto[] of the classes Mission, Intro, OutroWin and OutroLoose,
// each name once in any letter case, in the order first seen.
ClassFileNames ReadMissionAddonNames(std::string_view text);
ClassFileNames MissionAddonNamesOf(const ClassBody& root);

// True when the text (or binarized file) holds one of those four classes at its top level.
bool LooksLikeMissionText(std::string_view text);

}  // namespace harrowgate
