#include "needs_command.h"

#include "game_lookup.h"
#include "mission_needs.h"

namespace harrowgate::quellar {
namespace {

constexpr const char* kProgram = "quellar: ";

bool IsAbsolute(const std::string& path) {
    const bool drive = path.size() >= 2 && path[1] == ':';
    return drive || (!path.empty() && (path[0] == '/' || path[0] == '\\'));
}

}  // namespace

int PrintMissionNeeds(FileOps& files, const std::string& gamePath, const std::string& mission,
                      std::ostream& out, std::ostream& err) {
    // A name typed in a shell is relative to where the shell is.
    const std::string path = IsAbsolute(mission) ? mission : files.CurrentFolder() + "/" + mission;
    const MissionAddonNames read = ReadMissionNeeds(files, path, gamePath);
    if (!read.ok) {
        err << kProgram << read.error << "\n";
        return 2;
    }
    PatchIndex index(files, gamePath);
    const MissionNeeds needs = CheckMissionNeeds(index, read.names, read.banks);
    for (const auto& need : needs.needs) out << NeedLine(need) << "\n";
    for (const auto& problem : needs.problems) err << kProgram << problem << "\n";
    out.flush();
    return needs.AnyMissing() ? 1 : 0;
}

int RunNeedsCommand(const std::string& mission, std::ostream& out, std::ostream& err) {
    const LookupOutcome game = LookupGamePath();
    if (!game.errorMessage.empty()) err << kProgram << game.errorMessage << "\n";
    if (!game.Found()) {
        err << kProgram << game.fatalMessage << "\n";
        if (!game.diagnostic.empty()) err << game.diagnostic << "\n";
        return 2;
    }
    const auto files = MakeSystemFileOps();
    return PrintMissionNeeds(*files, game.value, mission, out, err);
}

}  // namespace harrowgate::quellar
