// The save manager's window, Main: pick a campaign folder; while Enable is ticked, SCROLL LOCK
// backs up its save.fps and PAUSE reinstates the newest backup, polled every five seconds from
// anywhere on the desktop.
#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "save_rotation.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace harrowgate {

class DriveList;
class FileListBox;
class FolderOpener;
class FolderTree;
class KeyState;
class UserPrompts;

namespace brisvane {

inline constexpr const char* kAppTitle = "Tesk";
inline constexpr const char* kCaption = "Harrowgate Brisvane";
inline constexpr int kTimerInterval = 5000;

struct Services {
    FileOps& files;
    UserPrompts& prompts;
    KeyState& keys;
    const SaveClock& clock;
    FolderOpener& opener;
    // Where the installation came from, named beside the prefix's drives ("Lutris: ofp").
    QString location = "Wine";
};

class Main : public QWidget {
    Q_OBJECT
  public:
    explicit Main(Services services, QWidget* parent = nullptr);
    ~Main() override;

    // The start-up sequence. False when the program must end without showing the window.
    bool Form_Load();

    void Timer1_Timer();
    void Check1_Click();
    void Command1_Click();
    void Command2_Click();
    void Drive1_Change();
    void Dir1_Change();
    void Form_Resize();

    // The folder open in the folder list, which every action works on.
    std::string WorkingFolder() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildControls();
    void SetDirFolder(const QString& folder);
    void ShowAction(const SaveActionResult& result);

    Services services_;
    SaveRotation rotation_;
    int backupKey_ = 0;
    int reinstateKey_ = 0;

    QLabel* Label1_ = nullptr;
    DriveList* Drive1_ = nullptr;
    FolderTree* Dir1_ = nullptr;
    FileListBox* File1_ = nullptr;
    QFrame* Frame1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QFrame* Shape1_ = nullptr;
    QCheckBox* Check1_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
    QLabel* Label3_ = nullptr;
    QTimer* Timer1_ = nullptr;
};

}  // namespace brisvane
}  // namespace harrowgate
