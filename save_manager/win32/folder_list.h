// Dir1 in Win32: an owner-drawn list box showing the folder tree's entries, each a folder icon
// indented by its depth, scrolled so that the current folder's name and its sub-folders show.
#pragma once

#include <windows.h>

#include <vector>

#include "folder_tree.h"
#include "form_types.h"

namespace harrowgate::brisvane {

// A row: 18 pixels at 96 DPI, or the font's height where that is more.
inline constexpr int kFolderRowTwips = 270;

class Win32FolderList {
  public:
    // Made by CreateControl at `place` in `parent`; nothing on failure (handle() is then null).
    Win32FolderList(HWND parent, int id, const TwipsRect& place, HFONT font);

    HWND handle() const { return list_; }
    void SetEntries(const std::vector<FolderEntry>& entries, int current);
    // The highlighted entry, or -1.
    int Selected() const;
    // After a change of font or DPI.
    void SetFont(HFONT font);
    // Its parent passes on WM_DRAWITEM for the list.
    void Draw(const DRAWITEMSTRUCT& item) const;

  private:
    int Dpi() const;
    int IconPixels() const;
    void SetRowHeight();
    void SetExtent();

    HWND list_ = nullptr;
    HFONT font_ = nullptr;
    std::vector<FolderEntry> entries_;  // as the list shows them
};

}  // namespace harrowgate::brisvane
