#include "main_form.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "diagnostics.h"
#include "elevation.h"
#include "game_editions.h"
#include "game_lookup.h"
#include "version.h"

namespace harrowgate::quellar {
namespace {

constexpr const char* kSaveFilter = "Text (*.txt)|*.txt|All Files (*.*)|*.*";
constexpr const char* kLoadFilter =
    "Templates and missions (*.txt;*.txtf;mission.sqm;*.pbo)|*.txt;*.txtf;mission.sqm;*.pbo|"
    "Text (*.txt;*.txtf)|*.txt;*.txtf|All Files (*.*)|*.*";
constexpr const char* kMissionTitle = "Mission Addons";
constexpr int kOuterWidth = kClientSize.width + kDesignFrame.width;
constexpr int kListHeightAllowance = 800;
// How long long work runs between two paints of the window.
constexpr auto kPaintInterval = std::chrono::milliseconds(40);
// A report longer than this shows its first names only; the clipboard still gets them all.
constexpr std::size_t kMaxReportedNames = 40;
constexpr std::size_t kMaxReportedNameLength = 120;
// Damaged files are told below the needs; a folder full of them must not push those away.
constexpr std::size_t kMaxReportedProblems = 10;

std::vector<std::string> SplitLines(const std::string& missing) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= missing.size()) {
        const std::size_t end = std::min(missing.find("\r\n", start), missing.size());
        names.push_back(missing.substr(start, end - start));
        start = end + 2;
    }
    return names;
}

// The missing list as a template load gives it: CR LF before each name.
std::string MissingList(const std::vector<std::string>& names) {
    std::string list;
    for (const auto& name : names) list += "\r\n" + name;
    return list;
}

std::string NeedText(const NeededAddon& need) {
    const std::string included = need.included ? ", included" : "";
    if (need.state == NeedState::Missing) return need.name + ": missing" + included;
    if (need.state == NeedState::Game || !need.provider) {
        return need.name + ": the game's own" + (need.byGameList ? ", by the game's list" : "") +
               included;
    }
    return need.name + ": " + need.provider->SubPath() + " (" + NeedStateName(need.state) +
           (need.byFileName ? ", by file name" : "") + included + ")";
}

// What a player has to act on comes first.
int Urgency(NeedState state) {
    switch (state) {
        case NeedState::Missing:
            return 0;
        case NeedState::Inactive:
            return 1;
        case NeedState::Active:
            return 2;
        case NeedState::Game:
            break;
    }
    return 3;
}

}  // namespace

std::string MissionNeedsReport(const std::string& mission, const MissionNeeds& needs) {
    // Files that could not be read matter only for what is needed.
    if (needs.needs.empty()) return mission + " needs no addons.";
    std::vector<const NeededAddon*> sorted;
    for (const auto& need : needs.needs) sorted.push_back(&need);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
        return Urgency(a->state) < Urgency(b->state);
    });
    std::string report = mission + " needs these addons:\r\n";
    for (std::size_t i = 0; i < std::min(sorted.size(), kMaxReportedNames); ++i)
        report += "\r\n" + NeedText(*sorted[i]);
    if (sorted.size() > kMaxReportedNames)
        report += "\r\n(and " + std::to_string(sorted.size() - kMaxReportedNames) + " more)";
    if (!needs.problems.empty()) report += "\r\n\r\nThese files could not be read:";
    for (std::size_t i = 0; i < std::min(needs.problems.size(), kMaxReportedProblems); ++i)
        report += "\r\n" + needs.problems[i];
    if (needs.problems.size() > kMaxReportedProblems) {
        report +=
            "\r\n(and " + std::to_string(needs.problems.size() - kMaxReportedProblems) + " more)";
    }
    return report;
}

std::string MissingReport(const std::string& missing) {
    std::vector<std::string> names = SplitLines(missing);
    names.erase(names.begin());  // the list begins with CR LF
    const bool small = names.size() <= kMaxReportedNames &&
                       std::all_of(names.begin(), names.end(), [](const std::string& name) {
                           return name.size() <= kMaxReportedNameLength;
                       });
    std::string shown = small ? missing : std::string();
    for (std::size_t i = 0; !small && i < std::min(names.size(), kMaxReportedNames); ++i) {
        const std::string& name = names[i];
        shown += "\r\n" + (name.size() > kMaxReportedNameLength
                               ? name.substr(0, kMaxReportedNameLength) + "..."
                               : name);
    }
    if (names.size() > kMaxReportedNames)
        shown += "\r\n(and " + std::to_string(names.size() - kMaxReportedNames) + " more)";
    return "You are missing these Addons:\r\n" + shown + "\r\n(filenames added to clipboard)";
}

MainForm::MainForm(MainView& view, FileOps& files, UserPrompts& prompts, GameFinder* game,
                   Elevation* elevation)
    : view_(view),
      files_(files),
      prompts_(prompts),
      game_(game),
      elevation_(elevation != nullptr ? *elevation : SystemElevation()),
      PBO_{FileListModel(files, view.PBO(0)), FileListModel(files, view.PBO(1))} {}

MainForm::~MainForm() = default;

bool MainForm::Form_Load() {
    view_.SetCaption(view_.Caption() + "  ver" + std::to_string(kVersionMajor) + "." +
                     std::to_string(kVersionMinor) + "." + std::to_string(kVersionPatch));
    const GameInstall game = game_ != nullptr
                                 ? game_->Find(false)
                                 : MakeSystemGameFinder(files_, SystemDiagnostics())->Find(false);
    if (!game.errorMessage.empty())
        prompts_.Message(game.errorMessage, MessageIcon::None, kAppTitle);
    if (!game.Found()) {
        prompts_.Message(game.fatalMessage, MessageIcon::Critical, kAppTitle);
        return false;
    }
    catalogue_ = std::make_unique<AddonCatalogue>(files_, game.gamePath);
    catalogue_->SetAddonFolder(kStandardAddonsSubPath);
    patches_ = std::make_unique<PatchIndex>(files_, game.gamePath);
    ShowAddonFolder();
    view_.SetOptionChecked(1);
    view_.SetMarkerVisible(false);
    return true;
}

const std::string& MainForm::addonFolder() const {
    static const std::string none;
    return catalogue_ ? catalogue_->addonFolder() : none;
}

void MainForm::ShowError(const std::string& text) {
    prompts_.Message(text, MessageIcon::None, kAppTitle);
}

void MainForm::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowError(error.what());
    }
}

bool MainForm::ShowAddonFolder() {
    PBO_[0].SetPattern("*.pbo");
    PBO_[1].SetPattern("*.pbx");
    const std::string folder = catalogue_->ManagedFolder();
    // Both lists always show the managed folder, so a move never acts on a folder out of view.
    // One read of the folder for both.
    const FileList files = files_.ListFiles(folder, "*");
    const FileResult active = PBO_[0].SetFolder(folder, files);
    const FileResult inactive = PBO_[1].SetFolder(folder, files);
    // Which installation this is, where a player can find it on disk.
    const std::string shown = files_.NativeFolder(folder).value_or(folder);
    for (int index = 0; index < 2; ++index) view_.PBO(index).SetToolTip(shown);
    if (active.ok && inactive.ok) return true;
    ShowError((active.ok ? inactive : active).error + "\r\n" + folder);
    return false;
}

bool MainForm::RefreshList(int index) {
    return Refreshed(index, PBO_[index].Refresh());
}

bool MainForm::Refreshed(int index, const FileResult& result) {
    if (!result.ok) ShowError(result.error + "\r\n" + PBO_[index].folder());
    return result.ok;
}

void MainForm::RefreshLists() {
    // Both show the managed folder: one read serves both.
    const FileList files = files_.ListFiles(PBO_[0].folder(), "*");
    // One message for a folder that went missing, not one per list.
    if (Refreshed(0, PBO_[0].Refresh(files))) {
        Refreshed(1, PBO_[1].Refresh(files));
    } else {
        PBO_[1].Refresh(files);
    }
}

void MainForm::Opt_Click(int index) {
    Guarded([&] {
        if (index < 0 || index >= static_cast<int>(kAddonFolders.size())) return;
        catalogue_->SetAddonFolder(kAddonFolders[static_cast<std::size_t>(index)].subPath);
        ShowAddonFolder();
    });
}

void MainForm::cmd_Click(int index) {
    Guarded([&] {
        switch (index) {
            case 0:
                LoadAddonTemplate();
                break;
            case 1:
                SaveAddonTemplate();
                break;
            case 2:
            case 3:
                MoveSelectedAddons(static_cast<std::int16_t>(index - 2));
                break;
            case 4:
                view_.Close();
                break;
            default:
                break;
        }
    });
}

void MainForm::MoveSelectedAddons(std::int16_t direction) {
    FileListModel& list = PBO_[static_cast<std::size_t>(direction)];
    bool anySelected = false;
    for (int row = 0; row < list.count() && !anySelected; ++row) anySelected = list.Selected(row);
    if (!anySelected) {
        ShowError("Nothing Selected");
    } else {
        // The list is not re-read during the walk: each row keeps naming what the user saw.
        const KeepAlive keepAlive = KeepPainted();
        bool refused = false;
        for (int row = 0; row < list.count() && !refused; ++row) {
            keepAlive();
            if (!list.Selected(row)) continue;
            const std::string name = list.ItemText(row);
            if (IsOfficialAddon(name)) {
                list.SetSelected(row, false);
                continue;
            }
            const FileResult switched = catalogue_->SwitchAddon(direction, name);
            list.SetSelected(row, !switched.ok);
            // Every other rename in the folder would be refused the same way: stop here, with
            // the lists showing what is on disk.
            refused = switched.error == kPermissionDenied;
        }
        if (refused) {
            RefreshLists();
            OfferElevation(catalogue_->ManagedFolder());
            return;
        }
    }
    RefreshLists();
}

void MainForm::OfferElevation(const std::string& folder) {
    const std::string refusal = "Renaming the addons in\r\n" +
                                files_.NativeFolder(folder).value_or(folder) +
                                "\r\nwas refused for lack of rights. The addons before the "
                                "refused one were switched, the others are as they were.";
    if (!elevation_.CanRestart()) {
        prompts_.Message(refusal, MessageIcon::Critical, kAppTitle);
        return;
    }
    if (prompts_.Confirm(refusal + "\r\n\r\nStart Quellar again as administrator?", kAppTitle) &&
        elevation_.Restart()) {
        view_.Close();
    }
}

KeepAlive MainForm::KeepPainted() {
    // Thousands of renames take longer than a frame: the window goes on painting meanwhile. No
    // input is taken, so no other handler runs before this one ends, as with a busy window.
    return [this, since = std::make_shared<std::chrono::steady_clock::time_point>(
                      std::chrono::steady_clock::now())] {
        const auto now = std::chrono::steady_clock::now();
        if (now - *since < kPaintInterval) return;
        view_.KeepPainted();
        *since = now;
    };
}

std::vector<std::string> MainForm::ActiveListNames() const {
    std::vector<std::string> names;
    for (int row = 0; row < PBO_[0].count(); ++row) names.push_back(PBO_[0].ItemText(row));
    return names;
}

std::string MainForm::StartFolder() const {
    const std::string managed = catalogue_->ManagedFolder();
    return files_.NativeFolder(managed).value_or(managed);
}

void MainForm::SaveAddonTemplate() {
    const auto chosen = prompts_.ChooseFileToSave(StartFolder(), kSaveFilter);
    if (!chosen || chosen->empty()) return;
    const std::string name = TemplateSaveName(*chosen);
    // The name may have grown by ".TXT", which the dialog never saw: ask here for both.
    if (files_.FileExists(name)) {
        const std::string question = name + " already exists.\nDo you want to replace it?";
        if (!prompts_.Confirm(question, kAppTitle)) return;
    }
    // The list is written as the user sees it, without a re-read.
    const FileResult written = files_.WriteFile(name, WriteAddonTemplate(ActiveListNames()));
    if (!written.ok) ShowError(written.error);
}

std::size_t MainForm::FolderIndex() const {
    std::size_t index = 0;
    while (index < kAddonFolders.size() &&
           catalogue_->addonFolder() != kAddonFolders[index].subPath)
        ++index;
    return index;
}

bool MainForm::MissionFolderShown() const {
    const std::size_t index = FolderIndex();
    return index < kAddonFolders.size() && kAddonFolders[index].holdsMissions;
}

std::string MainForm::SwitchToTemplate(const std::vector<std::string>& names, TemplateMode mode) {
    RefreshList(0);
    const KeepAlive keepAlive = KeepPainted();
    DeactivateAllAddons(*catalogue_, ActiveListNames(), keepAlive);
    return ActivateTemplateAddons(*catalogue_, names, mode, keepAlive);
}

void MainForm::ReportLoad(const std::string& missing) {
    if (missing.empty()) {
        prompts_.Message("All Addons in the template located successfully!",
                         MessageIcon::Information, "Addons Activated");
    } else {
        prompts_.Message(MissingReport(missing), MessageIcon::Critical, kMissionTitle);
        prompts_.SetClipboardText(missing);
    }
}

void MainForm::LoadMission(const std::string& path) {
    // No mission folder provides addons: loading there would only switch its missions off.
    if (MissionFolderShown()) {
        ShowError(kMissionInMissionFolder);
        return;
    }
    // Read whole before anything is switched, as a template is.
    const MissionAddonNames read = ReadMissionNeeds(files_, path, catalogue_->gamePath());
    if (!read.ok) {
        ShowError(read.error);
        return;
    }
    const MissionNeeds needs = CheckMissionNeeds(*patches_, read.names, read.banks);
    // The names no addon provides, then any provider that could not be switched on.
    const std::string missing =
        MissingList(MissingNames(needs)) +
        SwitchToTemplate(TemplateNamesFor(needs, FolderIndex()), TemplateMode::Plain);
    ReportLoad(missing);
}

void MainForm::LoadAddonTemplate() {
    const auto chosen = prompts_.ChooseFileToOpen(StartFolder(), kLoadFilter);
    if (chosen && !chosen->empty()) {
        if (IsMission(files_, *chosen)) {
            LoadMission(*chosen);
            RefreshLists();
            return;
        }
        const TemplateMode mode = TemplateModeFor(*chosen);
        if (mode == TemplateMode::Invalid) {
            ShowError("Invalid file type");
            return;
        }
        // The whole template is read before anything is switched: a file that cannot be read
        // leaves the addons as they were.
        const FileContents contents = files_.ReadFile(*chosen);
        if (!contents.ok) {
            ShowError(contents.error);
        } else {
            ReportLoad(SwitchToTemplate(ParseAddonTemplate(contents.bytes), mode));
        }
    }
    RefreshLists();
}

void MainForm::PBO_Click(int index) {
    if (index != 0) return;
    const int current = PBO_[0].CurrentIndex();
    if (current >= 0) view_.SetMarkerVisible(IsOfficialAddon(PBO_[0].ItemText(current)));
}

void MainForm::PBO_MouseDown(int index, int button) {
    if (button != 2) return;
    popupListIndex_ = static_cast<std::int16_t>(index);
    view_.ShowPopupMenu(MissionFolderShown());
}

void MainForm::mnuPop_Click() {
    FileListModel& list = PBO_[static_cast<std::size_t>(popupListIndex_)];
    for (int row = 0; row < list.count(); ++row) {
        if (!IsOfficialAddon(list.ItemText(row))) list.SetSelected(row, true);
    }
}

void MainForm::mnuNeeds_Click() {
    Guarded([&] {
        const FileListModel& list = PBO_[static_cast<std::size_t>(popupListIndex_)];
        // The current entry when it is selected: a list keeps a current entry even with
        // nothing selected.
        int row = list.CurrentIndex();
        if (row < 0 || row >= list.count() || !list.Selected(row)) {
            row = 0;
            while (row < list.count() && !list.Selected(row)) ++row;
        }
        if (row >= list.count()) {
            ShowError("Nothing Selected");
            return;
        }
        const std::string mission = list.ItemText(row);
        const MissionAddonNames read =
            ReadMissionNeeds(files_, list.folder() + "\\" + mission, catalogue_->gamePath());
        if (!read.ok) {
            ShowError(read.error);
            return;
        }
        const MissionNeeds needs = CheckMissionNeeds(*patches_, read.names, read.banks);
        std::string report = MissionNeedsReport(mission, needs);
        const std::string missing = MissingList(MissingNames(needs));
        if (!missing.empty()) {
            report += "\r\n\r\n(missing names added to clipboard)";
            prompts_.SetClipboardText(missing);
        }
        const bool anyOff = std::any_of(needs.needs.begin(), needs.needs.end(), [](const auto& n) {
            return n.state == NeedState::Inactive;
        });
        if (!anyOff) {
            prompts_.Message(report,
                             missing.empty() ? MessageIcon::Information : MessageIcon::Critical,
                             kMissionTitle);
            return;
        }
        if (!prompts_.Confirm(report + "\r\n\r\nSwitch the needed addons on?", kMissionTitle))
            return;
        const SwitchOnOutcome outcome = SwitchOnNeededAddons(files_, catalogue_->gamePath(), needs);
        RefreshLists();
        if (outcome.failed.empty()) return;
        std::string failed = "These addons could not be switched on:";
        for (const auto& failure : outcome.failed) failed += "\r\n" + failure;
        ShowError(failed);
    });
}

void MainForm::Form_Resize() {
    if (view_.State() != WindowState::Normal) return;
    view_.SetOuterWidth(kOuterWidth);
    // The outer height is read anew for each list, as the rule has it.
    for (int index = 0; index < 2; ++index)
        view_.SetListHeight(index, std::abs(view_.OuterHeight() - kListHeightAllowance));
}

}  // namespace harrowgate::quellar
