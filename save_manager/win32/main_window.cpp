#include "main_window.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "program.h"

namespace harrowgate::brisvane {
namespace {

constexpr const char* kClassName = "HarrowgateBrisvane";
// The designs were drawn for 8 points.
constexpr int kFontPoints = 8;
// Dir1's rows: the icon, and how far each level is indented.
constexpr int kFolderIconTwips = 240;
constexpr int kFolderIndentTwips = 120;
constexpr int kFolderGapTwips = 60;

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

bool RegisterWindowClass(WNDPROC procedure) {
    static const bool registered = [procedure] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        // Shape1 is drawn by the window and moves with every size.
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kClassName;
        return RegisterClassExA(&windowClass) != 0;
    }();
    return registered;
}

HWND CreateMainWindow(WNDPROC procedure) {
    if (!RegisterWindowClass(procedure)) return nullptr;
    return CreateWindowExA(0, kClassName, kCaption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

HWND Make(HWND parent, ControlKind kind, int id, const ControlDesign& design,
          const TwipsRect& place, HFONT font, DWORD extraStyle = 0) {
    return CreateControl(
        parent,
        {.kind = kind, .id = id, .text = design.caption, .place = place, .extraStyle = extraStyle},
        font);
}

// The folder of the emblems, drawn on a 32-unit square: its back with a tab, and its front,
// flat when closed and tilted when open.
void DrawFolderIcon(HDC dc, int left, int top, int size, bool open) {
    const auto at = [&](double x, double y) {
        return POINT{left + static_cast<LONG>(std::lround(x * size / 32)),
                     top + static_cast<LONG>(std::lround(y * size / 32))};
    };
    HPEN outline = CreatePen(PS_SOLID, 1, RGB(0x7a, 0x5c, 0x10));
    HBRUSH back = CreateSolidBrush(RGB(0xe8, 0xc0, 0x4a));
    HBRUSH front = CreateSolidBrush(RGB(0xf8, 0xd8, 0x6a));
    HGDIOBJ oldPen = SelectObject(dc, outline);
    HGDIOBJ oldBrush = SelectObject(dc, back);
    const POINT backPoints[] = {at(2.5, 7.5),   at(11.5, 7.5),  at(14.5, 10.5),
                                at(29.5, 10.5), at(29.5, 27.5), at(2.5, 27.5)};
    Polygon(dc, backPoints, 6);
    SelectObject(dc, front);
    if (open) {
        const POINT frontPoints[] = {at(7.5, 15.5), at(31, 15.5), at(26.5, 27.5), at(2.5, 27.5)};
        Polygon(dc, frontPoints, 4);
    } else {
        const POINT frontPoints[] = {at(2.5, 13.5), at(29.5, 13.5), at(29.5, 27.5), at(2.5, 27.5)};
        Polygon(dc, frontPoints, 4);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(front);
    DeleteObject(back);
    DeleteObject(outline);
}

}  // namespace

Win32MainWindow::Win32MainWindow(Services services)
    : window_(CreateMainWindow(Procedure)),
      font_(window_ != nullptr ? WindowDpi(window_) : kDefaultDpi, kFontPoints),
      File1_(BuildControls()),
      form_(*this, std::move(services)) {
    if (window_ == nullptr) return;
    // Until now its messages went to DefWindowProcA: the object was not whole.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetProgramIcons(window_);
    SetClientSize(window_, kClientSize);
}

Win32MainWindow::~Win32MainWindow() {
    if (window_ == nullptr) return;
    // Closed by its owner, not by the user: the message loop goes on.
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

std::unique_ptr<Win32ListBox> Win32MainWindow::BuildControls() {
    // Without a window the form still gets a list to keep, one that shows nothing.
    if (window_ == nullptr)
        return std::make_unique<Win32ListBox>(nullptr, kFile1Id, kFile1Design.place, nullptr,
                                              nullptr);
    const HFONT font = font_.handle();
    const auto make = [&](ControlKind kind, int id, const ControlDesign& design,
                          DWORD extraStyle = 0) {
        return Make(window_, kind, id, design, design.place, font, extraStyle);
    };
    // Frame1's controls are the window's own, placed inside the frame: a container of their
    // own would take them out of the window's tab order.
    const auto makeInFrame = [&](ControlKind kind, int id, const ControlDesign& design) {
        return Make(window_, kind, id, design, InFrame(design.place), font);
    };
    toolTip_ = CreateToolTip(window_);
    // Created in the order Tab visits them; labels take no focus wherever they come.
    Label1_ = make(ControlKind::Label, kLabel1Id, kLabel1Design);
    Dir1_ = make(ControlKind::ListBox, kDir1Id, kDir1Design, LBS_OWNERDRAWFIXED | WS_HSCROLL);
    SetFolderRowHeight();
    Drive1_ = make(ControlKind::DropDownList, kDrive1Id, kDrive1Design);
    Label2_ = makeInFrame(ControlKind::Label, kLabel2Id, kLabel2Design);
    Command1_ = makeInFrame(ControlKind::PushButton, kCommand1Id, kCommand1Design);
    SetToolTipText(toolTip_, Command1_, kCommand1Design.toolTip);
    Check1_ = makeInFrame(ControlKind::CheckBox, kCheck1Id, kCheck1Design);
    Text1_ = makeInFrame(ControlKind::Edit, kText1Id, kText1Design);
    auto File1 =
        std::make_unique<Win32ListBox>(window_, kFile1Id, kFile1Design.place, font, nullptr);
    Command2_ = makeInFrame(ControlKind::PushButton, kCommand2Id, kCommand2Design);
    Label3_ = makeInFrame(ControlKind::Label, kLabel3Id, kLabel3Design);
    // Last, so that it lies beneath the controls it frames.
    Frame1_ = make(ControlKind::GroupBox, kFrame1Id, kFrame1Design, WS_CLIPSIBLINGS);
    return File1;
}

HWND Win32MainWindow::Find(std::string_view name) const {
    for (const NamedControl& control : kControls) {
        if (name == control.name) return GetDlgItem(window_, control.id);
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
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
}

LRESULT CALLBACK Win32MainWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT Win32MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_TIMER:
            if (wParam != kTimer1Id) break;
            form_.Timer1_Timer();
            return 0;
        case WM_SIZE:
            // Every state, minimized too: the rule decides what a size means.
            if (loaded_) form_.Form_Resize();
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window_, &paint);
            PaintShape(dc);
            EndPaint(window_, &paint);
            return 0;
        }
        case WM_PRINTCLIENT:
            // A themed group box asks its parent to draw what lies beneath it.
            PaintShape(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item.CtlID != kDir1Id) break;
            DrawFolderEntry(item);
            return TRUE;
        }
        case WM_ACTIVATE:
            // Back to the control that had the focus, as a dialog does.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(window_, focus)) focus_ = focus;
            } else if (!HIWORD(wParam)) {
                SetFocus(focus_ != nullptr && IsWindow(focus_) ? focus_ : Dir1_);
            }
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY: {
            HWND window = std::exchange(window_, nullptr);
            return DefWindowProcA(window, message, wParam, lParam);
        }
        default:
            break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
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
    if (focus == Dir1_) {
        OpenSelectedFolder();
    } else if (focus == Command1_ || focus == Command2_) {
        // Outside a dialog no button becomes the default when it takes the focus.
        SendMessageA(focus, BM_CLICK, 0, 0);
    }
}

void Win32MainWindow::OpenSelectedFolder() {
    const auto entry = static_cast<int>(SendMessageA(Dir1_, LB_GETCURSEL, 0, 0));
    if (entry >= 0) form_.Dir1_Open(entry);
}

void Win32MainWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    font_.Recreate(dpi);
    RescaleControls(window_, dpi, font_.handle());
    SetFolderRowHeight();
    SetFolderExtent();
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

TwipsRect Win32MainWindow::InFrame(const TwipsRect& place) const {
    return {frame_.left + place.left, frame_.top + place.top, place.width, place.height};
}

void Win32MainWindow::PaintShape(HDC dc) const {
    const int dpi = WindowDpi(window_);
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

int Win32MainWindow::FolderIconPixels() const {
    return TwipsToPixels(kFolderIconTwips, WindowDpi(window_));
}

void Win32MainWindow::SetFolderRowHeight() {
    if (Dir1_ == nullptr) return;
    int textHeight = 0;
    if (HDC dc = GetDC(Dir1_)) {
        HGDIOBJ old = SelectObject(dc, font_.handle());
        TEXTMETRICA metrics{};
        if (GetTextMetricsA(dc, &metrics)) textHeight = metrics.tmHeight;
        SelectObject(dc, old);
        ReleaseDC(Dir1_, dc);
    }
    const int height = std::max({TwipsToPixels(kFolderRowTwips, WindowDpi(window_)),
                                 FolderIconPixels() + 2, textHeight + 2});
    SendMessageA(Dir1_, LB_SETITEMHEIGHT, 0, height);
}

void Win32MainWindow::SetFolderExtent() {
    // Deep paths scroll sideways rather than losing their names.
    const int dpi = WindowDpi(window_);
    LONG widest = 0;
    if (HDC dc = GetDC(Dir1_)) {
        HGDIOBJ old = SelectObject(dc, font_.handle());
        for (const FolderEntry& entry : folders_) {
            SIZE size{};
            GetTextExtentPoint32A(dc, entry.name.data(), static_cast<int>(entry.name.size()),
                                  &size);
            widest = std::max<LONG>(
                widest, TwipsToPixels(kFolderIndentTwips * entry.depth + kFolderGapTwips, dpi) +
                            FolderIconPixels() + TwipsToPixels(kFolderGapTwips * 2, dpi) + size.cx);
        }
        SelectObject(dc, old);
        ReleaseDC(Dir1_, dc);
    }
    SendMessageA(Dir1_, LB_SETHORIZONTALEXTENT, widest, 0);
}

void Win32MainWindow::DrawFolderEntry(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    RECT row = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID < folders_.size()) {
        const FolderEntry& entry = folders_[item.itemID];
        const int dpi = WindowDpi(window_);
        const int icon = FolderIconPixels();
        int left =
            row.left + TwipsToPixels(kFolderIndentTwips * entry.depth + kFolderGapTwips, dpi);
        DrawFolderIcon(dc, left, row.top + (row.bottom - row.top - icon) / 2, icon, entry.open);
        left += icon + TwipsToPixels(kFolderGapTwips, dpi);
        RECT text{left, row.top, row.right, row.bottom};
        HGDIOBJ old = SelectObject(dc, font_.handle());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        DrawTextA(dc, entry.name.data(), static_cast<int>(entry.name.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectObject(dc, old);
    }
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &row);
}

void Win32MainWindow::SetStatus(const std::string& text) {
    SetWindowTextA(Label3_, text.c_str());
}

void Win32MainWindow::SetStatusToolTip(const std::string& text) {
    SetToolTipText(toolTip_, Label3_, text);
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
    folders_ = entries;
    SendMessageA(Dir1_, WM_SETREDRAW, FALSE, 0);
    SendMessageA(Dir1_, LB_RESETCONTENT, 0, 0);
    for (const FolderEntry& entry : entries)
        SendMessageA(Dir1_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.c_str()));
    SendMessageA(Dir1_, LB_SETCURSEL, current, 0);
    // The sub-folders are what one opens next: as many as fit are shown below the current folder.
    RECT client{};
    GetClientRect(Dir1_, &client);
    const auto rowHeight = static_cast<int>(SendMessageA(Dir1_, LB_GETITEMHEIGHT, 0, 0));
    if (rowHeight > 0) {
        const int rows = std::max(1, static_cast<int>(client.bottom - client.top) / rowHeight);
        const int top =
            std::clamp(static_cast<int>(entries.size()) - rows, 0, std::max(current, 0));
        SendMessageA(Dir1_, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    }
    SetFolderExtent();
    // Deep paths run off to the right: the current entry is scrolled towards the left edge, so
    // that its name and its sub-folders' can be read; the path above is a scroll away.
    if (current >= 0 && current < static_cast<int>(entries.size())) {
        const int indent =
            TwipsToPixels(kFolderIndentTwips * entries[static_cast<std::size_t>(current)].depth,
                          WindowDpi(window_));
        SendMessageA(Dir1_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, indent), 0);
    }
    SendMessageA(Dir1_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(Dir1_, nullptr, TRUE);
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
    SetTimer(window_, kTimer1Id, static_cast<UINT>(milliseconds), nullptr);
}

TwipsSize Win32MainWindow::OuterSize() const {
    RECT client{};
    GetClientRect(window_, &client);
    const int dpi = WindowDpi(window_);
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
            InvalidateRect(window_, nullptr, TRUE);
            break;
        }
        case Control::Label3:
            status_ = place;
            MoveControl(Label3_, InFrame(place));
            break;
        case Control::Dir1:
            MoveControl(Dir1_, place);
            break;
        case Control::File1:
            MoveControl(File1_->handle(), place);
            break;
    }
}

}  // namespace harrowgate::brisvane
