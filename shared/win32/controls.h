// The standard Win32 controls at design places in twips, their tooltips, and the file list both
// programs' windows show.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "form_types.h"

namespace harrowgate {

enum class ControlKind {
    PushButton,
    RadioButton,  // automatic: checking one unchecks the others up to the next WS_GROUP
    CheckBox,     // automatic
    GroupBox,
    Label,  // shows "&" as it is
    Edit,
    ListBox,       // single selection, reports clicks and double clicks
    DropDownList,  // a combo box without an edit field
};

struct ControlRequest {
    ControlKind kind = ControlKind::Label;
    int id = 0;  // IDOK (1) and IDCANCEL (2) also come from Enter and Escape in the window
    const char* text = nullptr;
    TwipsRect place;       // in the parent's client area
    DWORD extraStyle = 0;  // WS_GROUP, ES_READONLY and the like
    bool hidden = false;   // made hidden, rather than shown and hidden at once
};

// A child control of the control's standard class at its design place, at the parent's DPI,
// shown unless asked otherwise, with `font`, and a tab stop where it takes the focus. Its place in
// twips is kept for RescaleControls (by the thread that makes the controls). Nothing on failure.
HWND CreateControl(HWND parent, const ControlRequest& request, HFONT font);
// Moves a control made by CreateControl to another place; a drop-down list keeps its list's
// height below it.
void MoveControl(HWND control, const TwipsRect& place);
// The place a control made by CreateControl last got; an empty one for any other window.
TwipsRect ControlPlace(HWND control);
void SetControlFont(HWND control, HFONT font);
// After a change of DPI (WM_DPICHANGED): every control of `parent` made by CreateControl back at
// its place at `dpi`, and every child given `font`.
void RescaleControls(HWND parent, int dpi, HFONT font);
// Checks a radio button, unchecks the others of its group (all its radio buttons) and gives it the
// group's tab stop: Tab must come to the checked button, since an automatic one that gets the
// focus by keyboard checks itself. The group is named, not looked for among the siblings: under
// Wine each step from one window to the next is a call to the server.
void CheckOption(HWND button, std::span<const HWND> group);

// A device context to measure text in `font` (null: the system font), as a window's measures it
// on the screen: a memory one, since under Wine a window's own costs some ten calls to the server.
class MeasuringDC {
  public:
    explicit MeasuringDC(HFONT font);
    ~MeasuringDC();
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;

    // Null when none could be made.
    HDC handle() const { return dc_; }

  private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

// The text a window or control shows: its caption, a label's text, an edit field's content.
std::string WindowText(HWND window);

// The captions of a window's options and labels, in a narrower face of its font where the
// system's face is wider than the design's (a substitute, as under a Wine without its own fonts),
// until they fit; never narrower than three quarters, past which a cut caption reads better.
class CaptionFit {
  public:
    CaptionFit() = default;
    ~CaptionFit();
    CaptionFit(const CaptionFit&) = delete;
    CaptionFit& operator=(const CaptionFit&) = delete;

    // Again after each change of font: the controls must all have `font` now.
    void Fit(HFONT font, const std::vector<HWND>& captions);
    // The narrowed face, or null where the captions fit as they were.
    HFONT narrowFont() const { return narrow_; }

  private:
    HFONT narrow_ = nullptr;
};

// One tooltip control serves all controls of a window.
HWND CreateToolTip(HWND owner);
// Shows `text` on hovering `control`; empty text removes its tooltip.
void SetToolTipText(HWND toolTip, HWND control, const std::string& text);
// The text `control` shows, empty when it has no tooltip.
std::string ToolTipText(HWND toolTip, HWND control);

// The tooltips of one window's controls. The tooltip control is made by Create once the window
// shows: under Wine it is a window of its own, whose making takes a good part of a window's
// start-up, and no tip shows before the window does. Texts set until then wait for it.
class ToolTips {
  public:
    explicit ToolTips(HWND owner) : owner_(owner) {}
    ToolTips(const ToolTips&) = delete;
    ToolTips& operator=(const ToolTips&) = delete;

    // The tooltip control, with the texts set so far; nothing once it exists or without owner.
    void Create();
    // Shows `text` on hovering `control`; empty text removes its tooltip.
    void SetText(HWND control, const std::string& text);
    std::string Text(HWND control) const;
    // Null until Create.
    HWND handle() const { return toolTip_; }

  private:
    HWND owner_;
    HWND toolTip_ = nullptr;
    std::vector<std::pair<HWND, std::string>> waiting_;
};

// A file list over a LISTBOX with extended selection. The entries hold the names' bytes as they
// are. No entry is current after SetItems until the user clicks or presses a key in the list
// (the control notices both itself) or SetCurrentIndex is called.
class Win32ListBox : public FileListControl {
  public:
    // Null `toolTips` for a list without a tooltip.
    Win32ListBox(HWND parent, int id, const TwipsRect& place, HFONT font, ToolTips* toolTips);
    ~Win32ListBox() override;
    Win32ListBox(const Win32ListBox&) = delete;
    Win32ListBox& operator=(const Win32ListBox&) = delete;

    void SetItems(const std::vector<std::string>& names) override;
    bool Selected(int index) const override;
    void SetSelected(int index, bool selected) override;
    int CurrentIndex() const override;
    void SetCurrentIndex(int index) override;
    void SetToolTip(const std::string& text) override;

    HWND handle() const { return list_; }
    int Count() const;
    std::string ItemText(int index) const;
    // The user made the entry at the caret current: a click, a key. The control calls this
    // itself; a view calls it for any other way the user has of choosing an entry.
    void FollowCaret() { followsCaret_ = true; }

  protected:
    // Every message of the list, ahead of the list box's own handling (Default). A view's list
    // handles its own messages here and passes the others on to this one.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const;

  private:
    // The list's window procedure in place of the class's, the object in the window's user data:
    // not through the common controls' subclassing, whose every message under Wine costs one
    // call to the server for each subclass, some hundred in a window's start-up.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Wide enough to scroll to the end of the longest name.
    void UpdateHorizontalExtent();
    // Straight to the list box's own procedure, past this one's and the tooltip's subclass: under
    // Wine the tooltip's costs a call to the server for each message, which tens of thousands of
    // entries turn into seconds.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const;

    HWND list_ = nullptr;
    ToolTips* toolTips_ = nullptr;
    WNDPROC listProc_ = nullptr;
    WNDPROC classProc_ = nullptr;     // the wide one, which Procedure passes messages on to
    std::vector<std::string> names_;  // measured again when the font changes
    bool followsCaret_ = false;
};

}  // namespace harrowgate
