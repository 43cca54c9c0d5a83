#include "main_window.h"

#include <algorithm>
#include <vector>

#include "program.h"

namespace harrowgate::quellar {
namespace {

constexpr WindowDesign kWindowDesign{"QuellarMain", 0, kDesignedCaption, kClientSize};
// The controls were sized for the classic 8-point dialog font.
constexpr int kDesignPoints = 8;

template <std::size_t N>
int IndexOf(const std::array<HWND, N>& controls, HWND control) {
    for (std::size_t i = 0; i < N; ++i)
        if (control != nullptr && controls[i] == control) return static_cast<int>(i);
    return -1;
}

// PBO0 or PBO1: a file list that tells the form of the mouse's presses on it.
class FormList final : public Win32ListBox {
  public:
    FormList(HWND parent, int index, HFONT font, ToolTips* toolTips, MainForm& form)
        : Win32ListBox(parent, kListId + index, kListDesign[static_cast<std::size_t>(index)].place,
                       font, toolTips),
          form_(form),
          index_(index) {}

  private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK: {
                const LRESULT result = Win32ListBox::OnMessage(message, wParam, lParam);
                form_.PBO_MouseDown(index_, 1);
                return result;
            }
            case WM_RBUTTONDOWN:
            case WM_RBUTTONDBLCLK:
                // Not passed on: the right button leaves the selection as it is.
                form_.PBO_MouseDown(index_, 2);
                return 0;
            case WM_CONTEXTMENU:
                // From the keyboard (Shift+F10, the menu key) it comes at -1, -1; the mouse's menu
                // opened when the button went down.
                if (LOWORD(lParam) == 0xFFFF && HIWORD(lParam) == 0xFFFF)
                    form_.PBO_MouseDown(index_, 2);
                return 0;
            default:
                return Win32ListBox::OnMessage(message, wParam, lParam);
        }
    }

    MainForm& form_;  // made after the lists: used from the first click on
    int index_;
};

// `id` as an index from `first`, or -1 outside the `count` identifiers from there.
int IdIndex(int id, int first, std::size_t count) {
    return id >= first && id < first + static_cast<int>(count) ? id - first : -1;
}

}  // namespace

Win32MainWindow::Win32MainWindow(FileOps& files, UserPrompts& prompts)
    : Win32Window(kWindowDesign),
      markerBrush_(CreateSolidBrush(RGB(kMarkerRed, kMarkerGreen, kMarkerBlue))),
      font_(handle() != nullptr ? WindowDpi(handle()) : kDefaultDpi, kDesignPoints),
      toolTips_(handle()),
      PBO_{MakeList(0), MakeList(1)},
      form_(*this, files, prompts) {
    BuildControls();
    FitCaptions();
    LoadPictureIcon();
    Attach();
}

Win32MainWindow::~Win32MainWindow() {
    Destroy();
    if (mnuPopup_ != nullptr) DestroyMenu(mnuPopup_);
    if (pictureIcon_ != nullptr && !pictureIconShared_) DestroyIcon(pictureIcon_);
    if (markerBrush_ != nullptr) DeleteObject(markerBrush_);
}

std::unique_ptr<Win32ListBox> Win32MainWindow::MakeList(int index) {
    return std::make_unique<FormList>(handle(), index, font_.handle(), &toolTips_, form_);
}

void Win32MainWindow::BuildControls() {
    if (handle() == nullptr) return;
    const HFONT font = font_.handle();
    // Made in the tab order: the lists came first, then the buttons, then the options.
    for (std::size_t i = 0; i < cmd_.size(); ++i) {
        const auto& design = kButtonDesign[i];
        cmd_[i] = CreateControl(handle(),
                                {.kind = ControlKind::PushButton,
                                 .id = kButtonId + static_cast<int>(i),
                                 .text = design.caption,
                                 .place = design.place},
                                font);
        if (design.toolTip != nullptr) toolTips_.SetText(cmd_[i], design.toolTip);
    }
    // A caption a little wider than its label is cut at the edge rather than losing its last
    // word to a second line out of sight.
    const std::pair<int, ControlDesign> labels[] = {{kLabel1Id, kLabel1Design},
                                                    {kLabel2Id, kLabel2Design}};
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const auto& [id, design] = labels[i];
        labels_[i] = CreateControl(handle(),
                                   {.kind = ControlKind::Label,
                                    .id = id,
                                    .text = design.caption,
                                    .place = design.place,
                                    .extraStyle = SS_LEFTNOWORDWRAP},
                                   font);
    }
    // The group box comes before its options, as in a dialog template: it is drawn beneath them.
    CreateControl(handle(),
                  {.kind = ControlKind::GroupBox,
                   .id = kFrame1Id,
                   .text = kFrame1Design.caption,
                   .place = kFrame1Design.place},
                  font);
    for (std::size_t i = 0; i < Opt_.size(); ++i) {
        const auto& design = kOptionDesign[i];
        const TwipsRect frame = kFrame1Design.place;
        Opt_[i] =
            CreateControl(handle(),
                          {.kind = ControlKind::RadioButton,
                           .id = kOptionId + static_cast<int>(i),
                           .text = design.caption,
                           .place = {frame.left + design.place.left, frame.top + design.place.top,
                                     design.place.width, design.place.height},
                           .extraStyle = i == 0 ? DWORD{WS_GROUP} : 0},
                          font);
    }
    // The marker comes once the window shows (MakeMarker).
    Picture1_ = CreateControl(handle(),
                              {.kind = ControlKind::Label,
                               .id = kPictureId,
                               .place = kPictureDesign.place,
                               .extraStyle = SS_OWNERDRAW},
                              font);
}

void Win32MainWindow::MakeMarker() {
    if (stdFlag_ != nullptr || handle() == nullptr) return;
    // Hidden until an official addon is the current one, so it is made once the window shows,
    // which it changes nothing of. WS_GROUP ends the options' group, for the arrow keys: it goes
    // right after them, where a dialog template would have it.
    stdFlag_ = CreateControl(handle(),
                             {.kind = ControlKind::Label,
                              .id = kMarkerId,
                              .text = kMarkerDesign.caption,
                              .place = kMarkerDesign.place,
                              .extraStyle = SS_CENTER | SS_CENTERIMAGE | WS_BORDER | WS_GROUP,
                              .hidden = true},
                             font_.handle());
    if (stdFlag_ == nullptr) return;
    if (Opt_[3] != nullptr)
        SetWindowPos(stdFlag_, Opt_[3], 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (markerVisible_) ShowWindow(stdFlag_, SW_SHOWNA);
}

void Win32MainWindow::FitCaptions() {
    // The labels as made, not looked for: under Wine each look is a call to the server.
    captionFit_.Fit(font_.handle(), {Opt_[0], Opt_[1], Opt_[2], Opt_[3], labels_[0], labels_[1]});
}

void Win32MainWindow::LoadPictureIcon() {
    if (pictureIcon_ != nullptr && !pictureIconShared_) DestroyIcon(pictureIcon_);
    const int size = MulDiv(kPictureIconSize, WindowDpi(handle()), kDefaultDpi);
    // At the size of the window's own big icon, the usual case, that one is shared rather than
    // made again from the resource. Only there: a shared icon may come back at the size it was
    // first loaded at.
    pictureIconShared_ = size == GetSystemMetrics(SM_CXICON);
    pictureIcon_ = static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kProgramIconId), IMAGE_ICON, size,
                   size, LR_DEFAULTCOLOR | (pictureIconShared_ ? LR_SHARED : 0)));
    // Not yet shown, it is drawn whole when it shows; under Wine an invalidation is a server call.
    if (Picture1_ != nullptr && IsWindowVisible(Picture1_))
        InvalidateRect(Picture1_, nullptr, TRUE);
}

void Win32MainWindow::DrawPicture(const DRAWITEMSTRUCT& item) const {
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    if (pictureIcon_ == nullptr) return;
    const int size = MulDiv(kPictureIconSize, WindowDpi(handle()), kDefaultDpi);
    const int left = (item.rcItem.left + item.rcItem.right - size) / 2;
    const int top = (item.rcItem.top + item.rcItem.bottom - size) / 2;
    DrawIconEx(item.hDC, left, top, pictureIcon_, size, size, 0, nullptr, DI_NORMAL);
}

bool Win32MainWindow::Load() {
    loaded_ = form_.Form_Load();
    return loaded_;
}

void Win32MainWindow::Show(int command) {
    if (handle() == nullptr) return;
    ShowWindow(handle(), command);
    UpdateWindow(handle());
    // A window shown at its made size got no WM_SIZE since it was made.
    if (loaded_) form_.Form_Resize();
    toolTips_.Create();
    MakeMarker();
}

void Win32MainWindow::OnSize() {
    if (loaded_) form_.Form_Resize();
}

HWND Win32MainWindow::FirstFocus() const {
    // The active list.
    return PBO_[0] != nullptr ? PBO_[0]->handle() : nullptr;
}

LRESULT Win32MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CTLCOLORSTATIC:
            if (reinterpret_cast<HWND>(lParam) == stdFlag_ && markerBrush_ != nullptr) {
                const auto dc = reinterpret_cast<HDC>(wParam);
                SetTextColor(dc, RGB(0, 0, 0));
                SetBkColor(dc, RGB(kMarkerRed, kMarkerGreen, kMarkerBlue));
                return reinterpret_cast<LRESULT>(markerBrush_);
            }
            break;
        case WM_DRAWITEM:
            if (wParam == kPictureId) {
                DrawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                return TRUE;
            }
            break;
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

void Win32MainWindow::OnCommand(int id, int code) {
    if (id == IDOK) {
        // Enter: the focused button is pressed, as in a dialog.
        const int button = IndexOf(cmd_, GetFocus());
        if (button >= 0) form_.cmd_Click(button);
        return;
    }
    if (id == kSelectAllCommand) {
        form_.mnuPop_Click();
        return;
    }
    if (id == kNeedsCommand) {
        form_.mnuNeeds_Click();
        return;
    }
    if (const int list = IdIndex(id, kListId, PBO_.size()); list >= 0) {
        if (code == LBN_SELCHANGE) form_.PBO_Click(list);
    } else if (const int button = IdIndex(id, kButtonId, cmd_.size()); button >= 0) {
        if (code == BN_CLICKED) form_.cmd_Click(button);
    } else if (const int option = IdIndex(id, kOptionId, Opt_.size()); option >= 0) {
        if (code == BN_CLICKED) form_.Opt_Click(option);
    }
}

void Win32MainWindow::OnDpiChanged(int dpi) {
    font_.Recreate(dpi);
    RescaleControls(handle(), dpi, font_.handle());
    FitCaptions();
    LoadPictureIcon();
}

FileListControl& Win32MainWindow::PBO(int index) {
    return *PBO_[static_cast<std::size_t>(index)];
}

void Win32MainWindow::SetListHeight(int index, int twips) {
    const auto i = static_cast<std::size_t>(index);
    const TwipsRect design = kListDesign[i].place;
    MoveControl(PBO_[i]->handle(), {design.left, design.top, design.width, twips});
}

void Win32MainWindow::SetOptionChecked(int index) {
    CheckOption(Opt_[static_cast<std::size_t>(index)], Opt_);
}

void Win32MainWindow::SetMarkerVisible(bool visible) {
    markerVisible_ = visible;
    if (stdFlag_ != nullptr) ShowWindow(stdFlag_, visible ? SW_SHOWNA : SW_HIDE);
}

std::string Win32MainWindow::Caption() const {
    return WindowText(handle());
}

void Win32MainWindow::SetCaption(const std::string& caption) {
    SetWindowTextA(handle(), caption.c_str());
}

WindowState Win32MainWindow::State() const {
    if (IsIconic(handle())) return WindowState::Minimized;
    if (IsZoomed(handle())) return WindowState::Maximized;
    return WindowState::Normal;
}

int Win32MainWindow::OuterHeight() const {
    RECT client{};
    GetClientRect(handle(), &client);
    return PixelsToTwips(client.bottom, WindowDpi(handle())) + kDesignFrame.height;
}

void Win32MainWindow::SetOuterWidth(int twips) {
    const int dpi = WindowDpi(handle());
    RECT client{};
    if (!GetClientRect(handle(), &client)) return;
    // Nothing to do is the common case: the resize this causes comes back here.
    if (client.right == TwipsToPixels(twips - kDesignFrame.width, dpi)) return;
    SetClientSize(handle(), {twips - kDesignFrame.width, PixelsToTwips(client.bottom, dpi)});
}

void Win32MainWindow::ShowPopupMenu(bool withMissionEntry) {
    // Made when first wanted: nothing of it shows before.
    if (mnuPopup_ == nullptr) {
        mnuPopup_ = CreatePopupMenu();
        if (mnuPopup_ == nullptr) return;
        AppendMenuA(mnuPopup_, MF_STRING, kSelectAllCommand, kPopupCaption);
    }
    // The second item comes and goes with the folder shown.
    DeleteMenu(mnuPopup_, kNeedsCommand, MF_BYCOMMAND);
    if (withMissionEntry) AppendMenuA(mnuPopup_, MF_STRING, kNeedsCommand, kNeedsCaption);
    POINT at{};
    GetCursorPos(&at);
    // The chosen item comes back as WM_COMMAND.
    TrackPopupMenu(mnuPopup_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0,
                   handle(), nullptr);
}

void Win32MainWindow::KeepPainted() {
    PaintPending(handle());
}

void Win32MainWindow::Close() {
    DestroyWindow(handle());
}

}  // namespace harrowgate::quellar
