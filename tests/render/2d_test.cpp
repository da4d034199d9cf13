// 2D drawing: rotated and scaled tiles, the permanent tile queue, text and clipped lines.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "console/osd.h"
#include "render/classic/lines2d.h"
#include "render/classic/frame.h"
#include "render/classic/permanenttiles.h"
#include "render/classic/rotatetile.h"
#include "render/classic/text.h"
#include "render/classic/view.h"
#include "system/video.h"
#include "tests/support/renderharness.h"
#include "world/palette.h"
#include "world/tables.h"

namespace {

constexpr int WIDTH = 320, HEIGHT = 200;
constexpr int TILE = 20, TILEW = 16, TILEH = 8;

// Every texel of the 16 x 8 test tile has its own colour.
uint8_t texel(int x, int y) { return static_cast<uint8_t>(1 + x * 8 + y); }
// The same tile with a transparent hole in its middle columns.
uint8_t holed(int x, int y) { return x >= 6 && x < 10 ? 255 : texel(x, y); }

struct TileFixture : ::testing::Test {
    RenderHarness harness{WIDTH, HEIGHT, WIDTH + 8};
    uint8_t savedlarge[FONTBYTES], savedsmall[FONTBYTES];

    void SetUp() override {
        harness.settile(TILE, TILEW, TILEH, texel);
        harness.settile(TILE + 1, TILEW, TILEH, holed);
        clearpermanenttiles();
        frameflipped = true;
        pagecount = 1;
        std::memcpy(savedlarge, largefontbits, FONTBYTES);
        std::memcpy(savedsmall, smallfontbits, FONTBYTES);
    }
    void TearDown() override {
        clearpermanenttiles();
        pagecount = 1;
        std::memcpy(largefontbits, savedlarge, FONTBYTES);
        std::memcpy(smallfontbits, savedsmall, FONTBYTES);
    }
    void fill(uint8_t colour) { std::memset(harness.frame.data(), colour, harness.frame.size()); }
    int countnot(uint8_t colour) {
        int n = 0;
        for (int y = 0; y < HEIGHT; y++) {
            for (int x = 0; x < WIDTH; x++) n += harness.pixel(x, y) != colour;
        }
        return n;
    }
    // One texel per pixel, no aspect correction and no view limits.
    void plain(int x, int y, int16_t angle, uint8_t flags, int tile = TILE) {
        rotatetile(x << 16, y << 16, 65536, angle, static_cast<int16_t>(tile), 0, 0,
                   static_cast<uint8_t>(flags | ROTATE_IGNORELIMITS), 0, 0, WIDTH - 1, HEIGHT - 1);
    }
};

TEST_F(TileFixture, UnturnedTileIsCopiedTexelForTexel) {
    plain(10, 20, 0, ROTATE_TOPLEFT);
    EXPECT_EQ(lasttilepath, TilePath::columns);
    for (int x = 0; x < TILEW; x++) {
        for (int y = 0; y < TILEH; y++) ASSERT_EQ(harness.pixel(10 + x, 20 + y), texel(x, y)) << x << "," << y;
    }
    EXPECT_EQ(countnot(0), TILEW * TILEH);
}

// Upside down the tile keeps the column path; a quarter turn takes the row path. Each texel
// lands where the turn around the tile's centre puts it.
TEST_F(TileFixture, TurnsByHalfAndQuarterTurnsPickTheirPathAndPlaceEveryTexel) {
    plain(100, 50, 1024, 0);
    EXPECT_EQ(lasttilepath, TilePath::columns);
    for (int k = 0; k < TILEW; k++) {
        for (int j = 0; j < TILEH; j++) ASSERT_EQ(harness.pixel(107 - k, 53 - j), texel(k, j)) << k << "," << j;
    }
    EXPECT_EQ(countnot(0), TILEW * TILEH);
    fill(0);
    plain(100, 50, 512, 0);
    EXPECT_EQ(lasttilepath, TilePath::rows);
    for (int k = 0; k < TILEW; k++) {
        for (int j = 0; j < TILEH; j++) ASSERT_EQ(harness.pixel(103 - j, 42 + k), texel(k, j)) << k << "," << j;
    }
    EXPECT_EQ(countnot(0), TILEW * TILEH);
}

TEST_F(TileFixture, MirroredTileHangsAboveItsCornerWithItsRowsReversed) {
    plain(10, 20, 0, ROTATE_TOPLEFT | ROTATE_MIRRORY);
    for (int x = 0; x < TILEW; x++) {
        for (int y = 0; y < TILEH; y++) ASSERT_EQ(harness.pixel(10 + x, 19 - y), texel(x, y)) << x << "," << y;
    }
}

TEST_F(TileFixture, TransparentTexelsShowUnlessTheTileIsOpaque) {
    fill(3);
    plain(10, 20, 0, ROTATE_TOPLEFT, TILE + 1);
    EXPECT_EQ(harness.pixel(17, 22), 3);
    EXPECT_EQ(harness.pixel(11, 22), texel(1, 2));
    plain(10, 20, 0, ROTATE_TOPLEFT | ROTATE_OPAQUE, TILE + 1);
    EXPECT_EQ(harness.pixel(17, 22), 255);
    // Translucent: every drawn texel is mixed with the frame through the blend table.
    fill(3);
    plain(10, 20, 0, ROTATE_TOPLEFT | ROTATE_TRANSLUCENT, TILE + 1);
    EXPECT_EQ(lasttilepath, TilePath::translucent);
    EXPECT_EQ(harness.pixel(17, 22), 3);
    EXPECT_EQ(harness.pixel(11, 22), blendtable[3 * 256 + texel(1, 2)]);
}

TEST_F(TileFixture, ClipRectangleViewLimitsAndTinyZoomsBoundTheDrawing) {
    rotatetile(10 << 16, 20 << 16, 16, 0, TILE, 0, 0, ROTATE_TOPLEFT, 0, 0, WIDTH - 1, HEIGHT - 1);
    EXPECT_EQ(countnot(0), 0);
    EXPECT_EQ(lasttilepath, TilePath::none);
    rotatetile(10 << 16, 20 << 16, 65536, 0, TILE, 0, 0, ROTATE_TOPLEFT | ROTATE_IGNORELIMITS, 12, 0,
               13, HEIGHT - 1);
    EXPECT_EQ(countnot(0), 2 * TILEH);
    fill(0);
    // A closed screen column stays untouched unless the limits are ignored.
    screencliptop[15] = 1;
    screenclipbottom[15] = 0;
    rotatetile(10 << 16, 20 << 16, 65536, 0, TILE, 0, 0, ROTATE_TOPLEFT, 0, 0, WIDTH - 1, HEIGHT - 1);
    EXPECT_EQ(harness.pixel(15, 22), 0);
    EXPECT_EQ(harness.pixel(14, 22), texel(4, 2));
    plain(10, 20, 0, ROTATE_TOPLEFT);
    EXPECT_EQ(harness.pixel(15, 22), texel(5, 2));
}

TEST_F(TileFixture, ZoomSixteenOnTheVirtualScreenFillsAStretchedTile) {
    // Zoom 16 x 65536 on a 320 x 200 screen: 16 pixels per texel around the screen centre.
    rotatetile(160 << 16, 100 << 16, 16 << 16, 0, TILE, 0, 0, ROTATE_VIRTUALSCREEN, 0, 0,
               WIDTH - 1, HEIGHT - 1);
    EXPECT_EQ(harness.pixel(160 - 128 + 8, 100 - 64 + 8), texel(0, 0));
    EXPECT_EQ(harness.pixel(160 + 127 - 8, 100 + 63 - 8), texel(15, 7));
    EXPECT_EQ(harness.pixel(160 + 16, 100 + 16), texel(9, 5));
}

// The virtual screen is laid over the caller's rectangle as given: one reaching 40 pixels past
// the top left corner moves the picture 20 pixels that way, and only the screen clips it.
TEST_F(TileFixture, VirtualScreenFollowsAClipRectangleReachingPastTheScreen) {
    rotatetile(160 << 16, 100 << 16, 4 << 16, 0, TILE, 0, 0, ROTATE_VIRTUALSCREEN, 0, 0, WIDTH - 1,
               HEIGHT - 1);
    const std::vector<uint8_t> centred = harness.frame;
    fill(0);
    rotatetile(160 << 16, 100 << 16, 4 << 16, 0, TILE, 0, 0, ROTATE_VIRTUALSCREEN, -40, -40, WIDTH - 1,
               HEIGHT - 1);
    for (int y = 0; y + 20 < HEIGHT; y++) {
        for (int x = 0; x + 20 < WIDTH; x++) {
            ASSERT_EQ(harness.pixel(x, y), centred[(y + 20) * harness.pitch + x + 20]) << x << "," << y;
        }
    }
    EXPECT_EQ(countnot(0), TILEW * TILEH * 16);
}

TEST_F(TileFixture, PermanentTilesQueueOnlyWithTwoPages) {
    plain(10, 20, 0, ROTATE_TOPLEFT | ROTATE_PERMANENT);
    EXPECT_EQ(permanenttilecount(), 0);
    EXPECT_EQ(harness.pixel(10, 20), texel(0, 0));

    pagecount = 2;
    fill(0);
    plain(10, 20, 0, ROTATE_TOPLEFT | ROTATE_PERMANENT);
    EXPECT_EQ(permanenttilecount(), 1);
    EXPECT_EQ(permanenttiles[permanenthead].pagesleft, 2 | 128);
    EXPECT_EQ(harness.pixel(10, 20), texel(0, 0));

    // After a scene the tile waits for the flip, which draws it into the finished page.
    frameflipped = false;
    fill(0);
    plain(40, 20, 0, ROTATE_TOPLEFT | ROTATE_PERMANENT);
    EXPECT_EQ(permanenttilecount(), 2);
    EXPECT_EQ(harness.pixel(40, 20), 0);
    drawpermanenttiles();
    EXPECT_EQ(harness.pixel(40, 20), texel(0, 0));
    EXPECT_EQ(harness.pixel(10, 20), 0);  // still marked as queued over an untouched frame
}

TEST_F(TileFixture, OpaqueFullScreenPictureEmptiesTheQueueAndCoversRetire) {
    pagecount = 2;
    plain(10, 20, 0, ROTATE_TOPLEFT | ROTATE_PERMANENT);
    plain(40, 20, 0, ROTATE_TOPLEFT | ROTATE_PERMANENT);
    ASSERT_EQ(permanenttilecount(), 2);
    rotatetile(160 << 16, 100 << 16, 65536, 0, TILE, 0, 0, ROTATE_OPAQUE | ROTATE_PERMANENT, 0, 0,
               WIDTH - 1, HEIGHT - 1);
    EXPECT_EQ(permanenttilecount(), 1);
    EXPECT_EQ(permanenttiles[permanenthead].x, 160 << 16);

    // An opaque unscaled tile retires an older one lying inside it; one sticking out stays.
    clearpermanenttiles();
    harness.settile(TILE + 2, 4, 4, texel);
    plain(12, 22, 0, ROTATE_TOPLEFT | ROTATE_PERMANENT, TILE + 2);
    plain(24, 22, 0, ROTATE_TOPLEFT | ROTATE_PERMANENT, TILE + 2);
    plain(10, 20, 0, ROTATE_TOPLEFT | ROTATE_PERMANENT | ROTATE_OPAQUE);
    EXPECT_EQ(permanenttiles[0].pagesleft, 0);
    EXPECT_NE(permanenttiles[1].pagesleft, 0);
    EXPECT_NE(permanenttiles[2].pagesleft, 0);
}

TEST_F(TileFixture, TextFillsGlyphBitsAndLeavesATransparentBackground) {
    for (int r = 0; r < 8; r++) largefontbits['A' * 8 + r] = static_cast<uint8_t>(0x81 >> (r & 1));
    for (int r = 0; r < 8; r++) smallfontbits['A' * 8 + r] = 0x48;  // columns 0 and 3
    fill(5);
    printtext8(20, 30, 40, -1, "AA", 0);
    EXPECT_EQ(harness.pixel(20, 30), 40);
    EXPECT_EQ(harness.pixel(27, 30), 40);
    EXPECT_EQ(harness.pixel(21, 31), 40);
    EXPECT_EQ(harness.pixel(22, 30), 5);
    EXPECT_EQ(harness.pixel(28, 30), 40);  // the second cell starts 8 pixels on
    EXPECT_EQ(countnot(5), 2 * 12);
    printtext8(20, 30, 40, 9, "A", 0);
    EXPECT_EQ(harness.pixel(22, 30), 9);
    fill(5);
    printtext8(20, 50, 41, -1, "AA\x80", 1);
    EXPECT_EQ(harness.pixel(19, 50), 41);
    EXPECT_EQ(harness.pixel(22, 50), 41);
    EXPECT_EQ(harness.pixel(23, 50), 41);  // the next cell is 4 pixels on
    EXPECT_EQ(countnot(5), 4 * 8);         // character 128 shows nothing
    // Text running off the screen's edges is cut there.
    printtext8(WIDTH - 4, HEIGHT - 4, 40, 9, "A", 0);
    printtext8(-4, -4, 40, 9, "A", 0);
    EXPECT_EQ(harness.pixel(WIDTH - 1, HEIGHT - 1), 9);
}

TEST_F(TileFixture, ConsoleDefaultHooksDrawThroughTheTextRoutine) {
    for (int r = 0; r < 8; r++) largefontbits['B' * 8 + r] = 0x80;
    osddefaulthooks.drawtext(1, 2, "BBB", 1);
    const uint8_t colour = harness.pixel(12, 20);
    EXPECT_NE(colour, 0);
    EXPECT_EQ(harness.pixel(12, 27), colour);
    EXPECT_EQ(countnot(0), 8);
    osddefaulthooks.drawcharacter(0, 0, 'B');
    EXPECT_EQ(harness.pixel(4, 4), colour);
}

TEST_F(TileFixture, LinesStayInsideTheViewWindowAndItsColumnLimits) {
    setviewwindow(10, 10, 99, 99);
    drawline2d(0, 50 << 12, 200 << 12, 50 << 12, 7);
    EXPECT_EQ(harness.pixel(9, 50), 0);
    EXPECT_EQ(harness.pixel(10, 50), 7);
    EXPECT_EQ(harness.pixel(99, 50), 7);
    EXPECT_EQ(harness.pixel(100, 50), 0);
    EXPECT_EQ(countnot(0), 90);
    fill(0);
    // A steep diagonal: one pixel per row, none in a closed column.
    screencliptop[30] = 1;
    screenclipbottom[30] = 0;
    drawline2d(20 << 12, 20 << 12, 40 << 12, 60 << 12, 7);
    EXPECT_EQ(countnot(0), 38);
    EXPECT_EQ(harness.pixel(20, 20), 7);
    for (int y = 0; y < HEIGHT; y++) EXPECT_EQ(harness.pixel(30, y), 0);
    fill(0);
    drawline2d(30 << 12, 30 << 12, 30 << 12, 30 << 12, 7);
    drawline2d(0, 0, 5 << 12, 5 << 12, 7);
    EXPECT_EQ(countnot(0), 0);
    setviewwindow(0, 0, WIDTH - 1, HEIGHT - 1);
}

}  // namespace
