// `quellar --needs MISSION`: what a mission needs, printed for a terminal or a script, without a
// window or a display.
#pragma once

#include <ostream>
#include <string>

#include "file_ops.h"

namespace harrowgate::quellar {

// One NeedLine per need on `out`, in the mission's order; on `err` the files whose names could
// not be read. `mission` is a mission.sqm, a mission folder or a mission archive, by a path of
// the system or a relative one. 0 when nothing is missing, 1 when something is, 2 when the
// mission cannot be read (the message names the file).
int PrintMissionNeeds(FileOps& files, const std::string& gamePath, const std::string& mission,
                      std::ostream& out, std::ostream& err);

// The same for the game the registry names, as found by ChooseGameLocation; 2, with the game's
// message, when it names none.
int RunNeedsCommand(const std::string& mission, std::ostream& out, std::ostream& err);

}  // namespace harrowgate::quellar
