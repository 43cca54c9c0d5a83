// The save manager's window, Main, without a toolkit: pick a campaign folder; while Enable is
// ticked, SCROLL LOCK backs up its save.fps and PAUSE reinstates the newest backup, polled every
// five seconds from anywhere on the desktop. A view (Qt or Win32) builds the controls, calls
// these handlers on their events and shows what the form tells it through MainView.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "drive_list.h"
#include "file_list_model.h"
#include "folder_tree.h"
#include "form_types.h"
#include "save_rotation.h"
#include "user_prompts.h"

namespace harrowgate {

class FolderOpener;
class GameFinder;
class KeyState;

namespace brisvane {

inline constexpr const char* kAppTitle = "Tesk";
inline constexpr const char* kCaption = "Harrowgate Brisvane";
inline constexpr int kTimerInterval = 5000;

// The design, in twips, for the views to build from; places inside Frame1 are relative to it.
inline constexpr TwipsSize kClientSize{5235, 3960};
inline constexpr ControlDesign kLabel1Design{
    "Label1", "Pick a Campaign Folder", nullptr, {120, 240, 2775, 255}};
inline constexpr ControlDesign kDrive1Design{"Drive1", nullptr, nullptr, {2880, 120, 2295, 315}};
inline constexpr ControlDesign kDir1Design{"Dir1", nullptr, nullptr, {120, 480, 2895, 2115}};
inline constexpr ControlDesign kFile1Design{"File1", nullptr, nullptr, {3120, 480, 2055, 1845}};
inline constexpr ControlDesign kFrame1Design{"Frame1", nullptr, nullptr, {120, 2640, 5055, 1215}};
inline constexpr ControlDesign kLabel2Design{"Label2", "Last Saved", nullptr, {0, 120, 1335, 255}};
inline constexpr ControlDesign kText1Design{"Text1", nullptr, nullptr, {0, 360, 1575, 285}};
inline constexpr ControlDesign kShape1Design{"Shape1", nullptr, nullptr, {1680, 240, 1335, 495}};
inline constexpr ControlDesign kCheck1Design{"Check1", "Enable", nullptr, {1920, 360, 855, 255}};
inline constexpr ControlDesign kCommand1Design{
    "Command1", "Purge", "Purge Old Save Files", {3120, 360, 855, 255}};
inline constexpr ControlDesign kCommand2Design{
    "Command2", "Explore", nullptr, {4080, 360, 855, 255}};
inline constexpr ControlDesign kLabel3Design{"Label3", "Use the", nullptr, {0, 840, 5055, 315}};
// Keyboard focus order, by name.
inline constexpr std::array<const char*, 7> kTabOrder{"Dir1",  "Drive1", "Command1", "Check1",
                                                      "Text1", "File1",  "Command2"};
// Shape1 is drawn in red.
inline constexpr unsigned kShapeRed = 255, kShapeGreen = 0, kShapeBlue = 0;

// The controls the layout rule moves.
enum class Control { Frame1, Label3, Dir1, File1 };

// What the form asks of its window.
class MainView {
  public:
    virtual ~MainView() = default;
    virtual void SetStatus(const std::string& text) = 0;  // Label3
    // More about the status line, shown on hovering it; empty for none.
    virtual void SetStatusToolTip(const std::string& text) = 0;
    virtual void SetLastSaved(const std::string& text) = 0;  // Text1
    virtual bool EnableChecked() const = 0;                  // Check1
    virtual void SetEnableChecked(bool checked) = 0;
    // Dir1: the entries of the folder tree, and which of them is current.
    virtual void SetFolderEntries(const std::vector<FolderEntry>& entries, int current) = 0;
    // Drive1: its entries, and which one it shows. Neither raises Drive1_Change.
    virtual void SetDrives(const std::vector<Drive>& drives) = 0;
    virtual void SetDriveIndex(int index) = 0;
    virtual int DriveIndex() const = 0;
    virtual FileListControl& File1() = 0;
    virtual void StartTimer(int milliseconds) = 0;
    // The window's outer size, borders and caption bar included, in twips.
    virtual TwipsSize OuterSize() const = 0;
    // Moves a control, in twips inside its container.
    virtual void Place(Control control, const TwipsRect& place) = 0;
};

struct Services {
    FileOps& files;
    UserPrompts& prompts;
    KeyState& keys;
    const SaveClock& clock;
    FolderOpener& opener;
    // The drives Drive1 offers.
    std::vector<Drive> drives;
    // Where the game and the player's campaigns are found; nothing: the system's own search.
    GameFinder* game = nullptr;
};

class MainForm {
  public:
    MainForm(MainView& view, Services services);

    // The start-up sequence. False when the program must end without showing the window.
    bool Form_Load();
    void Form_Resize();
    void Timer1_Timer();
    void Check1_Click();
    void Command1_Click();
    void Command2_Click();
    void Drive1_Change();
    void Dir1_Change();
    // A double click or Enter on an entry of Dir1: that folder becomes current.
    void Dir1_Open(int entry);

    // The folder open in the folder list, which every action works on.
    const std::string& WorkingFolder() const { return tree_.folder(); }

  private:
    // Makes `folder` current in Dir1; false, changing nothing, when it cannot be read.
    bool SetDirFolder(const std::string& folder);
    // Opens the last of `steps` that can be read, as if each had been opened in turn.
    void OpenStartFolder(const std::vector<std::string>& steps);
    void ShowAction(const SaveActionResult& result);

    MainView& view_;
    Services services_;
    SaveRotation rotation_;
    FolderTree tree_;
    DriveList drives_;
    FileListModel File1_;
    int backupKey_ = 0;
    int reinstateKey_ = 0;
};

}  // namespace brisvane
}  // namespace harrowgate
