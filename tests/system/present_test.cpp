// Presentation: the whole-number scale and its place for window, desktop and high-density
// sizes, the colour conversion, frame pacing, and a frame seen through a resized window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "system/colours.h"
#include "system/events.h"
#include "system/frame.h"
#include "system/framepacing.h"
#include "system/present.h"
#include "system/system.h"
#include "system/video.h"

namespace {

// SDL_Rect is a plain C struct without a comparison. The tests wrap this one in EXPECT_TRUE
// because gtest's EXPECT_EQ compares inside its own templates, where argument-dependent lookup
// does not reach into this unnamed namespace.
bool operator==(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// The scale is the smaller of the two whole quotients. For 640 x 480 on 1920 x 1080 these are 3
// and 2, so the picture is 1280 x 960 with margins of (1920 - 1280) / 2 = 320 and (1080 - 960) / 2
// = 60.
TEST(Presentation, FramesTakeTheLargestWholeScaleCentredOnBlack) {
    struct Case {
        int32_t drawablewidth, drawableheight, framewidth, frameheight;
        SDL_Rect rect;
    };
    // When not even a scale of one fits, the tighter axis sets a fractional scale. At 600 x 400
    // the height limits: 640 * 400 / 480 gives 533, and the margin (600 - 533) / 2 rounds down to
    // 33.
    const Case cases[] = {
        {1920, 1080, 640, 480, {320, 60, 1280, 960}},   // a full-screen 1080p desktop
        {1280, 960, 640, 480, {0, 0, 1280, 960}},       // the window it opens at
        {1000, 700, 640, 480, {180, 110, 640, 480}},    // a window dragged a little larger
        {2560, 1920, 640, 480, {0, 0, 2560, 1920}},     // that window on a doubled display
        {1920, 1080, 320, 200, {160, 40, 1600, 1000}},
        {600, 400, 640, 480, {33, 0, 533, 400}},        // smaller than the frame: shrunk, aspect kept
        {640, 200, 640, 480, {187, 0, 266, 200}},
    };
    for (const Case& c : cases) {
        const SDL_Rect got = presentationrect(c.drawablewidth, c.drawableheight, c.framewidth, c.frameheight);
        EXPECT_TRUE(got == c.rect) << c.drawablewidth << "x" << c.drawableheight << " " << c.framewidth << "x"
                                   << c.frameheight << ": " << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
}

TEST(Presentation, WindowsOpenAtTheLargestWholeScaleThatFitsTheDesktop) {
    struct Case {
        int32_t desktopwidth, desktopheight, framewidth, frameheight, pixelpercent;
        int32_t windowwidth, windowheight;
    };
    // Desktop and window sizes are in units that pixelpercent turns into pixels. 1280 x 800 at 200
    // % is 2560 x 1600 pixels, where 640 x 480 fits three times. That is 1920 x 1440 pixels, or
    // 960 x 720 units. At 150 % the width 1280 * 100 / 150 is cut to 853.
    const Case cases[] = {
        {1920, 1080, 640, 480, 100, 1280, 960},
        {1920, 1080, 320, 200, 100, 1600, 1000},
        {1024, 768, 640, 480, 100, 640, 480},
        {800, 600, 1024, 768, 100, 1024, 768},   // larger than the desktop: never below one
        {1280, 800, 640, 480, 200, 960, 720},    // doubled display: 1920 x 1440 pixels
        {1440, 900, 640, 480, 150, 853, 640},    // 150 %: 1280 x 960 pixels
    };
    for (const Case& c : cases) {
        int32_t width = 0, height = 0;
        openingwindowsize(c.desktopwidth, c.desktopheight, c.framewidth, c.frameheight, c.pixelpercent, &width, &height);
        EXPECT_EQ(width, c.windowwidth) << c.desktopwidth << " " << c.framewidth << " " << c.pixelpercent;
        EXPECT_EQ(height, c.windowheight) << c.desktopwidth << " " << c.framewidth << " " << c.pixelpercent;
    }
}

TEST(Presentation, ConversionLooksEveryPixelUpInThePaletteWords) {
    // Each index gets a different word, so a lookup with a wrong index cannot pass unnoticed.
    for (int i = 0; i < 256; i++) palettewords[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010203);
    const bool saved = wideconversion;
    // The flag is tested switched off and then at the value it had. It is never forced on, so a
    // run that starts with it off checks the same path twice.
    for (const bool wide : {false, saved}) {
        wideconversion = wide;
        // The widths lie around multiples of eight: 7, 8 and 9 are just below, at and above one
        // group, and 37 leaves five pixels over.
        for (int32_t width : {1, 7, 8, 9, 37, 640}) {
            // Both pitches are in bytes and wider than the row, by 5 bytes in the source and 3
            // pixels in the target. Code that stepped by the width would go wrong from the second
            // row on.
            const int32_t height = 3, sourcepitch = width + 5, targetpitch = (width + 3) * 4;
            std::vector<uint8_t> source(static_cast<size_t>(sourcepitch) * height);
            for (size_t i = 0; i < source.size(); i++) source[i] = static_cast<uint8_t>(i * 37 + 11);
            // The filler's top byte is 0x12 while every palette word has 0xFF there, so an
            // untouched pixel can never look like a converted one.
            std::vector<uint32_t> target(static_cast<size_t>(targetpitch / 4) * height, 0x12345678u);
            convertframe(source.data(), sourcepitch, target.data(), targetpitch, width, height);
            for (int32_t y = 0; y < height; y++) {
                for (int32_t x = 0; x < width; x++)
                    ASSERT_EQ(target[y * targetpitch / 4 + x], palettewords[source[y * sourcepitch + x]])
                        << "wide " << wide << " width " << width << " at " << x << "," << y;
                EXPECT_EQ(target[y * targetpitch / 4 + width], 0x12345678u) << "nothing past the row";
            }
        }
    }
    // The flag is global, so later tests need it back as it was.
    wideconversion = saved;
}

TEST(FramePacing, RatesFollowTheSettingTheDisplayAndTheWindowState) {
    struct Case {
        int32_t maxfps, refresh;
        bool active, focused;
        int32_t rate;
    };
    // A setting of 0 follows the display, and a refresh of 0 means it is unknown, so the default
    // applies. A setting above the refresh rate is kept. Losing focus only caps the rate: a
    // setting of 20 stays 20.
    const Case cases[] = {
        {0, 144, true, true, 144}, {0, 0, true, true, DEFAULTREFRESHRATE}, {200, 60, true, true, 200},
        {0, 60, true, false, UNFOCUSEDFPS}, {0, 60, false, false, MINIMISEDFPS}, {20, 60, true, false, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pacingrate(c.maxfps, c.refresh, c.active, c.focused), c.rate) << c.maxfps << " " << c.refresh;
}

// The arguments are the previous due time, the time now, the counter's frequency and the rate. At
// 100 frames a second the period is 10000. With 10000 due and 25000 now, the next beat at 20000
// has passed but is kept; at 45000 it is more than a period behind, so the due time becomes now.
TEST(FramePacing, FramesFallDueOnePeriodApartWithoutCatchingUpBursts) {
    const uint64_t second = 1000000;
    EXPECT_EQ(nextframedue(0, 5000, second, 100), 10000u) << "on time: the next beat";
    EXPECT_EQ(nextframedue(10000, 15000, second, 100), 20000u);
    EXPECT_EQ(nextframedue(10000, 25000, second, 100), 20000u) << "a little late: no wait, beat kept";
    EXPECT_EQ(nextframedue(10000, 45000, second, 100), 45000u) << "far behind: the beat restarts now";
    EXPECT_EQ(nextframedue(0, 0, second, 0), second) << "a rate of 0 counts as 1";
}

class PresentedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        startsystem();
        forcemodeset = true;
    }
    // gtest calls this even when an ASSERT ends the test body early, so the system is stopped
    // either way.
    void TearDown() override { stopsystem(); }
};

TEST_F(PresentedWindow, TheFrameIsShownThroughThePaletteWords) {
    ASSERT_EQ(changevideomode(320, 200, 8, 0), 0);
    // Red rises and blue falls with the index, which makes a swap of the two channels visible.
    // Colour 40 becomes red 0x28 and blue 215, or 0xD7.
    for (int i = 0; i < 256; i++) shadowpalette[i] = {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i), 0};
    ASSERT_EQ(setpalettecolours(0, 256), 0);
    // Nobody sees the dummy display: its window keeps the mode's size.
    int windowwidth = 0, windowheight = 0;
    SDL_GetWindowSize(gamewindow, &windowwidth, &windowheight);
    EXPECT_EQ(windowwidth, 320);
    EXPECT_EQ(windowheight, 200);
    lockframe();
    // Rows are found through rowoffsets, not as y * 320, so the test does not depend on the
    // frame's pitch. The pixels are written between lockframe and unlockframe.
    for (int32_t y = 0; y < 200; y++)
        for (int32_t x = 0; x < 320; x++) framebase[rowoffsets[y] + x] = static_cast<uint8_t>(x < 160 ? 40 : 200);
    unlockframe();
    showframe();
    SDL_Surface* shown = capturepresentation();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, 320);
    ASSERT_EQ(shown->h, 200);
    // Frame and window have the same size, so the scale is one without margins, and a shown pixel
    // has the same coordinates as its frame pixel.
    EXPECT_TRUE(presentrect == (SDL_Rect{0, 0, 320, 200}));
    auto pixel = [shown](int x, int y) {
        // The pitch is in bytes and is divided by 4 to step in 32-bit pixels. The mask leaves the
        // top byte out of the comparison.
        return static_cast<const uint32_t*>(shown->pixels)[y * shown->pitch / 4 + x] & 0xFFFFFFu;
    };
    EXPECT_EQ(pixel(0, 0), 0x2800D7u) << "colour 40";
    EXPECT_EQ(pixel(159, 199), 0x2800D7u);
    // Columns 159 and 160 lie on either side of the colour change, so a picture shifted by a
    // single pixel fails.
    EXPECT_EQ(pixel(160, 0), 0xC80037u) << "colour 200";
    EXPECT_EQ(pixel(319, 199), 0xC80037u);
    // The captured surface belongs to the caller.
    SDL_FreeSurface(shown);
}

}  // namespace
