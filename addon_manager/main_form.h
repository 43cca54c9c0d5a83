// The addon manager's window, Main, without a toolkit: every handler of the window and its
// state, written once. A view (Qt or Win32) builds the controls, calls these handlers on the
// controls' events and shows what the form tells it through MainView.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addon_catalogue.h"
#include "addon_template.h"
#include "file_list_model.h"
#include "form_types.h"
#include "mission_needs.h"
#include "user_prompts.h"

namespace harrowgate {
class Elevation;
class GameFinder;
}  // namespace harrowgate

namespace harrowgate::quellar {

inline constexpr const char* kAppTitle = "Quellar";
inline constexpr const char* kDesignedCaption = "Harrowgate Addon Manager";

// The design, in twips, for the views to build from.
inline constexpr TwipsSize kClientSize{6390, 6660};
inline constexpr std::array<ControlDesign, 2> kListDesign{{
    {"PBO0", nullptr, nullptr, {90, 225, 2400, 6135}},
    {"PBO1", nullptr, nullptr, {3915, 225, 2400, 6135}},
}};
inline constexpr std::array<ControlDesign, 5> kButtonDesign{{
    {"cmd0", "Load", "load addon template", {2700, 1800, 1005, 375}},
    {"cmd1", "Save", "save addon template", {2700, 2295, 1005, 375}},
    {"cmd2", "---->", "deactivate", {2700, 2925, 1005, 375}},
    {"cmd3", "<----", "activate", {2700, 3420, 1005, 375}},
    {"cmd4", "Exit", nullptr, {2700, 4095, 1005, 375}},
}};
inline constexpr std::array<ControlDesign, 4> kOptionDesign{{
    {"Opt0", "Resistance", nullptr, {90, 225, 1095, 240}},
    {"Opt1", "Standard", nullptr, {90, 540, 1095, 240}},
    {"Opt2", "SPmission", nullptr, {90, 855, 1065, 240}},
    {"Opt3", "MPmission", nullptr, {90, 1200, 1065, 240}},
}};
inline constexpr ControlDesign kLabel1Design{
    "Label1", "Active Addons", nullptr, {90, 0, 1320, 240}};
inline constexpr ControlDesign kLabel2Design{
    "Label2", "Inactive Addons", nullptr, {3915, 0, 1320, 240}};
inline constexpr ControlDesign kFrame1Design{
    "Frame1", "Addon Path", nullptr, {2565, 135, 1230, 1545}};
inline constexpr ControlDesign kMarkerDesign{
    "stdFlag", "Official", nullptr, {2700, 4725, 1005, 285}};
inline constexpr ControlDesign kPictureDesign{"Picture1", nullptr, nullptr, {2925, 5625, 540, 540}};
inline constexpr const char* kPopupCaption = "Select All";
inline constexpr const char* kMissionInMissionFolder =
    "A mission's addons are switched in the Standard and Resistance folders: choose one of "
    "them, then load the mission.";
// The popup menu's second entry, on the mission folders only.
inline constexpr const char* kNeedsCaption = "Addons this mission needs";
// The marker's background: light green.
inline constexpr unsigned kMarkerRed = 128, kMarkerGreen = 255, kMarkerBlue = 128;

// What the form asks of its window.
class MainView {
  public:
    virtual ~MainView() = default;
    // `PBO` 0, the active list, and 1, the inactive list.
    virtual FileListControl& PBO(int index) = 0;
    virtual void SetListHeight(int index, int twips) = 0;
    // Checks one option button of `Opt` and unchecks the others.
    virtual void SetOptionChecked(int index) = 0;
    virtual void SetMarkerVisible(bool visible) = 0;
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual WindowState State() const = 0;
    // The window's outer height, borders and caption bar included, in twips.
    virtual int OuterHeight() const = 0;
    virtual void SetOuterWidth(int twips) = 0;
    // Shows `mnuPopup` at the mouse position, with `mnuNeeds` below `mnuPop` when asked.
    virtual void ShowPopupMenu(bool withMissionEntry) = 0;
    // Paints what needs painting, taking no input, so that long work does not freeze the window.
    virtual void KeepPainted() = 0;
    virtual void Close() = 0;
};

class MainForm {
  public:
    // `game` finds the game, `elevation` restarts the program with more rights; nothing: the
    // system's own.
    MainForm(MainView& view, FileOps& files, UserPrompts& prompts, GameFinder* game = nullptr,
             Elevation* elevation = nullptr);
    ~MainForm();

    // The start-up sequence. False when the program must end without showing the window.
    bool Form_Load();
    void Form_Resize();
    void cmd_Click(int index);
    void Opt_Click(int index);
    void PBO_Click(int index);
    // `button` 1 is the left button, 2 the right one.
    void PBO_MouseDown(int index, int button);
    void mnuPop_Click();
    // Shows what the popup list's current (else first selected) mission needs and offers to
    // switch on the needed addons that are off.
    void mnuNeeds_Click();

    bool ShowAddonFolder();
    void MoveSelectedAddons(std::int16_t direction);
    // Says that renames in `folder` are refused for lack of rights, offering a restart with them.
    void OfferElevation(const std::string& folder);
    void LoadAddonTemplate();
    void SaveAddonTemplate();

    const std::string& addonFolder() const;
    int popupListIndex() const { return popupListIndex_; }

  private:
    void ShowError(const std::string& text);
    // Runs a handler; an unexpected error is shown rather than ending the program.
    void Guarded(const std::function<void()>& handler);
    bool RefreshList(int index);
    // Says what kept list `index` from being read, if anything did.
    bool Refreshed(int index, const FileResult& result);
    void RefreshLists();
    std::vector<std::string> ActiveListNames() const;
    KeepAlive KeepPainted();
    std::string StartFolder() const;
    // The index of the managed folder in kAddonFolders.
    std::size_t FolderIndex() const;
    bool MissionFolderShown() const;
    // Switches every non-official addon off and `names` on, as a template load does, and returns
    // the missing list of ActivateTemplateAddons.
    std::string SwitchToTemplate(const std::vector<std::string>& names, TemplateMode mode);
    void ReportLoad(const std::string& missing);
    void LoadMission(const std::string& path);

    MainView& view_;
    FileOps& files_;
    UserPrompts& prompts_;
    GameFinder* game_;
    Elevation& elevation_;
    std::array<FileListModel, 2> PBO_;
    std::unique_ptr<AddonCatalogue> catalogue_;
    // Kept for the window's life: a second check reads only the addon files that changed.
    std::unique_ptr<PatchIndex> patches_;
    std::int16_t popupListIndex_ = 0;
};

// What the load report shows: the missing list (CR LF before each name) shortened to what fits
// on a screen; the clipboard gets the whole list.
std::string MissingReport(const std::string& missing);

// What the popup's mission entry shows for `mission`: each need with its providing file and
// state, the missing and switched-off ones first, shortened as MissingReport is, and the files
// that could not be read.
std::string MissionNeedsReport(const std::string& mission, const MissionNeeds& needs);

}  // namespace harrowgate::quellar
