#include "dpi.h"

namespace harrowgate {
namespace {

// The per-monitor DPI functions came with Windows 10; on Windows 7 and 8 they are looked up and
// not found, and the system DPI stands in.
template <typename Function>
Function User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (user32 == nullptr) return nullptr;
    // Through the generic function type, which GCC lets any function pointer pass through.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

GetDpiForWindowFunction GetDpiForWindowIfAny() {
    static const auto function = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    return function;
}

AdjustWindowRectExForDpiFunction AdjustWindowRectExForDpiIfAny() {
    static const auto function =
        User32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    return function;
}

SystemParametersInfoForDpiFunction SystemParametersInfoForDpiIfAny() {
    static const auto function =
        User32Function<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi");
    return function;
}

SIZE OuterPixels(int width, int height, DWORD style, BOOL menu, DWORD exStyle, int dpi) {
    RECT rect{0, 0, width, height};
    if (auto adjust = AdjustWindowRectExForDpiIfAny())
        adjust(&rect, style, menu, exStyle, static_cast<UINT>(dpi));
    else
        AdjustWindowRectEx(&rect, style, menu, exStyle);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

SIZE OuterPixelsForClient(HWND window, int width, int height, int dpi) {
    return OuterPixels(width, height, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)),
                       GetMenu(window) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)), dpi);
}

void SetOuterPixels(HWND window, int width, int height) {
    // Under Wine even a move to where the window is goes to the server.
    RECT now{};
    if (GetWindowRect(window, &now) && now.right - now.left == width &&
        now.bottom - now.top == height)
        return;
    SetWindowPos(window, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

HFONT CreateMessageFont(int dpi, int points) {
    if (auto forDpi = SystemParametersInfoForDpiIfAny()) {
        // This one knows the wide structure only.
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi))) {
            if (points > 0) metrics.lfMessageFont.lfHeight = -MulDiv(points, dpi, 72);
            return CreateFontIndirectW(&metrics.lfMessageFont);
        }
    }
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return nullptr;
    // Given at the system DPI.
    metrics.lfMessageFont.lfHeight = points > 0
                                         ? -MulDiv(points, dpi, 72)
                                         : MulDiv(metrics.lfMessageFont.lfHeight, dpi, ScreenDpi());
    return CreateFontIndirectA(&metrics.lfMessageFont);
}

}  // namespace

int TwipsToPixels(int twips, int dpi) {
    return MulDiv(twips, dpi, kTwipsPerInch);
}

int PixelsToTwips(int pixels, int dpi) {
    return dpi > 0 ? MulDiv(pixels, kTwipsPerInch, dpi) : 0;
}

RECT TwipsToPixels(const TwipsRect& place, int dpi) {
    const int left = TwipsToPixels(place.left, dpi);
    const int top = TwipsToPixels(place.top, dpi);
    return {left, top, left + TwipsToPixels(place.width, dpi),
            top + TwipsToPixels(place.height, dpi)};
}

int ScreenDpi() {
    // A memory DC is the screen's in this; under Wine the screen's own costs some ten calls to
    // the server.
    HDC screen = CreateCompatibleDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) DeleteDC(screen);
    return dpi > 0 ? dpi : kDefaultDpi;
}

int WindowDpi(HWND window) {
    if (auto getDpi = GetDpiForWindowIfAny()) {
        const UINT dpi = getDpi(window);
        if (dpi != 0) return static_cast<int>(dpi);
    }
    return ScreenDpi();
}

SIZE OuterPixelsFor(const TwipsSize& client, DWORD style, DWORD exStyle, int dpi) {
    return OuterPixels(TwipsToPixels(client.width, dpi), TwipsToPixels(client.height, dpi), style,
                       FALSE, exStyle, dpi);
}

void SetClientSize(HWND window, const TwipsSize& client) {
    const int dpi = WindowDpi(window);
    const int width = TwipsToPixels(client.width, dpi);
    const int height = TwipsToPixels(client.height, dpi);
    SIZE outer = OuterPixelsForClient(window, width, height, dpi);
    SetOuterPixels(window, outer.cx, outer.cy);
    // The frame is computed for a one-line menu bar and the system's usual borders; a menu bar
    // that wraps or a frame drawn otherwise shows in the client area, and one step corrects it.
    RECT got{};
    if (IsIconic(window) || IsZoomed(window) || !GetClientRect(window, &got)) return;
    if (got.right == width && got.bottom == height) return;
    outer.cx += width - got.right;
    outer.cy += height - got.bottom;
    SetOuterPixels(window, outer.cx, outer.cy);
}

TwipsSize OuterSize(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    const int dpi = WindowDpi(window);
    return {PixelsToTwips(rect.right - rect.left, dpi), PixelsToTwips(rect.bottom - rect.top, dpi)};
}

void SetOuterSize(HWND window, const TwipsSize& outer) {
    const int dpi = WindowDpi(window);
    SetOuterPixels(window, TwipsToPixels(outer.width, dpi), TwipsToPixels(outer.height, dpi));
}

DialogFont::DialogFont(int dpi, int points) : points_(points) {
    Recreate(dpi);
}

DialogFont::~DialogFont() {
    Release();
}

void DialogFont::Recreate(int dpi) {
    HFONT font = CreateMessageFont(dpi, points_);
    Release();
    dpi_ = dpi;
    owned_ = font != nullptr;
    font_ = owned_ ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void DialogFont::Release() {
    if (owned_) DeleteObject(font_);
    font_ = nullptr;
    owned_ = false;
}

}  // namespace harrowgate
