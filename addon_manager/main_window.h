// The addon manager's window, Main: the active and inactive addons of the chosen folder side by
// side, the folder choice, the buttons that move selected addons across, and Select All.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "addon_catalogue.h"
#include "addon_template.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace harrowgate {

class FileListBox;
class UserPrompts;

namespace quellar {

inline constexpr const char* kAppTitle = "Quellar";
inline constexpr const char* kDesignedCaption = "Harrowgate Addon Manager";
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 3;

class Main : public QWidget {
    Q_OBJECT
  public:
    Main(FileOps& files, UserPrompts& prompts, QWidget* parent = nullptr);
    ~Main() override;

    // The start-up sequence. False when the program must end without showing the window.
    bool Form_Load();

    void cmd_Click(int index);
    void Opt_Click(int index);
    void PBO_Click(int index);
    void PBO_MouseDown(int index, Qt::MouseButton button);
    void mnuPop_Click();
    void LoadAddonTemplate();
    void SaveAddonTemplate();
    bool ShowAddonFolder();
    void MoveSelectedAddons(std::int16_t direction);
    void Form_Resize();

    const std::string& addonFolder() const;
    int popupListIndex() const { return popupListIndex_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildControls();
    void ShowError(const QString& text);
    // Runs a handler; an unexpected error is shown rather than ending the program.
    void Guarded(const std::function<void()>& handler);
    bool RefreshList(int index);
    void RefreshLists();
    std::vector<std::string> ActiveListNames() const;
    static KeepAlive KeepPainted();
    QString StartFolder() const;

    FileOps& files_;
    UserPrompts& prompts_;
    std::unique_ptr<AddonCatalogue> catalogue_;
    std::int16_t popupListIndex_ = 0;
    // The file dialogs' last chosen name, offered again by the next one, as `CDialog` kept it.
    QString lastDialogName_;

    std::array<FileListBox*, 2> PBO_{};
    std::array<QPushButton*, 5> cmd_{};
    std::array<QRadioButton*, 4> Opt_{};
    QLabel* Label1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QFrame* Frame1_ = nullptr;
    QLabel* stdFlag_ = nullptr;
    QLabel* Picture1_ = nullptr;
    QMenu* mnuPopup_ = nullptr;
    QAction* mnuPop_ = nullptr;
};

}  // namespace quellar
}  // namespace harrowgate
