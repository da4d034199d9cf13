// Mode list and mode choice: clamping, rounding, nearest full-screen mode, any windowed size.
#include <gtest/gtest.h>

#include <initializer_list>

#include "system/modelist.h"
#include "system/video.h"

namespace {

// A fixed list in place of the display's: full-screen 8-bit and 32-bit modes, windowed 8-bit.
void uselist(std::initializer_list<VideoModeRec> modes) {
    modecount = 0;
    for (const VideoModeRec& mode : modes) modelist[modecount++] = mode;
    modelistvalid = true;
}

struct MatchCase {
    int32_t width, height, depth, fullscreen;
    int32_t result, resultwidth, resultheight;
};

TEST(VideoModes, MatchClampsRoundsAndPicksNearest) {
    uselist({{1280, 1024, 8, 1}, {1600, 1200, 32, 1}, {1024, 768, 8, 1}, {640, 480, 8, 1},
             {320, 200, 8, 1}, {800, 600, 8, 0}});
    const MatchCase cases[] = {
        {1700, 1300, 8, 1, 0, 1280, 1024},       // clamped to 1600 x 1200, nearest is 1280 x 1024
        {1700, 1300, 32, 1, 1, 1600, 1200},      // clamped onto an exact entry
        {643, 480, 8, 0, ANYWINDOWSIZE, 640, 480},  // rounded down to 640, allowed though not listed
        {800, 600, 8, 0, 5, 800, 600},           // an exact windowed entry gives its index
        {1000, 700, 8, 0, ANYWINDOWSIZE, 1000, 700},
        {100, 100, 8, 1, 4, 320, 200},           // clamped up to 320 x 200
        {650, 490, 8, 1, 3, 640, 480},           // 650 rounds down to 648; 640 x 480 is nearest
        {1024, 768, 8, 1, 2, 1024, 768},
        {640, 480, 16, 1, -1, 640, 480},         // no full-screen mode of that depth
    };
    for (const MatchCase& c : cases) {
        int32_t width = c.width, height = c.height;
        EXPECT_EQ(matchvideomode(&width, &height, c.depth, c.fullscreen), c.result)
            << c.width << "x" << c.height << "x" << c.depth << " fullscreen " << c.fullscreen;
        EXPECT_EQ(width, c.resultwidth) << c.width << "x" << c.height;
        EXPECT_EQ(height, c.resultheight) << c.width << "x" << c.height;
    }
}

TEST(VideoModes, TiesKeepTheLaterEntryThatIsNoFartherOnBothAxes) {
    // 800 x 600 and 640 x 480 are both off by 80 in width from 720; the later one, closer in
    // height to 500, wins; 1024 x 400 is closer in height but farther in width and never does.
    uselist({{800, 600, 8, 1}, {1024, 400, 8, 1}, {640, 480, 8, 1}});
    int32_t width = 720, height = 500;
    EXPECT_EQ(matchvideomode(&width, &height, 8, 1), 2);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
}

TEST(VideoModes, BuiltListOffersWindowedModesBelowTheDesktopOnly) {
    modelistvalid = false;
    bool savedfullscreen = fullscreenavailable;
    int32_t savedwidth = desktopwidth, savedheight = desktopheight, saveddepth = desktopdepth;
    fullscreenavailable = false;
    desktopwidth = 1024;
    desktopheight = 768;
    desktopdepth = 32;
    buildmodelist();
    int windowed8 = 0, windowed32 = 0;
    for (int i = 0; i < modecount; i++) {
        EXPECT_EQ(modelist[i].fullscreen, 0);
        EXPECT_LT(modelist[i].width, 1023);
        EXPECT_LT(modelist[i].height, 767);
        (modelist[i].depth == 8 ? windowed8 : windowed32)++;
    }
    // 800 x 600 down to 320 x 200 at both depths; 1024 x 768 itself does not fit in a window.
    EXPECT_EQ(windowed8, 8);
    EXPECT_EQ(windowed32, 8);
    int32_t count = modecount;
    desktopwidth = 4000;
    EXPECT_EQ(buildmodelist(), count) << "a valid list is not built again";

    modelistvalid = false;
    modecount = 0;
    for (int i = 0; i < MODELISTLIMIT + 10; i++) addvideomode(320 + 8 * i, 200, 8, true);
    EXPECT_EQ(modecount, MODELISTLIMIT);
    fullscreenavailable = savedfullscreen;
    desktopwidth = savedwidth;
    desktopheight = savedheight;
    desktopdepth = saveddepth;
    modelistvalid = false;
}

}  // namespace
