// The save manager's window in Qt: builds the controls at their design places, passes their
// events to the form and shows what the form says.
#pragma once

#include <QWidget>

#include "../main_form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace harrowgate {

class FileListBox;
class FolderTreeWidget;

namespace brisvane {

class MainWindow : public QWidget, private MainView {
    Q_OBJECT
  public:
    explicit MainWindow(Services services, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainForm& form() { return form_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildControls();

    void SetStatus(const std::string& text) override;
    void SetStatusToolTip(const std::string& text) override;
    void SetLastSaved(const std::string& text) override;
    bool EnableChecked() const override;
    void SetEnableChecked(bool checked) override;
    void SetFolderEntries(const std::vector<FolderEntry>& entries, int current) override;
    void SetDrives(const std::vector<Drive>& drives) override;
    void SetDriveIndex(int index) override;
    int DriveIndex() const override;
    FileListControl& File1() override;
    void StartTimer(int milliseconds) override;
    TwipsSize OuterSize() const override;
    void Place(Control control, const TwipsRect& place) override;

    QLabel* Label1_ = nullptr;
    QComboBox* Drive1_ = nullptr;
    FolderTreeWidget* Dir1_ = nullptr;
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
    MainForm form_;
};

}  // namespace brisvane
}  // namespace harrowgate
