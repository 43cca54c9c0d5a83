// The save manager's window in Win32: builds the controls at their design places, passes their
// notifications to the form and shows what the form says.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <vector>

#include "controls.h"
#include "dpi.h"
#include "main_form.h"

namespace harrowgate::brisvane {

// Timer1's WM_TIMER identifier.
inline constexpr UINT_PTR kTimer1Id = 1;
// A row of Dir1: 18 pixels at 96 DPI, or the font's height where that is more.
inline constexpr int kFolderRowTwips = 270;

class Win32MainWindow final : private MainView {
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

    HWND handle() const { return window_; }
    // A control by its design name ("Dir1", "Frame1"); null for Shape1 and Timer1, which are
    // drawn and run by the window itself.
    HWND Find(std::string_view name) const;
    // The tooltips of Command1 and the status line.
    HWND toolTip() const { return toolTip_; }
    MainForm& form() { return form_; }

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    std::unique_ptr<Win32ListBox> BuildControls();
    void OnCommand(int id, int code);
    // Enter, which the dialog keys turn into IDOK: opens Dir1's entry or clicks the button that
    // has the focus.
    void OnEnter();
    void OpenSelectedFolder();
    void OnDpiChanged(int dpi, const RECT& suggested);
    void PaintShape(HDC dc) const;
    // A place inside Frame1 in the window's client area.
    TwipsRect InFrame(const TwipsRect& place) const;
    int FolderIconPixels() const;
    void SetFolderRowHeight();
    void SetFolderExtent();
    void DrawFolderEntry(const DRAWITEMSTRUCT& item) const;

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
    HWND window_ = nullptr;
    DialogFont font_;
    HWND toolTip_ = nullptr;
    HWND Label1_ = nullptr;
    HWND Drive1_ = nullptr;
    HWND Dir1_ = nullptr;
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
    std::vector<FolderEntry> folders_;  // as Dir1 shows them
    HWND focus_ = nullptr;              // the control to give the focus back to
    bool loaded_ = false;
    MainForm form_;
};

}  // namespace harrowgate::brisvane
