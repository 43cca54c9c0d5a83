#include "folder_list.h"

#include <algorithm>
#include <cmath>

#include "controls.h"
#include "dpi.h"

namespace harrowgate::brisvane {
namespace {

// The icon, and how far each level is indented.
constexpr int kFolderIconTwips = 240;
constexpr int kFolderIndentTwips = 120;
constexpr int kFolderGapTwips = 60;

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

Win32FolderList::Win32FolderList(HWND parent, int id, const TwipsRect& place, HFONT font)
    : list_(CreateControl(parent,
                          {.kind = ControlKind::ListBox,
                           .id = id,
                           .place = place,
                           .extraStyle = LBS_OWNERDRAWFIXED | WS_HSCROLL},
                          font)),
      font_(font) {
    SetRowHeight();
}

int Win32FolderList::Dpi() const {
    return WindowDpi(list_);
}

int Win32FolderList::IconPixels() const {
    return TwipsToPixels(kFolderIconTwips, Dpi());
}

void Win32FolderList::SetFont(HFONT font) {
    font_ = font;
    SetRowHeight();
    SetExtent();
}

int Win32FolderList::Selected() const {
    return static_cast<int>(SendMessageA(list_, LB_GETCURSEL, 0, 0));
}

void Win32FolderList::SetRowHeight() {
    if (list_ == nullptr) return;
    int textHeight = 0;
    const MeasuringDC dc(font_);
    TEXTMETRICA metrics{};
    if (dc.handle() != nullptr && GetTextMetricsA(dc.handle(), &metrics))
        textHeight = metrics.tmHeight;
    const int height =
        std::max({TwipsToPixels(kFolderRowTwips, Dpi()), IconPixels() + 2, textHeight + 2});
    SendMessageA(list_, LB_SETITEMHEIGHT, 0, height);
}

void Win32FolderList::SetExtent() {
    // Deep paths scroll sideways rather than losing their names.
    const int dpi = Dpi();
    LONG widest = 0;
    if (const MeasuringDC measuring(font_); HDC dc = measuring.handle()) {
        for (const FolderEntry& entry : entries_) {
            SIZE size{};
            GetTextExtentPoint32A(dc, entry.name.data(), static_cast<int>(entry.name.size()),
                                  &size);
            widest = std::max<LONG>(
                widest, TwipsToPixels(kFolderIndentTwips * entry.depth + kFolderGapTwips, dpi) +
                            IconPixels() + TwipsToPixels(kFolderGapTwips * 2, dpi) + size.cx);
        }
    }
    SendMessageA(list_, LB_SETHORIZONTALEXTENT, widest, 0);
}

void Win32FolderList::SetEntries(const std::vector<FolderEntry>& entries, int current) {
    entries_ = entries;
    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    for (const FolderEntry& entry : entries)
        SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.c_str()));
    SendMessageA(list_, LB_SETCURSEL, current, 0);
    // The sub-folders are what one opens next: as many as fit are shown below the current folder.
    RECT client{};
    GetClientRect(list_, &client);
    const auto rowHeight = static_cast<int>(SendMessageA(list_, LB_GETITEMHEIGHT, 0, 0));
    if (rowHeight > 0) {
        const int rows = std::max(1, static_cast<int>(client.bottom - client.top) / rowHeight);
        const int top =
            std::clamp(static_cast<int>(entries.size()) - rows, 0, std::max(current, 0));
        SendMessageA(list_, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    }
    SetExtent();
    // Deep paths run off to the right: the current entry is scrolled towards the left edge, so
    // that its name and its sub-folders' can be read; the path above is a scroll away.
    if (current >= 0 && current < static_cast<int>(entries.size())) {
        const int indent = TwipsToPixels(
            kFolderIndentTwips * entries[static_cast<std::size_t>(current)].depth, Dpi());
        SendMessageA(list_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, indent), 0);
    }
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

void Win32FolderList::Draw(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    RECT row = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID < entries_.size()) {
        const FolderEntry& entry = entries_[item.itemID];
        const int dpi = Dpi();
        const int icon = IconPixels();
        int left =
            row.left + TwipsToPixels(kFolderIndentTwips * entry.depth + kFolderGapTwips, dpi);
        DrawFolderIcon(dc, left, row.top + (row.bottom - row.top - icon) / 2, icon, entry.open);
        left += icon + TwipsToPixels(kFolderGapTwips, dpi);
        RECT text{left, row.top, row.right, row.bottom};
        HGDIOBJ old = SelectObject(dc, font_);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        DrawTextA(dc, entry.name.data(), static_cast<int>(entry.name.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectObject(dc, old);
    }
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &row);
}

}  // namespace harrowgate::brisvane
