#include "main_window.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "program.h"

namespace harrowgate::brisvane {
namespace {

// Shape1 is drawn by the window and moves with every size.
constexpr WindowDesign kWindowDesign{"HarrowgateBrisvane", CS_HREDRAW | CS_VREDRAW, kCaption,
                                     kClientSize};
// The designs were drawn for 8 points.
constexpr int kFontPoints = 8;

// IDOK and IDCANCEL come from Enter and Escape; the controls keep clear of them.
enum ControlId : int {
    kDir1Id = 101,
    kDrive1Id,
    kCommand1Id,
    kCheck1Id,
    kText1Id,
    kFile1Id,
    kCommand2Id,
    kLabel1Id,
    kLabel2Id,
    kLabel3Id,
    kFrame1Id,
};

struct NamedControl {
    const char* name;
    int id;
};
constexpr NamedControl kControls[] = {
    {kDir1Design.name, kDir1Id},         {kDrive1Design.name, kDrive1Id},
    {kCommand1Design.name, kCommand1Id}, {kCheck1Design.name, kCheck1Id},
    {kText1Design.name, kText1Id},       {kFile1Design.name, kFile1Id},
    {kCommand2Design.name, kCommand2Id}, {kLabel1Design.name, kLabel1Id},
    {kLabel2Design.name, kLabel2Id},     {kLabel3Design.name, kLabel3Id},
    {kFrame1Design.name, kFrame1Id},
};

HWND Make(HWND parent, ControlKind kind, int id, const ControlDesign& design,
          const TwipsRect& place, HFONT font, DWORD extraStyle = 0) {
    return CreateControl(
        parent,
        {.kind = kind, .id = id, .text = design.caption, .place = place, .extraStyle = extraStyle},
        font);
}

}  // namespace

Win32MainWindow::Win32MainWindow(Services services)
    : Win32Window(kWindowDesign),
      font_(handle() != nullptr ? WindowDpi(handle()) : kDefaultDpi, kFontPoints),
      toolTips_(handle()),
      File1_(BuildControls()),
      form_(*this, std::move(services)) {
    if (handle() == nullptr) return;
    captionFit_.Fit(font_.handle(), {Label1_, Label2_, Check1_});
    Attach();
}

Win32MainWindow::~Win32MainWindow() {
    Destroy();
}

std::unique_ptr<Win32ListBox> Win32MainWindow::BuildControls() {
    // Without a window the form still gets a list to keep, one that shows nothing.
    if (handle() == nullptr) {
        Dir1_ = std::make_unique<Win32FolderList>(nullptr, kDir1Id, kDir1Design.place, nullptr);
        return std::make_unique<Win32ListBox>(nullptr, kFile1Id, kFile1Design.place, nullptr,
                                              nullptr);
    }
    const HFONT font = font_.handle();
    const auto make = [&](ControlKind kind, int id, const ControlDesign& design,
                          DWORD extraStyle = 0) {
        return Make(handle(), kind, id, design, design.place, font, extraStyle);
    };
    // Frame1's controls are the window's own, placed inside the frame: a container of their
    // own would take them out of the window's tab order.
    const auto makeInFrame = [&](ControlKind kind, int id, const ControlDesign& design) {
        return Make(handle(), kind, id, design, InFrame(design.place), font);
    };
    // Created in the order Tab visits them; labels take no focus wherever they come.
    Label1_ = make(ControlKind::Label, kLabel1Id, kLabel1Design);
    Dir1_ = std::make_unique<Win32FolderList>(handle(), kDir1Id, kDir1Design.place, font);
    Drive1_ = make(ControlKind::DropDownList, kDrive1Id, kDrive1Design);
    Label2_ = makeInFrame(ControlKind::Label, kLabel2Id, kLabel2Design);
    Command1_ = makeInFrame(ControlKind::PushButton, kCommand1Id, kCommand1Design);
    toolTips_.SetText(Command1_, kCommand1Design.toolTip);
    Check1_ = makeInFrame(ControlKind::CheckBox, kCheck1Id, kCheck1Design);
    Text1_ = makeInFrame(ControlKind::Edit, kText1Id, kText1Design);
    auto File1 =
        std::make_unique<Win32ListBox>(handle(), kFile1Id, kFile1Design.place, font, nullptr);
    Command2_ = makeInFrame(ControlKind::PushButton, kCommand2Id, kCommand2Design);
    Label3_ = makeInFrame(ControlKind::Label, kLabel3Id, kLabel3Design);
    // Last, so that it lies beneath the controls it frames.
    Frame1_ = make(ControlKind::GroupBox, kFrame1Id, kFrame1Design, WS_CLIPSIBLINGS);
    return File1;
}

HWND Win32MainWindow::Find(std::string_view name) const {
    for (const NamedControl& control : kControls) {
        if (name == control.name) return GetDlgItem(handle(), control.id);
    }
    return nullptr;
}

bool Win32MainWindow::Load() {
    loaded_ = form_.Form_Load();
    return loaded_;
}

void Win32MainWindow::Show(int showCommand) {
    // Laid out before it shows, where no WM_SIZE need come.
    form_.Form_Resize();
    ShowWindow(handle(), showCommand);
    UpdateWindow(handle());
    toolTips_.Create();
}

void Win32MainWindow::OnSize() {
    // Every state, minimized too: the rule decides what a size means.
    if (loaded_) form_.Form_Resize();
}

HWND Win32MainWindow::FirstFocus() const {
    return Dir1_->handle();
}

LRESULT Win32MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam != kTimer1Id) break;
            form_.Timer1_Timer();
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(handle(), &paint);
            PaintShape(dc);
            EndPaint(handle(), &paint);
            return 0;
        }
        case WM_PRINTCLIENT:
            // A themed group box asks its parent to draw what lies beneath it.
            PaintShape(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item.CtlID != kDir1Id) break;
            Dir1_->Draw(item);
            return TRUE;
        }
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

void Win32MainWindow::OnCommand(int id, int code) {
    switch (id) {
        case IDOK:
            OnEnter();
            break;
        case kDir1Id:
            // A single click only highlights.
            if (code == LBN_DBLCLK) OpenSelectedFolder();
            break;
        case kDrive1Id:
            if (code == CBN_SELCHANGE) form_.Drive1_Change();
            break;
        case kCheck1Id:
            if (code == BN_CLICKED) form_.Check1_Click();
            break;
        case kCommand1Id:
            if (code == BN_CLICKED) form_.Command1_Click();
            break;
        case kCommand2Id:
            if (code == BN_CLICKED) form_.Command2_Click();
            break;
        default:
            break;
    }
}

void Win32MainWindow::OnEnter() {
    HWND focus = GetFocus();
    if (focus == Dir1_->handle()) {
        OpenSelectedFolder();
    } else if (focus == Command1_ || focus == Command2_) {
        // Outside a dialog no button becomes the default when it takes the focus.
        SendMessageA(focus, BM_CLICK, 0, 0);
    }
}

void Win32MainWindow::OpenSelectedFolder() {
    const int entry = Dir1_->Selected();
    if (entry >= 0) form_.Dir1_Open(entry);
}

void Win32MainWindow::OnDpiChanged(int dpi) {
    font_.Recreate(dpi);
    RescaleControls(handle(), dpi, font_.handle());
    captionFit_.Fit(font_.handle(), {Label1_, Label2_, Check1_});
    Dir1_->SetFont(font_.handle());
}

TwipsRect Win32MainWindow::InFrame(const TwipsRect& place) const {
    return {frame_.left + place.left, frame_.top + place.top, place.width, place.height};
}

void Win32MainWindow::PaintShape(HDC dc) const {
    const int dpi = WindowDpi(handle());
    const RECT rect = TwipsToPixels(InFrame(kShape1Design.place), dpi);
    // One design pixel wide, inside the shape's place.
    HPEN pen = CreatePen(PS_INSIDEFRAME, std::max(1, TwipsToPixels(15, dpi)),
                         RGB(kShapeRed, kShapeGreen, kShapeBlue));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void Win32MainWindow::SetStatus(const std::string& text) {
    SetWindowTextA(Label3_, text.c_str());
}

void Win32MainWindow::SetStatusToolTip(const std::string& text) {
    toolTips_.SetText(Label3_, text);
}

void Win32MainWindow::SetLastSaved(const std::string& text) {
    SetWindowTextA(Text1_, text.c_str());
}

bool Win32MainWindow::EnableChecked() const {
    return SendMessageA(Check1_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32MainWindow::SetEnableChecked(bool checked) {
    SendMessageA(Check1_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Win32MainWindow::SetFolderEntries(const std::vector<FolderEntry>& entries, int current) {
    Dir1_->SetEntries(entries, current);
}

void Win32MainWindow::SetDrives(const std::vector<Drive>& drives) {
    SendMessageA(Drive1_, CB_RESETCONTENT, 0, 0);
    for (const Drive& drive : drives)
        SendMessageA(Drive1_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive.label.c_str()));
}

void Win32MainWindow::SetDriveIndex(int index) {
    SendMessageA(Drive1_, CB_SETCURSEL, index, 0);
}

int Win32MainWindow::DriveIndex() const {
    return static_cast<int>(SendMessageA(Drive1_, CB_GETCURSEL, 0, 0));
}

FileListControl& Win32MainWindow::File1() {
    return *File1_;
}

void Win32MainWindow::StartTimer(int milliseconds) {
    SetTimer(handle(), kTimer1Id, static_cast<UINT>(milliseconds), nullptr);
}

TwipsSize Win32MainWindow::OuterSize() const {
    RECT client{};
    GetClientRect(handle(), &client);
    const int dpi = WindowDpi(handle());
    // The design's size comes back as itself: at 144 DPI its 5235 twips are 523.5 pixels,
    // shown as 524, which would read back as 5240.
    const auto twips = [dpi](LONG pixels, int design) {
        return pixels == TwipsToPixels(design, dpi) ? design
                                                    : PixelsToTwips(static_cast<int>(pixels), dpi);
    };
    return {twips(client.right, kClientSize.width) + kDesignFrame.width,
            twips(client.bottom, kClientSize.height) + kDesignFrame.height};
}

void Win32MainWindow::Place(Control control, const TwipsRect& place) {
    switch (control) {
        case Control::Frame1: {
            frame_ = place;
            MoveControl(Frame1_, place);
            const std::pair<HWND, TwipsRect> children[] = {
                {Label2_, kLabel2Design.place},     {Text1_, kText1Design.place},
                {Check1_, kCheck1Design.place},     {Command1_, kCommand1Design.place},
                {Command2_, kCommand2Design.place}, {Label3_, status_}};
            for (const auto& [child, inFrame] : children) MoveControl(child, InFrame(inFrame));
            // Shape1 moves with the frame.
            InvalidateRect(handle(), nullptr, TRUE);
            break;
        }
        case Control::Label3:
            status_ = place;
            MoveControl(Label3_, InFrame(place));
            break;
        case Control::Dir1:
            MoveControl(Dir1_->handle(), place);
            break;
        case Control::File1:
            MoveControl(File1_->handle(), place);
            break;
    }
}

}  // namespace harrowgate::brisvane
