// What the forms and their views share: design places in twips, the window's state, and a file
// list control as a form sees it.
#pragma once

#include <string>
#include <vector>

namespace harrowgate {

// Design sizes are in twips, 1/1440 inch: 15 twips are one pixel at 96 DPI.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsRect&) const = default;
};

struct TwipsSize {
    int width = 0;
    int height = 0;
    bool operator==(const TwipsSize&) const = default;
};

// A control of a window's design, for the views to build from.
struct ControlDesign {
    const char* name;
    const char* caption;  // nullptr: none
    const char* toolTip;  // nullptr: none
    TwipsRect place;      // inside its frame for the controls a frame holds
};

// The borders and caption bar the designs count around the client area: 60 twips left, right
// and below, 450 above. The same on every system, so that a resize rule gives the design's
// layout whatever borders the system draws.
inline constexpr TwipsSize kDesignFrame{120, 510};

enum class WindowState { Normal, Minimized, Maximized };

// A list of file names with extended selection. The form decides what it shows; the control
// only shows it and keeps the user's selection. Programmatic changes raise no events.
class FileListControl {
  public:
    virtual ~FileListControl() = default;
    // Replaces the entries; none is selected or current afterwards. Names are the files' exact
    // bytes; the control shows them as legibly as its system can.
    virtual void SetItems(const std::vector<std::string>& names) = 0;
    virtual bool Selected(int index) const = 0;
    virtual void SetSelected(int index, bool selected) = 0;
    // -1 when no entry is current.
    virtual int CurrentIndex() const = 0;
    // Makes an entry current without changing the selection.
    virtual void SetCurrentIndex(int index) = 0;
    virtual void SetToolTip(const std::string& text) = 0;
};

}  // namespace harrowgate
