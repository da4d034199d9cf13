// Wall drawing: texture columns across a wall, vertical wrapping, shading, surface choice.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "render/classic/camera.h"
#include "geometry/fixedpoint.h"
#include "world/palette.h"
#include "world/tiles.h"
#include "render/classic/projection.h"
#include "render/classic/scan.h"
#include "render/classic/scene.h"
#include "render/classic/surface.h"
#include "render/classic/tileuse.h"
#include "render/classic/walls.h"
#include "geometry/heights.h"
#include "tests/support/fixturemaps.h"
#include "tests/support/renderharness.h"
#include "world/records.h"
#include "world/spritelists.h"

namespace {

constexpr int WIDTH = 320, HEIGHT = 200;

// A square room of `half` units around the origin, walls counter-clockwise seen from above
// with the interior in front of them; a second sector can be joined on the east side.
void squareroom(int16_t sector, int16_t first, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
    for (int i = 0; i < 4; i++) {
        WallRec& wall = walls[first + i];
        wall = WallRec{};
        wall.x = xs[i];
        wall.y = ys[i];
        wall.nextpoint = static_cast<int16_t>(first + (i + 1) % 4);
        wall.otherwall = wall.othersector = -1;
        wall.tile = 1;
        wall.repeatx = 8;
        wall.repeaty = 8;
    }
    SectorRec& rec = sectors[sector];
    rec = SectorRec{};
    rec.firstwall = first;
    rec.wallcount = 4;
    rec.ceilingheight = -16384;
    rec.floorheight = 0;
}

struct WallFixture : ::testing::Test {
    RenderHarness harness{WIDTH, HEIGHT, WIDTH + 4};

    void SetUp() override {
        harness.setbricktile(1, 64, 64, 2);
        harness.setbricktile(2, 64, 64, 10);
        resetspritelists();
        squareroom(0, 0, -1024, -1024, 1024, 1024);
        sectortotal = 1;
        walltotal = 4;
    }
    void TearDown() override {
        sectortotal = 0;
        walltotal = 0;
    }
    // The scene from the origin facing +x; the east wall (index 1) is then straight ahead.
    void draw(int16_t angle = 0) { drawscene(0, 0, -8192, angle, 100, 0); }
    int32_t scanof(int32_t wall) {
        for (int32_t s = 0; s < scancount; s++) {
            if (scanwall[s] == wall) return s;
        }
        return -1;
    }
};

TEST_F(WallFixture, RepeatOneSpansEightTexelsAndTheFlipMirrorsThem) {
    walls[1].repeatx = 1;
    draw();
    const int32_t scan = scanof(1);
    ASSERT_GE(scan, 0);
    ASSERT_EQ(leftcol[scan], 0);
    ASSERT_EQ(rightcol[scan], WIDTH - 1);
    wallcolumns(scan, 1);
    // Straight ahead the wall runs evenly across the view: eight texels of 40 columns each.
    for (int x = 0; x < WIDTH; x++) EXPECT_NEAR(columntexel[x], x / 40, 1) << x;
    EXPECT_EQ(columntexel[0], 0);
    EXPECT_EQ(columntexel[WIDTH - 1], 7);
    EXPECT_EQ(columntexel[WIDTH / 2], 4);

    walls[1].flags = WALL_MIRRORX;
    wallcolumns(scan, 1);
    EXPECT_EQ(columntexel[0], 7);
    EXPECT_EQ(columntexel[WIDTH - 1], 0);
}

TEST_F(WallFixture, ColumnScaleFollowsDepthAcrossAnAngledWall) {
    draw(128);  // turned toward +y: the east wall runs away from the camera toward the right
    const int32_t scan = scanof(1);
    ASSERT_GE(scan, 0);
    wallcolumns(scan, 1);
    ASSERT_GT(rightcol[scan] - leftcol[scan], 100);
    for (int x = leftcol[scan]; x < rightcol[scan]; x++) EXPECT_LE(columnscale[x], columnscale[x + 1] + 2) << x;
    EXPECT_GT(columnscale[rightcol[scan]], columnscale[leftcol[scan]] * 3 / 2);
}

TEST_F(WallFixture, SurfaceShiftWrapsAHundredTexelTileAtTheNextPowerOfTwo) {
    harness.setbricktile(5, 64, 100, 4);
    EXPECT_EQ(tilesurfaceshift(5), 25);
    EXPECT_EQ(tilesurfaceshift(1), 26);
    walls[1].tile = 5;
    draw();
    EXPECT_EQ(surfaceshift, 25);
    // Rows 100..127 of texture coordinate read the same column again, never past the tile.
    const std::vector<uint8_t> shown = harness.frame;
    EXPECT_NE(std::count(shown.begin(), shown.end(), static_cast<uint8_t>(4 * 8 + 7)), 0);
}

TEST_F(WallFixture, VisrangeScalesTheDistanceShading) {
    struct Case {
        uint8_t visrange;
        int32_t factor16;  // visibility x 16 / wallvisibility
    };
    // 0 leaves the visibility alone; 240 wraps to a factor of 0; 16 doubles it.
    const Case cases[] = {{0, 16}, {240, 0}, {16, 32}, {112, 128}};
    for (const Case& c : cases) {
        sectors[0].visrange = c.visrange;
        draw();
        setwallsurface(WallPart::solid, 1, 0, -1);
        EXPECT_EQ(surfacevisibility, (wallvisibility * c.factor16) >> 4) << int{c.visrange};
    }
    // With visrange 240 the far wall is drawn at its own shade whatever its distance.
    sectors[0].visrange = 240;
    draw();
    const uint8_t brick = 2 * 8 + 7;
    EXPECT_EQ(harness.pixel(WIDTH / 2, HEIGHT / 2 - 20), brick);
}

TEST_F(WallFixture, LowerWallTakesTheOtherSidesTileButKeepsItsOwnRepeat) {
    // Sector 1 east of the room with a floor 4096 higher; the lower wall is seen from sector 0.
    squareroom(1, 4, 1024, -1024, 3072, 1024);
    sectors[1].floorheight = -4096;
    walltotal = 8;
    sectortotal = 2;
    // Wall 1 (x = 1024 going north) and wall 7 (x = 1024 going south) become the portal pair.
    walls[1].othersector = 1;
    walls[1].otherwall = 7;
    walls[7].othersector = 0;
    walls[7].otherwall = 1;
    walls[1].flags = WALL_LOWERFROMOTHER;
    walls[1].tile = 1;
    walls[1].repeaty = 16;
    walls[1].shade = 0;
    walls[7].tile = 2;
    walls[7].shade = 3;
    walls[7].repeaty = 4;
    draw();
    setwallsurface(WallPart::lower, 1, 0, 1);
    EXPECT_EQ(surfacetile, 2);
    EXPECT_EQ(surfaceshade, 3);
    EXPECT_EQ(surfaceyscale, 16 << (26 - 19));
    // Rows 132..163 straight ahead are the lower wall, in tile 2's hue.
    harness.save("lowerwall", 3);
    EXPECT_EQ(harness.pixel(WIDTH / 2, 150) >> 3, 10);
    EXPECT_EQ(harness.pixel(WIDTH / 2, 100) >> 3, 2);  // the far wall of sector 1 behind it
}

TEST_F(WallFixture, SlopedFloorEdgeIsStraightBetweenTheHeightsAtTheWallsEnds) {
    MapStart start{};
    ASSERT_EQ(loadfixture(fixtureslope(), start), 0);
    const int32_t x = 1000, y = 1024, z = floorheightat(0, x, y) - 8192;
    drawscene(x, y, z, 0, 100, 0);
    int32_t east = -1;
    for (int32_t w = 0; w < walltotal; w++) {
        if (walls[w].x == 4096 && walls[w].y == 0) east = w;
    }
    ASSERT_GE(east, 0);
    const int32_t scan = scanof(east);
    ASSERT_GE(scan, 0);
    ASSERT_GT(leftcol[scan], 0);  // both ends inside the view
    ASSERT_LT(rightcol[scan], WIDTH - 1);
    int16_t rows[VIEWCOLUMNLIMIT];
    projectedge(rows, scan, 0, 1);
    // Each end sits where the floor's height at the wall's end point projects.
    auto projected = [&](int32_t wx, int32_t wy, int32_t depth) {
        const int64_t y16 = int64_t{floorheightat(0, wx, wy) - z} * 128 * projyscale / depth;
        return static_cast<int32_t>((int64_t{horizon} * 65536 + 16 * y16) >> 16);
    };
    const WallRec& end = walls[walls[east].nextpoint];
    EXPECT_NEAR(rows[leftcol[scan]], projected(walls[east].x, walls[east].y, leftdepth[scan]), 1);
    EXPECT_NEAR(rows[rightcol[scan]], projected(end.x, end.y, rightdepth[scan]), 2);
    EXPECT_GT(rows[leftcol[scan]] - rows[rightcol[scan]], 10);  // the floor rises toward y 2048
    for (int32_t c = leftcol[scan] + 1; c < rightcol[scan]; c++) {
        EXPECT_LE(std::abs(rows[c + 1] - 2 * rows[c] + rows[c - 1]), 1) << c;
    }
}

TEST_F(WallFixture, GroupsOfFourColumnsDrawWhatSingleColumnsWould) {
    harness.settile(6, 48, 64, [](int x, int y) -> uint8_t { return static_cast<uint8_t>((x * 5 + y) % 250); });
    std::mt19937 random(7);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    draw();  // sets the scene's camera values and frameorigin
    int16_t tops[VIEWCOLUMNLIMIT], bottoms[VIEWCOLUMNLIMIT];
    for (int trial = 0; trial < 20; trial++) {
        std::fill(harness.frame.begin(), harness.frame.end(), 0);
        std::vector<uint8_t> expected = harness.frame;
        const int x0 = between(0, 20), x1 = between(200, WIDTH - 1);
        const int32_t scale0 = between(2000, 60000), scale1 = between(2000, 60000);
        for (int x = x0; x <= x1; x++) {
            columnscale[x] = scale0 + static_cast<int32_t>(int64_t{scale1 - scale0} * (x - x0) / (x1 - x0));
            columntexel[x] = between(-100, 300);
            tops[x] = static_cast<int16_t>(between(-10, 120));
            bottoms[x] = static_cast<int16_t>(between(60, 210));
            opentop[x] = static_cast<int16_t>(between(0, 40));
            openbottom[x] = static_cast<int16_t>(between(150, HEIGHT));
        }
        surfacetile = 6;
        surfaceshift = 26;
        surfaceyscale = between(1, 4096);
        surfacezoffset = static_cast<int32_t>(random());
        surfacepanx = between(0, 255);
        surfaceshade = between(-4, 20);
        surfacevisibility = between(0, 4096);
        surfacepalette = 0;
        // Plain loop over single columns, from the drawing rules of one column.
        for (int x = x0; x <= x1; x++) {
            const int y1 = std::max(tops[x], opentop[x]), y2 = std::min(bottoms[x], openbottom[x]);
            int level = (mulscale16(columnscale[x], surfacevisibility) >> 8) + surfaceshade;
            level = std::clamp(level, 0, shadecount - 1);
            const uint8_t* shade = lookuptables[0] + level * 256;
            const int c = ((columntexel[x] + surfacepanx) % 48 + 48) % 48;
            const uint32_t v = static_cast<uint32_t>(columnscale[x]) * static_cast<uint32_t>(surfaceyscale);
            uint32_t position = static_cast<uint32_t>(y1 - horizon + 1) * v + static_cast<uint32_t>(surfacezoffset);
            for (int y = y1; y < y2; y++) {
                expected[y * harness.pitch + x] = shade[tilepixels[6][c * 64 + (position >> 26)]];
                position += v;
            }
        }
        drawwallcolumns(x0, x1, tops, bottoms, columnscale, columntexel);
        ASSERT_EQ(harness.frame, expected) << "trial " << trial;
    }
}

TEST_F(WallFixture, ACeilingAboveTheViewIsSkippedWhileTheFloorIsInIt) {
    // Looking down: the ceiling's line lies above the view along every wall, the floor's
    // inside it. The ceiling is judged by its own edge alone, so its tile is not drawn.
    sectors[0].ceilingtile = 3;
    sectors[0].floortile = 2;
    std::memset(tilesdrawn, 0, sizeof tilesdrawn);
    drawscene(0, 0, -8192, 0, -30, 0);
    EXPECT_EQ(tilesdrawn[0] & (1 << 3), 0);
    EXPECT_NE(tilesdrawn[0] & (1 << 2), 0);
    // Level again, both planes show.
    std::memset(tilesdrawn, 0, sizeof tilesdrawn);
    draw();
    EXPECT_NE(tilesdrawn[0] & (1 << 3), 0);
    EXPECT_NE(tilesdrawn[0] & (1 << 2), 0);
}

TEST_F(WallFixture, AGroupSharesItsFirstShadeWhenTheFirstAndFourthColumnsAgree) {
    harness.settile(6, 64, 64, [](int, int) -> uint8_t { return 8 * 5 + 7; });
    draw();
    std::fill(harness.frame.begin(), harness.frame.end(), 0);
    // Four columns starting at a word-aligned address: the first and fourth at distance 0,
    // the third far away, the second empty (its top below its bottom).
    int32_t x = 8;
    while (((reinterpret_cast<uintptr_t>(frameorigin) + x) & 3) != 0) x++;
    int16_t tops[VIEWCOLUMNLIMIT], bottoms[VIEWCOLUMNLIMIT];
    for (int c = 0; c < 4; c++) {
        tops[x + c] = 20;
        bottoms[x + c] = 60;
        opentop[x + c] = 0;
        openbottom[x + c] = HEIGHT;
        columntexel[x + c] = 0;
        columnscale[x + c] = 0;
    }
    tops[x + 1] = 70;
    columnscale[x + 2] = 1 << 24;
    surfacetile = 6;
    surfaceshift = 26;
    surfaceyscale = 1;
    surfacezoffset = 0;
    surfacepanx = 0;
    surfaceshade = 0;
    surfacevisibility = 1 << 16;
    surfacepalette = 0;
    drawwallcolumns(x, x + 3, tops, bottoms, columnscale, columntexel);
    const uint8_t unshaded = lookuptables[0][8 * 5 + 7];
    EXPECT_EQ(harness.pixel(x, 30), unshaded);
    EXPECT_EQ(harness.pixel(x + 1, 30), 0);
    EXPECT_EQ(harness.pixel(x + 2, 30), unshaded);
    EXPECT_EQ(harness.pixel(x + 3, 30), unshaded);
    // With the fourth column far away too, every column takes its own shade.
    columnscale[x + 3] = 1 << 24;
    drawwallcolumns(x, x + 3, tops, bottoms, columnscale, columntexel);
    EXPECT_EQ(harness.pixel(x + 2, 30), lookuptables[0][(shadecount - 1) * 256 + 8 * 5 + 7]);
    EXPECT_NE(harness.pixel(x + 2, 30), unshaded);
}

TEST(TileUse, AnimationOffsetsAndTheDrawnSet) {
    struct Case {
        int32_t attrib, clock, offset;
    };
    // Three frames at speed 2: oscillating 0 1 2 3 2 1, forward 0 1 2 3, backward 0 -1 -2 -3.
    const Case cases[] = {{3 | 64 | (2 << 24), 4 * 4, 2},  {3 | 64 | (2 << 24), 4 * 3, 3},
                          {3 | 64 | (2 << 24), 4 * 5, 1},  {3 | 128 | (2 << 24), 4 * 4, 0},
                          {3 | 128 | (2 << 24), 4 * 3, 3}, {3 | 192 | (2 << 24), 4 * 2, -2},
                          {0 | 128, 100, 0}};
    for (const Case& c : cases) {
        tileattrib[7] = c.attrib;
        drawclock = c.clock;
        EXPECT_EQ(tileanimoffset(7), c.offset) << c.attrib << " " << c.clock;
    }
    tileattrib[7] = 0;
    std::memset(tilesdrawn, 0, sizeof tilesdrawn);
    tilelock[7] = 3;
    tilelock[8] = 200;
    marktileused(7);
    marktileused(8);
    EXPECT_EQ(tilesdrawn[0], (1 << 7));
    EXPECT_EQ(tilesdrawn[1], 1);
    EXPECT_EQ(tilelock[7], 199);
    EXPECT_EQ(tilelock[8], 200);
    tilelock[7] = tilelock[8] = 0;
}

}  // namespace
