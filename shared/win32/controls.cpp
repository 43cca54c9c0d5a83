#include "controls.h"

#include <commctrl.h>

#include <algorithm>
#include <unordered_map>

#include "dpi.h"

namespace harrowgate {
namespace {

struct ClassAndStyle {
    const char* className;
    DWORD style;
    DWORD exStyle;
};

ClassAndStyle ClassFor(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
            return {"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
        case ControlKind::RadioButton:
            // The tab stop belongs to the checked button of a group (CheckOption).
            return {"BUTTON", BS_AUTORADIOBUTTON, 0};
        case ControlKind::CheckBox:
            return {"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
        case ControlKind::GroupBox:
            return {"BUTTON", BS_GROUPBOX, 0};
        case ControlKind::Label:
            // SS_NOTIFY: a label takes the mouse, so that its tooltip shows.
            return {"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0};
        case ControlKind::Edit:
            return {"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
        case ControlKind::ListBox:
            return {"LISTBOX",
                    LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP,
                    WS_EX_CLIENTEDGE};
        case ControlKind::DropDownList:
            return {"COMBOBOX", CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 0};
    }
    return {"STATIC", 0, 0};
}

// A combo box's window reaches down over its dropped list; the closed box takes the height its
// font gives it.
constexpr int kDroppedListHeights = 8;

struct Placement {
    ControlKind kind;
    TwipsRect place;
};

// The places of the controls CreateControl made. An entry outlives its control until the next
// control is made: a window handle comes back only after many thousand others.
std::unordered_map<HWND, Placement>& Placements() {
    static std::unordered_map<HWND, Placement> placements;
    return placements;
}

Placement* PlacementOf(HWND control) {
    const auto found = Placements().find(control);
    return found != Placements().end() ? &found->second : nullptr;
}

RECT WindowRectFor(const Placement& placement, int dpi) {
    TwipsRect place = placement.place;
    if (placement.kind == ControlKind::DropDownList) place.height *= 1 + kDroppedListHeights;
    return TwipsToPixels(place, dpi);
}

void MoveTo(HWND control, const Placement& placement, int dpi) {
    const RECT rect = WindowRectFor(placement, dpi);
    MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

TTTOOLINFOA ToolFor(HWND control) {
    TTTOOLINFOA tool{};
    // The smallest size every version of the control takes.
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    return tool;
}

bool HasTool(HWND toolTip, HWND control) {
    TTTOOLINFOA tool = ToolFor(control);
    return SendMessageA(toolTip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
}

bool IsButton(HWND control) {
    char className[16] = {};
    GetClassNameA(control, className, sizeof className);
    return lstrcmpiA(className, "Button") == 0;
}

// How many pixels wider than its control a caption's text alone is, in the control's font:
// a button's as it draws it, with "&" marking the access key; a label's as it is.
int TextOverflow(HWND control, bool button, HDC dc) {
    RECT client{};
    if (!GetClientRect(control, &client)) return 0;
    const std::string text = WindowText(control);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    LONG width = 0;
    if (button) {
        RECT rect{};
        DrawTextA(dc, text.data(), static_cast<int>(text.size()), &rect,
                  DT_CALCRECT | DT_SINGLELINE);
        width = rect.right - rect.left;
    } else {
        SIZE size{};
        GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
        width = size.cx;
    }
    SelectObject(dc, previous);
    return width - client.right;
}

// How many pixels wider than its control a check box's or a radio button's caption needs to
// be: the button's own measure of its box, the gap and the text.
int IdealOverflow(HWND control) {
    RECT client{};
    SIZE ideal{};
    if (!GetClientRect(control, &client) ||
        !SendMessageA(control, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)))
        return 0;
    return ideal.cx - client.right;
}

// Whether every caption fits its control. A button's own measure is a call to it (under Wine
// the drawing context of a window, some calls to the server); its box and gap beside the text
// are alike for buttons of one style in one font, so only the buttons whose text alone comes
// within a little of the widest of their style are asked.
bool CaptionsFit(const std::vector<HWND>& captions) {
    const MeasuringDC measuring(nullptr);
    if (measuring.handle() == nullptr) return true;
    struct Button {
        HWND control;
        DWORD style;
        int textOverflow;
    };
    std::vector<Button> buttons;
    for (HWND control : captions) {
        if (control == nullptr) continue;
        const bool button = IsButton(control);
        const int overflow = TextOverflow(control, button, measuring.handle());
        if (!button && overflow > 0) return false;
        if (button) {
            const auto style = static_cast<DWORD>(GetWindowLongPtrA(control, GWL_STYLE));
            buttons.push_back({control, style & BS_TYPEMASK, overflow});
        }
    }
    constexpr int kNear = 2;  // pixels, for rounding
    for (const Button& button : buttons) {
        int widest = button.textOverflow;
        for (const Button& other : buttons)
            if (other.style == button.style) widest = std::max(widest, other.textOverflow);
        if (button.textOverflow + kNear >= widest && IdealOverflow(button.control) > 0)
            return false;
    }
    return true;
}

int AverageCharWidth(HFONT font) {
    const MeasuringDC dc(font);
    TEXTMETRICA metrics{};
    if (dc.handle() == nullptr || !GetTextMetricsA(dc.handle(), &metrics)) return 0;
    return metrics.tmAveCharWidth;
}

}  // namespace

MeasuringDC::MeasuringDC(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_ != nullptr && font != nullptr) previous_ = SelectObject(dc_, font);
}

MeasuringDC::~MeasuringDC() {
    if (dc_ == nullptr) return;
    if (previous_ != nullptr) SelectObject(dc_, previous_);
    DeleteDC(dc_);
}

std::string WindowText(HWND window) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    const int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return text;
}

CaptionFit::~CaptionFit() {
    if (narrow_ != nullptr) DeleteObject(narrow_);
}

void CaptionFit::Fit(HFONT font, const std::vector<HWND>& captions) {
    // No control has it now: they were just made, or given the new font of a new DPI.
    if (narrow_ != nullptr) DeleteObject(narrow_);
    narrow_ = nullptr;
    LOGFONTA face{};
    if (CaptionsFit(captions) || GetObjectA(font, sizeof face, &face) != sizeof face) return;
    const int average = AverageCharWidth(font);
    // The captions change together, so that they keep looking alike.
    for (int width = average - 1; width > 0 && width >= average * 3 / 4; --width) {
        face.lfWidth = width;
        HFONT narrow = CreateFontIndirectA(&face);
        if (narrow == nullptr) return;
        for (HWND control : captions) SetControlFont(control, narrow);
        if (CaptionsFit(captions)) {
            narrow_ = narrow;
            return;
        }
        for (HWND control : captions) SetControlFont(control, font);
        DeleteObject(narrow);
    }
}

HWND CreateControl(HWND parent, const ControlRequest& request, HFONT font) {
    const ClassAndStyle kind = ClassFor(request.kind);
    const Placement placement{request.kind, request.place};
    const RECT rect = WindowRectFor(placement, WindowDpi(parent));
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    HWND control = CreateWindowExA(
        kind.exStyle, kind.className, request.text != nullptr ? request.text : "",
        WS_CHILD | (request.hidden ? 0 : WS_VISIBLE) | kind.style | request.extraStyle, rect.left,
        rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(request.id)), instance, nullptr);
    if (control == nullptr) return nullptr;
    // Not in the control itself: a subclass would cost every message of the control a call to
    // Wine's server.
    std::erase_if(Placements(), [](const auto& entry) { return !IsWindow(entry.first); });
    Placements()[control] = placement;
    // Not redrawn: a control just made is drawn whole at its first paint anyway, and under Wine
    // the redraw is a call to the server.
    if (font != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void MoveControl(HWND control, const TwipsRect& place) {
    if (Placement* placement = PlacementOf(control)) {
        placement->place = place;
        MoveTo(control, *placement, WindowDpi(control));
        return;
    }
    const RECT rect = TwipsToPixels(place, WindowDpi(control));
    MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

TwipsRect ControlPlace(HWND control) {
    const Placement* placement = PlacementOf(control);
    return placement != nullptr ? placement->place : TwipsRect{};
}

void SetControlFont(HWND control, HFONT font) {
    // A control not shown yet is drawn whole when it shows; under Wine its redraw would still be
    // a call or two to the server, as when a window fits its captions before it first shows.
    const BOOL redraw = IsWindowVisible(control);
    if (font != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

void RescaleControls(HWND parent, int dpi, HFONT font) {
    struct Rescale {
        HWND parent;
        int dpi;
        HFONT font;
    } rescale{parent, dpi, font};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            const auto& how = *reinterpret_cast<const Rescale*>(data);
            if (GetParent(child) != how.parent) return TRUE;
            if (const Placement* placement = PlacementOf(child)) MoveTo(child, *placement, how.dpi);
            SetControlFont(child, how.font);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&rescale));
}

void CheckOption(HWND button, std::span<const HWND> group) {
    const auto styleOf = [](HWND window) {
        return static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
    };
    const auto setStyle = [](HWND window, DWORD style) {
        SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(style));
    };
    for (HWND option : group) {
        if (option == nullptr) continue;
        const bool checked = option == button;
        const DWORD type = styleOf(option) & BS_TYPEMASK;
        // Checked as a plain radio button for the moment: Wine's automatic one, checked, walks
        // its group to uncheck the others, at a call to the server for each step, and this loop
        // unchecks them anyway.
        const bool automatic = checked && type == BS_AUTORADIOBUTTON;
        if (automatic) setStyle(option, (styleOf(option) & ~DWORD{BS_TYPEMASK}) | BS_RADIOBUTTON);
        SendMessageA(option, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        const DWORD style = styleOf(option);
        DWORD wanted = (style & ~DWORD{BS_TYPEMASK}) | type;
        wanted = checked ? (wanted | WS_TABSTOP) : (wanted & ~DWORD{WS_TABSTOP});
        if (wanted != style) setStyle(option, wanted);
    }
}

HWND CreateToolTip(HWND owner) {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE));
    HWND toolTip =
        CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance, nullptr);
    // A width makes long texts wrap and line ends count.
    if (toolTip != nullptr)
        SendMessageA(toolTip, TTM_SETMAXTIPWIDTH, 0, TwipsToPixels(6000, WindowDpi(owner)));
    return toolTip;
}

void SetToolTipText(HWND toolTip, HWND control, const std::string& text) {
    if (toolTip == nullptr || control == nullptr) return;
    TTTOOLINFOA tool = ToolFor(control);
    const bool known = HasTool(toolTip, control);
    if (text.empty()) {
        if (known) SendMessageA(toolTip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    std::string copy = text;  // the control copies it; the message wants it writable
    tool.lpszText = copy.data();
    SendMessageA(toolTip, known ? TTM_UPDATETIPTEXTA : TTM_ADDTOOLA, 0,
                 reinterpret_cast<LPARAM>(&tool));
}

std::string ToolTipText(HWND toolTip, HWND control) {
    if (toolTip == nullptr || !HasTool(toolTip, control)) return {};
    std::string buffer(4096, '\0');
    TTTOOLINFOA tool = ToolFor(control);
    tool.lpszText = buffer.data();
    SendMessageA(toolTip, TTM_GETTEXTA, buffer.size(), reinterpret_cast<LPARAM>(&tool));
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

void ToolTips::Create() {
    if (toolTip_ != nullptr || owner_ == nullptr) return;
    toolTip_ = CreateToolTip(owner_);
    for (const auto& [control, text] : waiting_)
        if (IsWindow(control)) SetToolTipText(toolTip_, control, text);
    waiting_.clear();
}

void ToolTips::SetText(HWND control, const std::string& text) {
    if (toolTip_ != nullptr) {
        SetToolTipText(toolTip_, control, text);
        return;
    }
    if (control == nullptr) return;
    std::erase_if(waiting_, [control](const auto& entry) { return entry.first == control; });
    if (!text.empty()) waiting_.emplace_back(control, text);
}

std::string ToolTips::Text(HWND control) const {
    if (toolTip_ != nullptr) return ToolTipText(toolTip_, control);
    for (const auto& [waiting, text] : waiting_)
        if (waiting == control) return text;
    return {};
}

Win32ListBox::Win32ListBox(HWND parent, int id, const TwipsRect& place, HFONT font,
                           ToolTips* toolTips)
    : toolTips_(toolTips) {
    list_ = CreateControl(parent,
                          {.kind = ControlKind::ListBox,
                           .id = id,
                           .place = place,
                           .extraStyle = LBS_EXTENDEDSEL | WS_HSCROLL},
                          font);
    if (list_ == nullptr) return;
    listProc_ = reinterpret_cast<WNDPROC>(GetClassLongPtrA(list_, GCLP_WNDPROC));
    SetWindowLongPtrW(list_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    classProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure)));
}

Win32ListBox::~Win32ListBox() {
    // The procedure stays, since a later subclass (the tooltip's) may stand on it; it passes
    // everything on from now.
    if (list_ != nullptr) SetWindowLongPtrW(list_, GWLP_USERDATA, 0);
}

void Win32ListBox::SetItems(const std::vector<std::string>& names) {
    followsCaret_ = false;
    // An empty list emptied again has nothing to change or draw; the forms empty their lists
    // before they fill them.
    if (names.empty() && names_.empty() && Count() == 0) return;
    names_ = names;
    if (list_ == nullptr) return;
    // Drawn once at the end, and the storage reserved at once: quick for tens of thousands.
    Send(WM_SETREDRAW, FALSE, 0);
    Send(LB_RESETCONTENT, 0, 0);
    std::size_t bytes = 0;
    for (const auto& name : names) bytes += name.size() + 1;
    Send(LB_INITSTORAGE, names.size(), static_cast<LPARAM>(bytes));
    // Given as the list keeps them, in UTF-16, converted here rather than by the system for
    // each one. No name has more UTF-16 units than bytes.
    std::wstring wide;
    for (const auto& name : names) {
        wide.resize(name.size() + 1);
        if (MultiByteToWideChar(CP_ACP, 0, name.c_str(), static_cast<int>(name.size()) + 1,
                                wide.data(), static_cast<int>(wide.size())) > 0) {
            CallWindowProcW(classProc_, list_, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(wide.c_str()));
        } else {
            Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
    }
    UpdateHorizontalExtent();
    Send(WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

bool Win32ListBox::Selected(int index) const {
    return list_ != nullptr && Send(LB_GETSEL, index, 0) > 0;
}

void Win32ListBox::SetSelected(int index, bool selected) {
    if (list_ == nullptr || index < 0 || index >= Count()) return;
    // Selecting moves the caret, the anchor and the scroll position; none of them should move.
    const LRESULT caret = Send(LB_GETCARETINDEX, 0, 0);
    const LRESULT anchor = Send(LB_GETANCHORINDEX, 0, 0);
    const LRESULT top = Send(LB_GETTOPINDEX, 0, 0);
    Send(LB_SETSEL, selected, index);
    if (caret >= 0) Send(LB_SETCARETINDEX, caret, TRUE);
    if (anchor >= 0) Send(LB_SETANCHORINDEX, anchor, 0);
    if (top >= 0) Send(LB_SETTOPINDEX, top, 0);
}

int Win32ListBox::CurrentIndex() const {
    if (!followsCaret_ || Count() == 0) return -1;
    return static_cast<int>(Send(LB_GETCARETINDEX, 0, 0));
}

void Win32ListBox::SetCurrentIndex(int index) {
    followsCaret_ = list_ != nullptr && index >= 0 && index < Count();
    if (followsCaret_) Send(LB_SETCARETINDEX, index, FALSE);
}

void Win32ListBox::SetToolTip(const std::string& text) {
    if (toolTips_ != nullptr) toolTips_->SetText(list_, text);
}

int Win32ListBox::Count() const {
    if (list_ == nullptr) return 0;
    return std::max(0, static_cast<int>(Send(LB_GETCOUNT, 0, 0)));
}

std::string Win32ListBox::ItemText(int index) const {
    if (list_ == nullptr) return {};
    const LRESULT length = Send(LB_GETTEXTLEN, index, 0);
    if (length < 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT got = Send(LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

LRESULT Win32ListBox::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (list_ == nullptr) return 0;
    return CallWindowProcA(listProc_, list_, message, wParam, lParam);
}

LRESULT CALLBACK Win32ListBox::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32ListBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        const auto classProc = reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC));
        return CallWindowProcW(classProc, window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        const WNDPROC classProc = self->classProc_;
        self->list_ = nullptr;
        return CallWindowProcW(classProc, window, message, wParam, lParam);
    }
    return self->OnMessage(message, wParam, lParam);
}

LRESULT Win32ListBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_CHAR:  // typing a name's first letters moves the caret to it
            FollowCaret();
            break;
        case WM_KEYDOWN:
            switch (wParam) {
                case VK_UP:
                case VK_DOWN:
                case VK_LEFT:
                case VK_RIGHT:
                case VK_PRIOR:
                case VK_NEXT:
                case VK_HOME:
                case VK_END:
                case VK_SPACE:
                    FollowCaret();
                    break;
                default:
                    break;
            }
            break;
        case WM_SETFONT: {
            const LRESULT result = Default(message, wParam, lParam);
            UpdateHorizontalExtent();
            return result;
        }
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

LRESULT Win32ListBox::Default(UINT message, WPARAM wParam, LPARAM lParam) const {
    return CallWindowProcW(classProc_, list_, message, wParam, lParam);
}

void Win32ListBox::UpdateHorizontalExtent() {
    if (list_ == nullptr) return;
    // Only the bytes the names have are asked for: the font engine works each width out, on the
    // first time at some microseconds a glyph.
    bool present[256] = {};
    for (const auto& name : names_)
        for (const char c : name) present[static_cast<unsigned char>(c)] = true;
    unsigned first = 0;
    while (first < 256 && !present[first]) ++first;
    // Where a byte may begin a character of two, a byte's width says nothing of a name's.
    bool singleBytes = true;
    for (unsigned c = 0x80; c < 256 && singleBytes; ++c)
        singleBytes = !(present[c] && IsDBCSLeadByte(static_cast<BYTE>(c)));
    LONG widest = 0;
    if (first < 256) {
        const MeasuringDC measuring(reinterpret_cast<HFONT>(Send(WM_GETFONT, 0, 0)));
        HDC dc = measuring.handle();
        if (dc == nullptr) return;
        // One width per byte, summed, finds the few names that may be widest; only those are
        // measured, instead of a round through the font engine for each of thousands. The widths
        // come a run of bytes at a time, the bytes no name has left out.
        INT widths[256] = {};
        bool perByte = singleBytes;
        for (unsigned from = first; from < 256 && perByte;) {
            unsigned to = from;
            while (to + 1 < 256 && present[to + 1]) ++to;
            perByte = GetCharWidth32A(dc, from, to, widths + from) != 0;
            from = to + 1;
            while (from < 256 && !present[from]) ++from;
        }
        std::vector<LONG> estimates;
        LONG widestEstimate = 0;
        LONG widestByte = 1;
        if (perByte) {
            for (const INT width : widths) widestByte = std::max<LONG>(widestByte, width);
            estimates.reserve(names_.size());
            for (const auto& name : names_) {
                LONG sum = 0;
                for (const char c : name) sum += widths[static_cast<unsigned char>(c)];
                estimates.push_back(sum);
                widestEstimate = std::max(widestEstimate, sum);
            }
        }
        // The system measures a line as the sum of its letters' advances, without kerning; the
        // margin is for rounding and overhang, well under a letter, so that names a letter
        // narrower than the widest are not measured.
        const LONG margin = widestByte / 2 + 1;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (perByte && estimates[i] + margin < widestEstimate) continue;
            const auto& name = names_[i];
            SIZE size{};
            if (GetTextExtentPoint32A(dc, name.data(), static_cast<int>(name.size()), &size))
                widest = std::max(widest, size.cx);
        }
    }
    // The entries' text starts a little in from the edge.
    Send(LB_SETHORIZONTALEXTENT, widest + 2 * GetSystemMetrics(SM_CXEDGE) + 4, 0);
}

}  // namespace harrowgate
