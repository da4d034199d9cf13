// View window, projection factors, render modes, tile targets, mirrors, clearing and the flip.
#include <gtest/gtest.h>

#include <vector>

#include "render/classic/frame.h"
#include "render/classic/mirror.h"
#include "render/classic/permanenttiles.h"
#include "render/classic/projection.h"
#include "render/classic/rotatetile.h"
#include "render/classic/tiletarget.h"
#include "render/classic/view.h"
#include "resources/cache.h"
#include "system/frame.h"
#include "system/system.h"
#include "system/timer.h"
#include "system/video.h"
#include "tests/support/renderharness.h"
#include "world/records.h"
#include "world/tiles.h"

namespace {

// Checks how a change of screen, window, mode or target carries through to the renderer's globals,
// and what clearing, mirroring and flipping leave in the frame. Where pixels or a screen size are
// needed, a RenderHarness supplies the frame, and the test calls the view functions and reads back
// globals or pixels. Those globals outlive a test, so values such as rendermode, pagecount,
// tickcount and walltotal are put back by hand at the end. Window corners are given inclusive,
// while the lower clip limits are exclusive.
TEST(ViewWindow, AspectAndProjectionScalesFollowTheScreen) {
    struct Case {
        int width, height;
        int32_t aspect, projyscale, depthscale;
    };
    // 320 x 200 is the unit screen; 640 x 480 is stretched by 480 / 400.
    const Case cases[] = {{320, 200, 65536, 65536, 65536},
                          {640, 480, 78643, 157286, 27306}};
    for (const Case& c : cases) {
        RenderHarness harness(c.width, c.height, c.width + 4);
        EXPECT_EQ(viewaspect, c.aspect) << c.width;
        // projyscale is the aspect times width / 320: 78643.2 * 2 gives 157286. depthscale is its
        // 16.16 reciprocal, 65536 * 65536 / 157286 = 27306.
        EXPECT_EQ(projyscale, c.projyscale) << c.width;
        EXPECT_EQ(depthscale, c.depthscale) << c.width;
        EXPECT_EQ(viewwidth, c.width);
        EXPECT_EQ(halfviewwidth, c.width / 2);
        EXPECT_EQ(clipright, c.width * 4096);
    }
}

TEST(ViewWindow, ClosesTheColumnsOutsideTheWindow) {
    RenderHarness harness(320, 200, 324);
    setviewwindow(10, 20, 109, 119);
    EXPECT_EQ(viewwidth, 100);
    EXPECT_EQ(viewheight, 100);
    // A closed column has its top below its bottom, 1 against 0, so no row passes both limits.
    EXPECT_EQ(screencliptop[9], 1);
    EXPECT_EQ(screenclipbottom[9], 0);
    EXPECT_EQ(screencliptop[10], 20);
    // The window's last row is 119 and the limit is the row after it.
    EXPECT_EQ(screenclipbottom[109], 120);
    EXPECT_EQ(screenclipbottom[110], 0);
}

TEST(Projection, TablesFollowTheView) {
    RenderHarness harness(320, 200, 324);
    rebuildprojection();
    const int c = 2 * 200;
    EXPECT_EQ(rowslope[c], 1 << 28);
    // The entries at c and c - 2 have the same size and opposite signs, so the sign changes
    // between them.
    EXPECT_EQ(rowslope[c - 2], -(1 << 28));
    EXPECT_EQ(rowdistance[c], (int64_t{1} << 42) / (int64_t{viewaspectinverse} * 320));
    // A 90-degree view: the edge columns look about 45 degrees (256 units) to either side.
    EXPECT_NEAR(columnangle[0], -256, 2);
    EXPECT_NEAR(columnangle[319], 256, 3);
    EXPECT_NEAR(columnangle[160], 0, 2);
    EXPECT_EQ(widthreciprocal[320], 1 << 20);
    EXPECT_EQ(voxeldistance, 320 * 2100);
    EXPECT_FALSE(projectionstale());
    // The aspect is passed back unchanged, so the first factor alone is enough to make the tables
    // out of date until rebuildprojection runs again.
    setviewaspect(65536 * 2, viewaspect);
    EXPECT_TRUE(projectionstale());
}

TEST(GraphicsMode, SetsUpTheScreenForTheMatchedModeAndKeepsItOnFailure) {
    startsystem();
    forcemodeset = true;
    ASSERT_EQ(setgraphicsmode(0, 643, 480, 8), 0);  // a windowed size is rounded down to 640
    EXPECT_TRUE(gamemodeset);
    EXPECT_EQ(screenwidth, 640);
    EXPECT_EQ(screenheight, 480);
    EXPECT_EQ(viewaspect, 78643);
    EXPECT_EQ(rowoffsets[3], 3 * framepitch);
    // The table has an entry past the last row, 480 on a 480-row screen, which gives the end of
    // the frame.
    EXPECT_EQ(rowoffsets[480], 480 * framepitch);
    EXPECT_EQ(setgraphicsmode(0, 640, 480, 8), 0);  // the current mode: nothing to do
    EXPECT_EQ(setgraphicsmode(0, 800, 600, 32), -1);  // no OpenGL on the dummy display
    // A refused mode must leave the size and gamemodeset of the working one in place.
    EXPECT_EQ(screenwidth, 640);
    EXPECT_TRUE(gamemodeset);
    stopsystem();
    gamemodeset = false;
}

TEST(RenderMode, ClampedInEightBitModesAndOpenGLOtherwise) {
    const int32_t saveddepth = modedepth;
    struct Case {
        int32_t depth, request, mode;
    };
    // At depth 8 the request is clamped to 0..2, so 7 gives 2 and -1 gives 0. At depth 32 the
    // answer is 3 whatever was asked.
    const Case cases[] = {{8, 7, 2}, {8, -1, 0}, {8, 1, 1}, {32, 0, 3}, {32, 7, 3}};
    for (const Case& c : cases) {
        modedepth = c.depth;
        EXPECT_EQ(setrendermode(c.request), 0);
        EXPECT_EQ(getrendermode(), c.mode) << c.depth << " " << c.request;
    }
    modedepth = saveddepth;
    rendermode = 0;
}

TEST(ViewRoll, RadiansOfAngleUnits) {
    setviewroll(0);
    EXPECT_EQ(viewroll, 0.0f);
    // A full turn is 2048 units, so 1024 is half a turn, or pi.
    setviewroll(1024);
    EXPECT_NEAR(viewroll, 3.14159265f, 1e-5f);
    setviewroll(0);
}

TEST(TileTarget, NestsAndRestoresTheScreen) {
    RenderHarness harness(320, 200, 324);
    harness.settile(100, 40, 30, [](int, int) -> uint8_t { return 0; });
    harness.settile(101, 8, 6, [](int, int) -> uint8_t { return 0; });
    // The window starts away from the corner so that a restore to the full screen would show up as
    // an error.
    setviewwindow(5, 5, 200, 150);
    endrendertotile();  // without a begin: nothing changes
    EXPECT_EQ(viewleft, 5);
    EXPECT_EQ(tiletargetdepth, 0);

    // Starts from a mode other than 0, so that both the switch to 0 and the later return to 2 can
    // be seen.
    rendermode = 2;
    beginrendertotile(100, 40, 30);
    EXPECT_EQ(framebase, tilepixels[100]);
    EXPECT_EQ(rendermode, 0);
    EXPECT_TRUE(drawingtotile);
    EXPECT_EQ(viewwidth, 30);   // the tile's height across
    EXPECT_EQ(viewheight, 40);  // its width down
    // Tile pixels are stored column by column, 30 bytes each here, so one row down the target is
    // one tile column further: row 2 starts at 2 * 30 = 60.
    EXPECT_EQ(rowoffsets[2], 60);
    EXPECT_EQ(viewaspect, 65536);

    beginrendertotile(101, 8, 6);
    EXPECT_EQ(framebase, tilepixels[101]);
    EXPECT_EQ(rowoffsets[2], 12);
    // Each end undoes one begin: this one returns to tile 100 with its own row offsets, and
    // drawingtotile stays set until the outer end.
    endrendertotile();
    EXPECT_EQ(framebase, tilepixels[100]);
    EXPECT_EQ(rowoffsets[2], 60);
    EXPECT_EQ(viewaspect, 65536);
    EXPECT_TRUE(drawingtotile);

    endrendertotile();
    EXPECT_EQ(framebase, harness.frame.data());
    EXPECT_EQ(rendermode, 2);
    EXPECT_FALSE(drawingtotile);
    EXPECT_EQ(viewleft, 5);
    EXPECT_EQ(viewbottom, 150);
    EXPECT_EQ(rowoffsets[2], 2 * 324);
    // Row 200 lies far beyond the 40 rows of the tile, so this covers the whole table and not just
    // the part the tile used.
    EXPECT_EQ(rowoffsets[200], 200 * 324);
    rendermode = 0;

    // A target larger than the tile's pixels is refused rather than drawn past them.
    beginrendertotile(101, 80, 60);
    // A refused begin does not raise the depth, so it needs no matching end.
    EXPECT_EQ(tiletargetdepth, 0);
}

TEST(PermanentTiles, TheRingRefusesRatherThanOverruns) {
    clearpermanenttiles();
    PermanentTileRec entry{};
    entry.pagesleft = 2;
    for (int i = 0; i < PERMANENTTILELIMIT - 1; i++) ASSERT_EQ(queuepermanenttile(entry), 0);
    // The ring holds one entry less than PERMANENTTILELIMIT. The next call returns -1 and leaves
    // the count alone.
    EXPECT_EQ(queuepermanenttile(entry), -1);
    EXPECT_EQ(permanenttilecount(), PERMANENTTILELIMIT - 1);
    clearpermanenttiles();
    EXPECT_EQ(permanenttilecount(), 0);
}

TEST(Flip, CountsFramesRetiresPagesAndAgesTheCacheOncePerEightTicks) {
    RenderHarness harness(320, 200, 324);
    std::vector<uint8_t> block(65536);
    initcache(block.data(), static_cast<int32_t>(block.size()));
    uint8_t* owners[4] = {};
    uint8_t locks[4] = {150, 150, 150, 150};
    // Four blocks and the free rest make five entries, so one aging run visits 5 / 16 + 1 = 1 of
    // them and the cursor cannot come round to where it was.
    for (int i = 0; i < 4; i++) allocache(&owners[i], 1024, &locks[i]);
    clearpermanenttiles();
    PermanentTileRec entry{};
    entry.pagesleft = 1;  // one page (an 8-bit output) still to receive it
    queuepermanenttile(entry);
    entry.pagesleft = 2;
    queuepermanenttile(entry);

    const int32_t frames = framecount;
    tickcount = 1000;
    flipframe();  // ages (first time)
    const int32_t cursor = cacheagecursor;
    EXPECT_EQ(permanenttilecount(), 1);  // the one-page entry is done
    EXPECT_TRUE(frameflipped);
    tickcount = 1007;
    flipframe();
    EXPECT_EQ(cacheagecursor, cursor);  // fewer than 8 ticks: no aging
    EXPECT_EQ(permanenttilecount(), 0);
    // The eight ticks count from the last aging at 1000, not from the flip at 1007.
    tickcount = 1008;
    flipframe();
    EXPECT_NE(cacheagecursor, cursor);
    EXPECT_EQ(framecount, frames + 3);
    tickcount = 0;
}

TEST(Flip, ATileQueuedOverAnUntouchedFrameIsDrawnIntoTheNextPageToo) {
    RenderHarness harness(64, 40, 68);
    // Texels run from 1 to 16, so none equals the cleared background and the top left one is 1.
    harness.settile(20, 4, 4, [](int x, int y) -> uint8_t { return static_cast<uint8_t>(1 + x * 4 + y); });
    clearpermanenttiles();
    pagecount = 2;
    // Stands for a frame that nothing has been drawn into since the last flip.
    frameflipped = true;
    rotatetile(10 << 16, 8 << 16, 65536, 0, 20, 0, 0,
               ROTATE_TOPLEFT | ROTATE_IGNORELIMITS | ROTATE_PERMANENT, 0, 0, 63, 39);
    EXPECT_EQ(harness.pixel(10, 8), 1);  // drawn at once into the current page
    // The page after the flip is another buffer: it gets the tile as the flip ends, once.
    std::fill(harness.frame.begin(), harness.frame.end(), 0);
    flipframe();
    EXPECT_EQ(harness.pixel(10, 8), 1);
    // The low bits hold the flips still to go, beside the flag 128. The next flip takes the count
    // to 0 and retires the entry without drawing it.
    EXPECT_EQ(permanenttiles[permanenthead].pagesleft, 128 | 1);
    std::fill(harness.frame.begin(), harness.frame.end(), 0);
    flipframe();
    EXPECT_EQ(harness.pixel(10, 8), 0);
    EXPECT_EQ(permanenttilecount(), 0);
    pagecount = 1;
}

TEST(Clear, FillsTheFrameOrTheViewWindow) {
    RenderHarness harness(64, 40, 68);
    clearscreen(7);
    EXPECT_EQ(harness.pixel(0, 0), 7);
    EXPECT_EQ(harness.pixel(63, 39), 7);
    setviewwindow(10, 5, 19, 14);
    clearviewwindow(9);
    EXPECT_EQ(harness.pixel(10, 5), 9);
    EXPECT_EQ(harness.pixel(19, 14), 9);
    // The next three pixels lie just outside the window on the left, right and bottom, and must
    // keep the 7 of the full clear.
    EXPECT_EQ(harness.pixel(9, 5), 7);
    EXPECT_EQ(harness.pixel(20, 14), 7);
    EXPECT_EQ(harness.pixel(10, 15), 7);
}

TEST(Mirror, ReflectsTheCameraAndFlipsTheColumns) {
    RenderHarness harness(16, 4, 16);
    // Two walls that point at each other are enough: wall 0 runs from (0, 0) to (100, 0), a mirror
    // along the x axis.
    walltotal = 2;
    walls[0] = WallRec{};
    walls[0].nextpoint = 1;
    walls[1] = WallRec{};
    walls[1].x = 100;
    walls[1].nextpoint = 0;
    int32_t x = 0, y = 0;
    int16_t angle = 0;
    setupmirrorview(10, 20, 0, 512, 100, 0, 0, x, y, angle);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, -20);
    // The mirror lies at angle 0, so the reflected angle is 0 - 512, which wraps to 1536 in
    // 0..2047.
    EXPECT_EQ(angle, 1536);
    EXPECT_TRUE(mirrorpending);
    finishmirrorview();  // no scene drawn: only clears the pending mirror
    EXPECT_FALSE(mirrorpending);

    // Each pixel of row 1 holds its own column number, so after the flip a value tells which
    // column it came from.
    for (int c = 0; c < 16; c++) harness.pixel(c, 1) = static_cast<uint8_t>(c);
    mirrorleft = 4;
    mirrorright = 8;
    mirrortop = mirrorbottom = 1;
    finishmirrorview();
    // Widened to 3..9; column c of 4..9 lands at 16 - c, column 9 also at 6.
    for (int c = 4; c <= 9; c++) EXPECT_EQ(harness.pixel(16 - c, 1), c) << c;
    EXPECT_EQ(harness.pixel(6, 1), 9);
    EXPECT_EQ(harness.pixel(0, 1), 0);
    walltotal = 0;
}

}  // namespace
