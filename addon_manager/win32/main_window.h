// The addon manager's window in Win32: builds the standard controls at their design places,
// passes their messages to the form and shows what the form says.
#pragma once

#include <windows.h>

#include <array>
#include <memory>

#include "controls.h"
#include "dpi.h"
#include "main_form.h"
#include "window.h"

namespace harrowgate::quellar {

// The controls' identifiers, for GetDlgItem. 1 and 2 stay free: Enter and Escape send them.
inline constexpr int kListId = 100;    // PBO0 and PBO1
inline constexpr int kButtonId = 110;  // cmd0 to cmd4
inline constexpr int kOptionId = 120;  // Opt0 to Opt3
inline constexpr int kLabel1Id = 130;
inline constexpr int kLabel2Id = 131;
inline constexpr int kFrame1Id = 132;
inline constexpr int kMarkerId = 133;
inline constexpr int kPictureId = 134;
// The popup menu's items, mnuPop and mnuNeeds.
inline constexpr int kSelectAllCommand = 140;
inline constexpr int kNeedsCommand = 141;
// The size the program's icon is drawn at in Picture1, at 96 DPI.
inline constexpr int kPictureIconSize = 32;

class Win32MainWindow final : public Win32Window, private MainView {
  public:
    // The window is made hidden, at the design's client size; nothing on disk is read yet.
    Win32MainWindow(FileOps& files, UserPrompts& prompts);
    ~Win32MainWindow() override;
    Win32MainWindow(const Win32MainWindow&) = delete;
    Win32MainWindow& operator=(const Win32MainWindow&) = delete;

    // Null until the window shows.
    HWND toolTip() const { return toolTips_.handle(); }
    MainForm& form() { return form_; }

    // The form's start-up; from then on a change of size reaches the form. False when the
    // program must end without showing the window.
    bool Load();
    // Shows the window (a ShowWindow command) and lets the form fit the lists to it, as it does
    // whenever the window's size changes.
    void Show(int command);

  private:
    void OnCommand(int id, int code) override;
    void OnSize() override;
    void OnDpiChanged(int dpi) override;
    HWND FirstFocus() const override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void BuildControls();
    void MakeMarker();
    void FitCaptions();
    void LoadPictureIcon();
    void DrawPicture(const DRAWITEMSTRUCT& item) const;
    std::unique_ptr<Win32ListBox> MakeList(int index);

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

    bool loaded_ = false;
    HBRUSH markerBrush_ = nullptr;
    DialogFont font_;
    CaptionFit captionFit_;
    ToolTips toolTips_;
    // The lists exist before the form, which keeps them.
    std::array<std::unique_ptr<Win32ListBox>, 2> PBO_;
    std::array<HWND, 5> cmd_{};
    std::array<HWND, 4> Opt_{};
    std::array<HWND, 2> labels_{};  // Label1, Label2
    HWND stdFlag_ = nullptr;
    bool markerVisible_ = false;  // as asked before the marker was made
    HWND Picture1_ = nullptr;
    HICON pictureIcon_ = nullptr;
    bool pictureIconShared_ = false;  // the window's big icon, which the system keeps
    HMENU mnuPopup_ = nullptr;
    MainForm form_;
};

}  // namespace harrowgate::quellar
