// Video mode switches on SDL's dummy display: pitches, the frame lock, presentation, palette.
#include <gtest/gtest.h>

#include <string>

#include "system/colours.h"
#include "system/frame.h"
#include "system/glcontext.h"
#include "system/present.h"
#include "system/startup.h"
#include "system/system.h"
#include "system/video.h"
#include "tests/support/logcapture.h"

namespace {

// Switches video modes on a started system and checks the globals that describe the frame: its
// base, pitch, row table, lock depth and palette. A test sets a mode, locks the frame to get a
// valid framebase, writes through rowoffsets, unlocks, and calls showframe() to present it. Failed
// switches are checked both with and without an earlier mode to fall back on. The extension-name
// test at the end needs neither the fixture nor an OpenGL context, since it passes its lists in as
// text.
class VideoFrame : public ::testing::Test {
protected:
    void SetUp() override {
        startsystem();
        // A request for the mode already set is skipped unless this flag is up, and a successful
        // switch lowers it again.
        forcemodeset = true;
    }
    void TearDown() override { stopsystem(); }
};

TEST_F(VideoFrame, PitchAndRowTableFollowTheOutput) {
    // In a window, 640 + 1 = 641 rounds up to 644 and 320 + 1 = 321 to 324; full-screen keeps 641
    // and 801 as they are.
    struct PitchCase {
        int32_t width, height, fullscreen, pitch;
    };
    // Windowed rows are the bitmap's width + 1 rounded up to whole words; full-screen rows are
    // one byte wider than the mode.
    const PitchCase cases[] = {{640, 480, 0, 644}, {640, 480, 1, 641}, {320, 200, 0, 324}, {800, 600, 1, 801}};
    for (const PitchCase& c : cases) {
        // Full-screen cases count only where the display offers such modes; elsewhere the loop
        // checks the windowed ones alone.
        if (c.fullscreen && !fullscreenavailable) continue;
        forcemodeset = true;
        ASSERT_EQ(changevideomode(c.width, c.height, 8, c.fullscreen), 0) << c.width << " " << c.fullscreen;
        EXPECT_EQ(pagecount, 1);
        lockframe();
        ASSERT_NE(framebase, nullptr);
        EXPECT_EQ(framepitch, c.pitch) << c.width << " fullscreen " << c.fullscreen;
        EXPECT_EQ(framebytes, c.pitch * c.height);
        EXPECT_EQ(rowoffsets[1], c.pitch);
        // The table has one entry beyond the last row, equal to the frame's size: for 640 x 480 in
        // a window, 480 * 644 = 309120.
        EXPECT_EQ(rowoffsets[c.height], c.height * c.pitch);
        // The whole frame is writable through the row table.
        for (int32_t row = 0; row < c.height; row++) framebase[rowoffsets[row] + c.width - 1] = 7;
        unlockframe();
        EXPECT_EQ(framebase, nullptr);
    }
}

TEST_F(VideoFrame, FirstGameModeClosesTheStartupWindow) {
    ASSERT_EQ(openstartupwindow("Starting Halvoric..."), 0);
    ASSERT_EQ(changevideomode(320, 200, 8, 0), 0);
    EXPECT_FALSE(startupwindowopen);
    EXPECT_EQ(startupwindow, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(gamewindow), apptitle);
}

TEST_F(VideoFrame, LockNestsAndShowframeReleasesWithAWarning) {
    ASSERT_EQ(changevideomode(640, 480, 8, 0), 0);
    lockframe();
    uint8_t* base = framebase;
    lockframe();
    unlockframe();
    EXPECT_EQ(framebase, base) << "one unlock of two locks keeps the frame";
    EXPECT_EQ(lockdepth, 1);
    // The depth went 1, 2, 1 and is now 2 again, which is the number the warning must print.
    lockframe();
    startlogcapture();
    showframe();
    std::string log = finishlogcapture();
    EXPECT_NE(log.find("Frame still locked 2 times when showframe() called.\n"), std::string::npos) << log;
    EXPECT_EQ(lockdepth, 0);
    EXPECT_EQ(framebase, nullptr);

    // The first showframe() dropped both locks, so a second one has nothing to warn about.
    startlogcapture();
    showframe();
    EXPECT_EQ(finishlogcapture().find("still locked"), std::string::npos);
    unlockframe();
    EXPECT_EQ(lockdepth, 0) << "an unbalanced unlock changes nothing";
}

TEST_F(VideoFrame, SameModeIsLeftAloneUnlessForced) {
    ASSERT_EQ(changevideomode(640, 480, 8, 0), 0);
    EXPECT_FALSE(forcemodeset);
    // The same address after the second call shows that the frame was not allocated anew.
    uint8_t* memory = framememory;
    startlogcapture();
    EXPECT_EQ(changevideomode(640, 480, 8, 0), 0);
    EXPECT_EQ(finishlogcapture().find("Setting video mode"), std::string::npos);
    EXPECT_EQ(framememory, memory);

    forcemodeset = true;
    startlogcapture();
    EXPECT_EQ(changevideomode(640, 480, 8, 0), 0);
    EXPECT_NE(finishlogcapture().find("Setting video mode 640x480 (8-bit windowed)\n"), std::string::npos);
    EXPECT_FALSE(forcemodeset);
}

TEST_F(VideoFrame, FailedSwitchesLeaveNoHalfBuiltOutput) {
    // Set after startsystem() so that the refusal does not depend on what the display offers.
    fullscreenavailable = false;
    EXPECT_EQ(changevideomode(640, 480, 8, 1), -1) << "full-screen without the display's modes";
    // No mode was set before this failure, so there is none to restore and everything must read as
    // empty.
    EXPECT_EQ(framememory, nullptr);
    EXPECT_EQ(modedepth, 0);
    EXPECT_EQ(gamewindow, nullptr);

    ASSERT_EQ(changevideomode(320, 200, 8, 0), 0);
    // These three requests are refused for their width, height or depth, and the 320 mode stays as
    // it was.
    EXPECT_EQ(changevideomode(2000, 200, 8, 0), -1) << "wider than the renderers' arrays";
    EXPECT_EQ(changevideomode(320, 0, 8, 0), -1);
    EXPECT_EQ(changevideomode(320, 200, 4, 0), -1);
    EXPECT_EQ(modewidth, 320) << "a refused size keeps the mode";
    EXPECT_EQ(changevideomode(640, 480, 8, 1), -1);
    EXPECT_EQ(changevideomode(640, 480, 32, 0), -1) << "no OpenGL on the dummy display";
    // The previous mode comes back, so a renderer still drawing at its size has a frame.
    EXPECT_EQ(modewidth, 320);
    EXPECT_EQ(modedepth, 8);
    EXPECT_EQ(pagecount, 1);
    lockframe();
    EXPECT_NE(framebase, nullptr);
    EXPECT_EQ(framepitch, 324);
    unlockframe();
}

TEST_F(VideoFrame, WithoutAnOutputTheCallerOwnsTheFrame) {
    // No mode has been set in this test, so lockframe() must leave the base and pitch given here
    // alone, at any depth.
    uint8_t buffer[64 * 8];
    framebase = buffer;
    framepitch = 64;
    lockframe();
    lockframe();
    EXPECT_EQ(framebase, buffer);
    EXPECT_EQ(framepitch, 64);
    unlockframe();
    unlockframe();
    EXPECT_EQ(framebase, buffer);
    EXPECT_EQ(lockdepth, 0);
    // The buffer lives on this test's stack, so the global must not keep its address after the
    // return.
    framebase = nullptr;
}

TEST_F(VideoFrame, PaletteReachesThePresentedPixels) {
    ASSERT_EQ(changevideomode(320, 200, 8, 0), 0);
    shadowpalette[9] = {200, 100, 50, 0};
    EXPECT_EQ(setpalettecolours(9, 1), 0);
    // The entry was written with flags 0; setpalettecolours() marks it in the shadow palette
    // itself.
    EXPECT_EQ(shadowpalette[9].flags, PALETTEFLAG_RESERVED);
    // 250 + 7 = 257 would reach index 256, one beyond the last entry, 255.
    EXPECT_EQ(setpalettecolours(250, 7), -1) << "past the last entry";
    EXPECT_EQ(setpalettecolours(-1, 2), -1);
    lockframe();
    framebase[rowoffsets[10] + 20] = 9;
    unlockframe();
    showframe();
    SDL_Surface* shown = capturepresentation();
    ASSERT_NE(shown, nullptr);
    // The frame lands scaled and centred; its pixel (20, 10) is the block at that place.
    const int32_t scale = presentrect.w / 320;
    // The scale is a whole number of screen pixels per frame pixel. At 3, for example, frame pixel
    // (20, 10) starts 60 across and 30 down from the corner of presentrect.
    ASSERT_GE(scale, 1);
    Uint32 pixel = 0;
    // The surface's pitch is in bytes while x counts pixels, so only the x part is multiplied by
    // the 4 bytes of a pixel.
    const uint8_t* at = static_cast<const uint8_t*>(shown->pixels) + (presentrect.y + 10 * scale) * shown->pitch +
                        (presentrect.x + 20 * scale) * 4;
    // Copied out before the surface is freed, as `at` points into its memory.
    SDL_memcpy(&pixel, at, 4);
    SDL_FreeSurface(shown);
    // 200, 100 and 50 are C8, 64 and 32 in hexadecimal, below an opaque FF alpha.
    EXPECT_EQ(pixel, 0xFFC86432u) << std::hex << pixel;
}

TEST(GLCapabilities, ExtensionNamesAreWholeWords) {
    // The first name merely begins with GL_EXT_bgra, so a plain substring search would report that
    // extension wrongly.
    const char* list = "GL_EXT_bgra_extra GL_ARB_texture_compression GL_SGIS_texture_edge_clamp";
    EXPECT_FALSE(hasextension(list, "GL_EXT_bgra")) << "a longer name is another extension";
    EXPECT_TRUE(hasextension(list, "GL_ARB_texture_compression"));
    EXPECT_TRUE(hasextension(list, "GL_SGIS_texture_edge_clamp")) << "the last word";
    EXPECT_FALSE(hasextension(list, "texture_compression"));
    EXPECT_FALSE(hasextension(list, ""));
    readglcapabilities(list);
    EXPECT_FALSE(glhasbgra);
    EXPECT_TRUE(glhascompression);
    // Either the SGIS or the EXT name of edge clamping is enough; the second list below has the
    // other one.
    EXPECT_TRUE(glhasclamptoedge);
    EXPECT_FALSE(glhasfragmentprogram);
    // A second reading must also lower flags: compression was found in the first list and is
    // absent here.
    readglcapabilities("GL_EXT_bgra GL_EXT_texture_edge_clamp GL_ARB_fragment_program");
    EXPECT_TRUE(glhasbgra);
    EXPECT_TRUE(glhasclamptoedge);
    EXPECT_FALSE(glhascompression);
    EXPECT_TRUE(glhasfragmentprogram);
}

}  // namespace
