// The save manager's window in Win32: builds the controls at their design places, passes their
// notifications to the form and shows what the form says.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <vector>

#include "controls.h"
#include "dpi.h"
#include "folder_list.h"
#include "main_form.h"
#include "window.h"

namespace harrowgate::brisvane {

// Timer1's WM_TIMER identifier.
inline constexpr UINT_PTR kTimer1Id = 1;

class Win32MainWindow final : public Win32Window, private MainView {
  public:
    // The window hidden, its controls made; nothing read yet. No window on failure: handle() is
    // then null.
    explicit Win32MainWindow(Services services);
    ~Win32MainWindow() override;
    Win32MainWindow(const Win32MainWindow&) = delete;
    Win32MainWindow& operator=(const Win32MainWindow&) = delete;

    // Runs Form_Load; false when the program must end without the window ever being shown.
    bool Load();
    // Shows the window laid out by the form's rule, as every later size is.
    void Show(int showCommand);

    // A control by its design name ("Dir1", "Frame1"); null for Shape1 and Timer1, which are
    // drawn and run by the window itself.
    HWND Find(std::string_view name) const;
    // The tooltips of Command1 and the status line.
    // Null until the window shows.
    HWND toolTip() const { return toolTips_.handle(); }
    MainForm& form() { return form_; }

  private:
    std::unique_ptr<Win32ListBox> BuildControls();
    void OnCommand(int id, int code) override;
    void OnSize() override;
    void OnDpiChanged(int dpi) override;
    HWND FirstFocus() const override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Enter, which the dialog keys turn into IDOK: opens Dir1's entry or clicks the button that
    // has the focus.
    void OnEnter();
    void OpenSelectedFolder();
    void PaintShape(HDC dc) const;
    // A place inside Frame1 in the window's client area.
    TwipsRect InFrame(const TwipsRect& place) const;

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

    // In this order: File1, which the form keeps, comes from BuildControls, which sets the
    // members above it.
    DialogFont font_;
    CaptionFit captionFit_;
    ToolTips toolTips_;
    HWND Label1_ = nullptr;
    HWND Drive1_ = nullptr;
    std::unique_ptr<Win32FolderList> Dir1_;
    HWND Frame1_ = nullptr;
    HWND Label2_ = nullptr;
    HWND Text1_ = nullptr;
    HWND Check1_ = nullptr;
    HWND Command1_ = nullptr;
    HWND Command2_ = nullptr;
    HWND Label3_ = nullptr;
    TwipsRect frame_ = kFrame1Design.place;
    TwipsRect status_ = kLabel3Design.place;  // inside Frame1
    std::unique_ptr<Win32ListBox> File1_;
    bool loaded_ = false;
    MainForm form_;
};

}  // namespace harrowgate::brisvane
