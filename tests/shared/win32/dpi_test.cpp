/*
 * Tests twips-to-pixel conversion and the window sizing helpers. Single values and rects convert
 * by rounding at a given DPI, and conversions back to twips must round-trip. Client and outer
 * window sizes are set in twips whatever the frame. The dialog font is scaled to a DPI.
 */
#include "dpi.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "test_window.h"

namespace harrowgate {
namespace {

using testing::TestWindow;

TEST(TwipsToPixels, RoundsToTheNearestPixelAtTheDpi) {
    struct Case {
        int twips, dpi, pixels;
    };
    // Pixels are twips times DPI over 1440, rounded to nearest. 7 twips at 96 is 0.47, giving 0; 8
    // is 0.53, giving 1; −8 gives −1; 375 at 144 is 37.5, giving 38; 1005 at 120 is 83.75, giving
    // 84.
    for (const Case& c :
         {Case{15, 96, 1}, Case{7, 96, 0}, Case{8, 96, 1}, Case{1440, 96, 96}, Case{6390, 96, 426},
          Case{-8, 96, -1}, Case{15, 144, 2}, Case{2700, 144, 270}, Case{375, 144, 38},
          Case{6660, 144, 666}, Case{1005, 120, 84}})
        EXPECT_EQ(TwipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi;
}

TEST(TwipsToPixels, BackToTwipsGivesThePixelsAgain) {
    for (int dpi : {96, 120, 144, 168, 192})
        for (int pixels : {0, 1, 7, 426, 1001})
            EXPECT_EQ(TwipsToPixels(PixelsToTwips(pixels, dpi), dpi), pixels) << dpi;
    // One pixel is 15 twips at 96 DPI and 10 twips at 144.
    EXPECT_EQ(PixelsToTwips(1, 96), 15);
    EXPECT_EQ(PixelsToTwips(1, 144), 10);
}

TEST(TwipsToPixels, ConvertsEachSideOfAPlaceOnItsOwn) {
    // 22.5 and 613.5 pixels: a right edge from the rounded left would be 636, not 637.
    const RECT rect = TwipsToPixels(TwipsRect{90, 225, 2400, 6135}, 144);
    EXPECT_EQ(rect.left, 9);
    EXPECT_EQ(rect.top, 23);
    EXPECT_EQ(rect.right - rect.left, 240);
    EXPECT_EQ(rect.bottom - rect.top, 614);
}

TEST(WindowDpi, IsTheScreensForAWindowOnTheMainScreen) {
    TestWindow window;
    EXPECT_EQ(WindowDpi(window.handle()), ScreenDpi());
    // No screen reports less than 96 DPI.
    EXPECT_GE(ScreenDpi(), 96);
}

TEST(SetClientSize, MakesTheClientAreaTheDesignsWhateverTheFrame) {
    struct Case {
        const char* frame;
        DWORD style;
        DWORD exStyle;
        bool menu;
    };
    const Case cases[] = {
        {"sizable", WS_OVERLAPPEDWINDOW, 0, false},
        {"sizable with a menu bar", WS_OVERLAPPEDWINDOW, 0, true},
        {"fixed", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, false},
        {"tool window", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, false},
        {"thin border", WS_POPUP | WS_BORDER, 0, false},
    };
    for (const Case& c : cases) {
        // 6390 by 6660 twips is 426 by 444 pixels at 96 DPI. The second size checks a smaller,
        // wider-than-tall area.
        for (const TwipsSize size : {TwipsSize{6390, 6660}, TwipsSize{5235, 3960}}) {
            // Each frame gets a fresh window, so one case's size cannot carry into the next.
            TestWindow window(c.style, c.exStyle, c.menu);
            SetClientSize(window.handle(), size);
            const int dpi = WindowDpi(window.handle());
            RECT client{};
            ASSERT_TRUE(GetClientRect(window.handle(), &client));
            // The frame, caption and any menu bar are added outside, so the client area is exactly
            // the design size in pixels.
            EXPECT_EQ(client.right, TwipsToPixels(size.width, dpi)) << c.frame;
            EXPECT_EQ(client.bottom, TwipsToPixels(size.height, dpi)) << c.frame;
            RECT outer{};
            GetWindowRect(window.handle(), &outer);
            // Resizing must not move the window from the (40, 40) it started at.
            EXPECT_EQ(outer.left, 40) << c.frame << ": the window stays where it was";
            EXPECT_EQ(outer.top, 40) << c.frame;
        }
    }
}

TEST(OuterSize, IsTheWindowsWholeSizeInTwips) {
    TestWindow window;
    // Whole pixels at 96, 120 and 144 DPI.
    SetOuterSize(window.handle(), {4500, 3000});
    const int dpi = WindowDpi(window.handle());
    RECT outer{};
    GetWindowRect(window.handle(), &outer);
    // 4500 by 3000 twips is 300 by 200 pixels at 96 DPI, 375 by 250 at 120 and 450 by 300 at 144.
    EXPECT_EQ(outer.right - outer.left, TwipsToPixels(4500, dpi));
    EXPECT_EQ(outer.bottom - outer.top, TwipsToPixels(3000, dpi));
    // Whole pixels convert back to exactly the twips asked for.
    EXPECT_EQ(OuterSize(window.handle()), (TwipsSize{4500, 3000}));

    // Setting the client area to the same size makes the outer size larger by the frame.
    SetClientSize(window.handle(), {4500, 3000});
    const TwipsSize framed = OuterSize(window.handle());
    EXPECT_GT(framed.width, 4500);
    EXPECT_GT(framed.height, 3000) << "the caption is part of the outer size";
}

// Reads the font's LOGFONTA and checks that the whole structure was filled.
LOGFONTA FontOf(HFONT font) {
    LOGFONTA description{};
    EXPECT_EQ(GetObjectA(font, sizeof description, &description), int(sizeof description));
    return description;
}

TEST(DialogFont, IsTheMessageFontScaledToTheDpi) {
    const DialogFont at96(96);
    DialogFont at144(144);
    ASSERT_NE(at96.handle(), nullptr);
    const LOGFONTA small = FontOf(at96.handle());
    const LOGFONTA large = FontOf(at144.handle());
    EXPECT_STRNE(small.lfFaceName, "");
    EXPECT_STREQ(small.lfFaceName, large.lfFaceName);
    EXPECT_NE(small.lfHeight, 0);
    // Heights at 144 and 96 DPI must be in ratio 3 to 2, allowing up to 3 units of rounding
    // between the doubled and tripled values.
    EXPECT_LE(std::abs(std::abs(large.lfHeight) * 2 - std::abs(small.lfHeight) * 3), 3)
        << small.lfHeight << " at 96 DPI, " << large.lfHeight << " at 144";

    // Recreate rebuilds the font for a new DPI, which must then match a font made at that DPI.
    at144.Recreate(96);
    EXPECT_EQ(at144.dpi(), 96);
    EXPECT_EQ(FontOf(at144.handle()).lfHeight, small.lfHeight);
}

TEST(DialogFont, TakesTheDesignsPointSizeInTheSystemsFace) {
    DialogFont design(96, 8);
    const LOGFONTA font = FontOf(design.handle());
    // 8 points at 96 DPI is 8 × 96 / 72 = 10.67, rounded to 11. It is negative because it gives
    // the character height.
    EXPECT_EQ(font.lfHeight, -11);
    EXPECT_STREQ(font.lfFaceName, FontOf(DialogFont(96).handle()).lfFaceName);
    design.Recreate(144);
    // At 144 DPI, 8 × 144 / 72 is exactly 16.
    EXPECT_EQ(FontOf(design.handle()).lfHeight, -16) << "still 8 points";
}

}  // namespace
}  // namespace harrowgate
