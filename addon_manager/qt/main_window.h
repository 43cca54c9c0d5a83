// The addon manager's window in Qt: builds the controls at their design places, passes their
// events to the form and shows what the form says.
#pragma once

#include <QWidget>
#include <array>

#include "../main_form.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace harrowgate {

class FileListBox;
class QtUserPrompts;

namespace quellar {

class MainWindow : public QWidget, private MainView {
    Q_OBJECT
  public:
    MainWindow(FileOps& files, UserPrompts& prompts, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainForm& form() { return form_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildControls();

    FileListControl& PBO(int index) override;
    void SetListHeight(int index, int twips) override;
    void SetOptionChecked(int index) override;
    void SetMarkerVisible(bool visible) override;
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    WindowState State() const override;
    int OuterHeight() const override;
    void SetOuterWidth(int twips) override;
    void ShowPopupMenu(bool withMissionEntry) override;
    void KeepPainted() override;
    void Close() override;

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
    QAction* mnuNeeds_ = nullptr;
    MainForm form_;
};

}  // namespace quellar
}  // namespace harrowgate
