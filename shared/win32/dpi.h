// Design sizes in twips turned into pixels at a window's DPI, top-level windows sized by their
// client area, and the dialog font at that DPI.
#pragma once

#include <windows.h>

#include "form_types.h"

namespace harrowgate {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kDefaultDpi = 96;

// Rounded to the nearest pixel: 15 twips are 1 pixel at 96 DPI, 10 twips at 144.
int TwipsToPixels(int twips, int dpi);
int PixelsToTwips(int pixels, int dpi);
// Each of left, top, width and height converted on its own, so that controls of one design size
// come out the same size wherever they stand.
RECT TwipsToPixels(const TwipsRect& place, int dpi);

// The DPI of the screen (its LOGPIXELSY): the system DPI.
int ScreenDpi();
// The DPI `window` is shown at: GetDpiForWindow where the system has it (Windows 10), the
// screen's otherwise.
int WindowDpi(HWND window);

// The size with frame and caption, in pixels, of a top-level window of `style` without a menu
// whose client area is `client` at `dpi`: the size to make it at.
SIZE OuterPixelsFor(const TwipsSize& client, DWORD style, DWORD exStyle, int dpi);
// Sizes a top-level window in its normal state so that its client area is `client`, keeping
// its position; the frame, caption and menu bar come on top.
void SetClientSize(HWND window, const TwipsSize& client);
// The window's size with its frame and caption, in twips at its DPI.
TwipsSize OuterSize(HWND window);
void SetOuterSize(HWND window, const TwipsSize& outer);

// The system's message font at a DPI, for every control of a window; at `points` when given
// rather than the system's size (the designs were drawn for 8 points; Windows 10 has 9). Make
// it again on WM_DPICHANGED and give it to the controls at once (RescaleControls).
class DialogFont {
  public:
    explicit DialogFont(int dpi, int points = 0);
    ~DialogFont();
    DialogFont(const DialogFont&) = delete;
    DialogFont& operator=(const DialogFont&) = delete;

    HFONT handle() const { return font_; }
    int dpi() const { return dpi_; }
    void Recreate(int dpi);

  private:
    void Release();

    HFONT font_ = nullptr;
    bool owned_ = false;  // the stock font stands in when none can be made
    int dpi_ = kDefaultDpi;
    int points_ = 0;
};

}  // namespace harrowgate
