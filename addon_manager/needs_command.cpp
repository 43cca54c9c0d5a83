#include "needs_command.h"

#include "diagnostics.h"
#include "game_editions.h"
#include "mission_needs.h"

namespace harrowgate::quellar {
namespace {

constexpr const char* kProgram = "quellar: ";

bool IsAbsolute(const std::string& path) {
    const bool drive = path.size() >= 2 && path[1] == ':';
    return drive || (!path.empty() && (path[0] == '/' || path[0] == '\\'));
}

// Where the game was looked for goes with the command's own messages, after them.
class KeptDiagnostics : public Diagnostics {
  public:
    void Say(const std::string& text) override { text_ += text + "\n"; }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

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
    const auto files = MakeSystemFileOps();
    KeptDiagnostics diagnostics;
    const GameInstall game = MakeSystemGameFinder(*files, diagnostics)->Find(false);
    if (!game.errorMessage.empty()) err << kProgram << game.errorMessage << "\n";
    if (!game.Found()) {
        err << kProgram << game.fatalMessage << "\n" << diagnostics.text();
        return 2;
    }
    err << diagnostics.text();
    return PrintMissionNeeds(*files, game.gamePath, mission, out, err);
}

}  // namespace harrowgate::quellar
