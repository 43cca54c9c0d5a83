#include "main_form.h"

#include <cstdlib>

#include "diagnostics.h"
#include "folder_opener.h"
#include "game_editions.h"
#include "key_state.h"

namespace harrowgate::brisvane {

MainForm::MainForm(MainView& view, Services services)
    : view_(view),
      services_(std::move(services)),
      rotation_(services_.files, services_.clock),
      tree_(services_.files),
      drives_(services_.drives),
      File1_(services_.files, view.File1()) {}

bool MainForm::Form_Load() {
    // The hot keys work from the start.
    view_.SetEnableChecked(true);
    view_.SetDrives(drives_.drives());
    view_.SetStatus(services_.keys.Available() ? "Use the SCROLL LOCK key to rename save files"
                                               : "The hot keys cannot be read on this display");
    backupKey_ = kVirtualKeyScrollLock;
    reinstateKey_ = kVirtualKeyPause;
    std::unique_ptr<GameFinder> systemSearch;
    GameFinder* finder = services_.game;
    if (finder == nullptr) {
        systemSearch = MakeSystemGameFinder(services_.files, SystemDiagnostics());
        finder = systemSearch.get();
    }
    const GameInstall game = finder->Find(true);
    if (!game.errorMessage.empty())
        services_.prompts.Message(game.errorMessage, MessageIcon::None, kAppTitle);
    if (!game.Found()) {
        services_.prompts.Message(game.fatalMessage, MessageIcon::Critical, kAppTitle);
        return false;
    }
    if (!game.label.empty()) {
        const auto resolved = tree_.Resolve(game.campaignsFolder);
        drives_.NameDrive(resolved.value_or(game.campaignsFolder), game.label);
        view_.SetDrives(drives_.drives());
    }
    // The lists start in the process's current folder, as a new program's would, then move to
    // the game's folder and on to the player's campaigns; a step whose folder does not exist
    // leaves them where they were.
    std::vector<std::string> steps{services_.files.CurrentFolder()};
    if (!game.gamePath.empty()) steps.push_back(game.gamePath);
    steps.push_back(game.campaignsFolder);
    OpenStartFolder(steps);
    // Only now: a tick during a failed start (its message box runs events) would act on the
    // folder the program was started from.
    view_.StartTimer(kTimerInterval);
    return true;
}

void MainForm::OpenStartFolder(const std::vector<std::string>& steps) {
    // Only the folder shown is read: the window is not shown before, and the folder started in
    // may be a large one. The others still become their drives' current folders.
    std::size_t shown = steps.size();
    while (shown > 0 && !tree_.SetFolder(steps[shown - 1])) --shown;
    const int drive = shown > 0 ? drives_.IndexOf(WorkingFolder()) : -1;
    for (std::size_t step = 0; step + 1 < shown; ++step) {
        const auto folder = tree_.Resolve(steps[step]);
        if (folder && drives_.IndexOf(*folder) != drive) drives_.RememberFolder(*folder);
    }
    view_.SetDriveIndex(drive >= 0 ? drive : drives_.IndexOf(steps.front()));
    if (shown == 0) return;
    view_.SetFolderEntries(tree_.entries(), tree_.current());
    Dir1_Change();
}

bool MainForm::SetDirFolder(const std::string& folder) {
    if (!tree_.SetFolder(folder)) return false;
    view_.SetFolderEntries(tree_.entries(), tree_.current());
    Dir1_Change();
    return true;
}

void MainForm::Dir1_Open(int entry) {
    const auto& entries = tree_.entries();
    if (entry < 0 || entry >= static_cast<int>(entries.size())) return;
    SetDirFolder(entries[static_cast<std::size_t>(entry)].path);
}

void MainForm::Dir1_Change() {
    drives_.RememberFolder(WorkingFolder());
    // A folder removed meanwhile leaves the file list empty rather than stale.
    File1_.SetFolder(WorkingFolder());
}

void MainForm::Drive1_Change() {
    // A drive that is not ready changes nothing but the selector.
    SetDirFolder(drives_.CurrentFolder(view_.DriveIndex()));
}

void MainForm::ShowAction(const SaveActionResult& result) {
    if (result.failed) {
        view_.SetStatus(result.statusText);
        view_.SetStatusToolTip(result.error);
    } else if (result.number != 0) {
        view_.SetLastSaved(result.fileText);
        view_.SetStatus(result.statusText);
        view_.SetStatusToolTip("");
        services_.prompts.Beep();
    }
    File1_.Refresh();
}

void MainForm::Timer1_Timer() {
    if (!view_.EnableChecked()) {
        // Keeps key events from piling up; presses stay noted for when Enable is ticked again.
        services_.keys.Poll();
        return;
    }
    if (services_.keys.Pressed(backupKey_)) ShowAction(rotation_.BackupSave(WorkingFolder()));
    if (services_.keys.Pressed(reinstateKey_)) ShowAction(rotation_.ReinstateSave(WorkingFolder()));
}

void MainForm::Check1_Click() {
    if (services_.keys.Pressed(backupKey_)) {
        services_.prompts.Beep();
        view_.SetLastSaved("Ready to go!");
    }
    if (services_.keys.Pressed(reinstateKey_)) services_.prompts.Beep();
}

void MainForm::Command1_Click() {
    const PurgeResult result = rotation_.PurgeOldSaves(WorkingFolder());
    File1_.Refresh();
    std::string report = PurgeReport(result.purged);
    if (result.refused > 0)
        report += "\r\n" + std::to_string(result.refused) + " could not be deleted";
    services_.prompts.Message(report, MessageIcon::Information, "Purge Old Save Files");
}

void MainForm::Command2_Click() {
    services_.opener.OpenFolder(WorkingFolder());
}

void MainForm::Form_Resize() {
    const TwipsSize outer = view_.OuterSize();
    const TwipsRect& frame = kFrame1Design.place;
    const int frameWidth = std::abs(outer.width - 100);
    view_.Place(Control::Frame1,
                {frame.left, std::abs(outer.height - 1725), frameWidth, frame.height});
    const TwipsRect& status = kLabel3Design.place;
    view_.Place(Control::Label3,
                {status.left, status.top, std::abs(frameWidth - 200), status.height});
    const TwipsRect& dir = kDir1Design.place;
    const TwipsRect& file = kFile1Design.place;
    const int dirWidth = std::abs(outer.width - file.width - 450);
    const int listHeight = std::abs(outer.height - 2250);
    view_.Place(Control::Dir1, {dir.left, dir.top, dirWidth, listHeight});
    view_.Place(Control::File1, {dirWidth + 200, file.top, file.width, listHeight});
}

}  // namespace harrowgate::brisvane
