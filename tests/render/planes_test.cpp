// Floors, ceilings, slopes and skies on fixture maps: which planes are drawn, texture repeat,
// sky pieces, and golden frames (copies of the checked pictures are in tests/render/frames).
#include <gtest/gtest.h>

#include <algorithm>

#include "geometry/heights.h"
#include "render/classic/camera.h"
#include "render/classic/scan.h"
#include "render/classic/scene.h"
#include "render/classic/sky.h"
#include "render/classic/tileuse.h"
#include "render/classic/view.h"
#include "system/timer.h"
#include "tests/support/fixturemaps.h"
#include "tests/support/renderharness.h"
#include "world/engine.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tiles.h"

namespace {

constexpr int WIDTH = 320, HEIGHT = 200;
constexpr uint8_t UNDRAWN = 255;
constexpr int WALLHUE = 2, FLOORHUE = 10, CEILINGHUE = 16;

uint8_t solidhue(int hue) { return static_cast<uint8_t>(hue * 8 + 7); }

// A checker of bricks and holes (texel 255) for masked and translucent planes.
uint8_t holedtexel(int x, int y) { return ((x / 16 + y / 16) & 1) != 0 ? 255 : solidhue(20); }

struct PlaneFixture : ::testing::Test {
    RenderHarness harness{WIDTH, HEIGHT, WIDTH + 4};
    MapStart start{};

    void SetUp() override {
        harness.setbricktile(1, 64, 64, WALLHUE);
        harness.setbricktile(2, 64, 64, FLOORHUE);
        harness.setbricktile(3, 64, 64, CEILINGHUE);
        harness.settile(4, 64, 64, holedtexel);
        // Translucency: the brightness of the two averaged, and a hue that tells the operand
        // order apart (2 x first hue + second hue).
        for (int first = 0; first < 256; first++) {
            for (int second = 0; second < 256; second++) {
                const int hue = (2 * (first >> 3) + (second >> 3)) % 24;
                blendtable[first * 256 + second] = static_cast<uint8_t>(hue * 8 + (((first & 7) + (second & 7)) >> 1));
            }
        }
        shadedistance = skyshadedistance = 512;  // the engine's start values, whatever ran before
        skytype = 2;
        skytilebits = 0;
        skyyoffset = 0;
        std::fill(std::begin(skytileoffsets), std::end(skytileoffsets), 0);
    }
    void load(const BuiltMap& map) { ASSERT_EQ(loadfixture(map, start), 0); }
    void draw(int32_t x, int32_t y, int32_t z, int16_t angle, int32_t horiz = 100) {
        std::fill(harness.frame.begin(), harness.frame.end(), UNDRAWN);
        drawscene(x, y, z, angle, horiz, 0);
    }
    int count(int hue, int firstrow = 0, int lastrow = HEIGHT - 1) {
        int n = 0;
        for (int y = firstrow; y <= lastrow; y++) {
            for (int x = 0; x < WIDTH; x++) n += harness.pixel(x, y) != UNDRAWN && harness.pixel(x, y) >> 3 == hue;
        }
        return n;
    }
    // Pixels of a brick tile of `hue`, its marker corner included.
    int countplane(int hue, int firstrow = 0, int lastrow = HEIGHT - 1) {
        return count(hue, firstrow, lastrow) + count((hue + 12) % 24, firstrow, lastrow);
    }
    bool rowsequal(const std::vector<uint8_t>& other, int firstrow, int lastrow) const {
        return std::equal(harness.frame.begin() + firstrow * harness.pitch,
                          harness.frame.begin() + (lastrow + 1) * harness.pitch, other.begin() + firstrow * harness.pitch);
    }
};

TEST_F(PlaneFixture, PlanesFacingAwayAreNotDrawnAndOneAtEyeHeightIsSwept) {
    struct Case {
        const char* name;
        int32_t z;
        bool floor, ceiling;
    };
    const Case cases[] = {
        {"eye between", FIXTUREEYE, true, true},
        {"eye below the floor", FIXTUREFLOOR + 2048, false, true},
        {"eye above the ceiling", FIXTURECEILING - 2048, true, false},
        {"eye on the floor", FIXTUREFLOOR, true, true},
        {"eye on the ceiling", FIXTURECEILING, true, true},
    };
    for (const Case& c : cases) {
        load(fixtureoneroom());
        // From the room's west end, looking down for the floor and up for the ceiling.
        draw(200, 1024, c.z, 0, 0);
        EXPECT_EQ(countplane(FLOORHUE) > 0, c.floor) << c.name;
        draw(200, 1024, c.z, 0, 200);
        EXPECT_EQ(countplane(CEILINGHUE) > 0, c.ceiling) << c.name;
    }
}

TEST_F(PlaneFixture, DoubleDensityHalvesTheRepeatDistance) {
    // A floor whose 64 texel columns run through eight brightness steps repeats every 1024
    // units, or every 512 with the double-density bit. The rows nearest the camera see only
    // floor, so a move by one repeat leaves them as they were (but for the rounding of each
    // run's start) and a move by half a repeat changes nearly every pixel.
    harness.settile(5, 64, 64, [](int x, int) { return static_cast<uint8_t>(20 * 8 + x / 8); });
    struct Case {
        int16_t flags;
        int32_t move;
        bool same;
    };
    const Case cases[] = {{0, 512, false}, {0, 1024, true}, {PLANE_DOUBLEDENSITY, 512, true},
                          {PLANE_DOUBLEDENSITY, 256, false}};
    constexpr int firstrow = 180, pixels = WIDTH * (HEIGHT - firstrow);
    for (const Case& c : cases) {
        load(fixtureoneroom());
        for (int32_t w = 0; w < walltotal; w++) {  // a room four times as wide keeps the walls away
            walls[w].x *= 4;
            walls[w].y *= 4;
        }
        sectors[0].floortile = 5;
        sectors[0].floorflags = c.flags;
        sectors[0].visrange = 240;  // no distance shading
        // Looking north while moving east along the texture's u axis.
        draw(3072, 2048, FIXTUREEYE, 512);
        ASSERT_EQ(count(20, firstrow, HEIGHT - 1), pixels);
        const std::vector<uint8_t> first = harness.frame;
        draw(3072 + c.move, 2048, FIXTUREEYE, 512);
        int changed = 0;
        for (int y = firstrow; y < HEIGHT; y++) {
            for (int x = 0; x < WIDTH; x++) changed += harness.pixel(x, y) != first[y * harness.pitch + x];
        }
        if (c.same) {
            EXPECT_LT(changed, pixels / 100) << c.flags << " " << c.move;
        } else {
            EXPECT_GT(changed, pixels / 2) << c.flags << " " << c.move;
        }
    }
}

TEST_F(PlaneFixture, FourSkyPiecesSpreadAroundTheCircle) {
    // Tiles 89..92 in four hues; piece i of the backdrop shows tile 89 + i.
    harness.settile(89, 64, 64, [](int, int) { return solidhue(4); });
    harness.settile(90, 64, 64, [](int, int) { return solidhue(8); });
    harness.settile(91, 64, 64, [](int, int) { return solidhue(12); });
    harness.settile(92, 64, 64, [](int, int) { return solidhue(18); });
    const int hues[4] = {4, 8, 12, 18};
    load(fixturesky());
    skytilebits = 2;
    for (int i = 0; i < 4; i++) skytileoffsets[i] = static_cast<int16_t>(i);
    for (int piece = 0; piece < 4; piece++) {
        // Looking up from the yard's middle towards the middle of each quarter of the circle.
        draw(2048, 2048, FIXTUREEYE, static_cast<int16_t>(256 + 512 * piece), 200);
        EXPECT_EQ(harness.pixel(WIDTH / 2, 2) >> 3, hues[piece]) << piece;
    }
    // Facing the boundary of pieces 1 and 2, the left half shows one and the right the other.
    draw(2048, 2048, FIXTUREEYE, 1024, 200);
    EXPECT_EQ(harness.pixel(WIDTH / 4, 2) >> 3, hues[1]);
    EXPECT_EQ(harness.pixel(3 * WIDTH / 4, 2) >> 3, hues[2]);
    harness.save("planes-sky-pieces", 2);
}

TEST_F(PlaneFixture, NoSkyIsDrawnAcrossTheSharedWallOfTwoSkySectors) {
    // Looking from the yard through its opening into the indoor room. When the room's ceiling
    // is a sky too, with a tile that has no pixels, the yard's sky must not be drawn across the
    // opening: the top of the middle column stays undrawn while the yard's sky shows beside it.
    harness.settile(89, 64, 64, [](int, int) { return solidhue(4); });
    for (const bool roomsky : {false, true}) {
        load(fixturesky());
        sectors[0].ceilingheight = FIXTURECEILING;
        if (roomsky) {
            sectors[1].ceilingflags = PLANE_SKY;
            sectors[1].ceilingtile = 94;
        }
        draw(2048, 1500, FIXTUREEYE, 1536, 100);
        harness.save(roomsky ? "planes-sky-shared" : "planes-sky-beside-ceiling", 2);
        EXPECT_EQ(harness.pixel(WIDTH / 2, 0) == UNDRAWN, roomsky);
        EXPECT_EQ(harness.pixel(2, 0) >> 3, 4);
        EXPECT_EQ(harness.pixel(WIDTH - 3, 0) >> 3, 4);
    }
}

int32_t servicecalls;  // gameservice calls counted by the hook below
void countservice() { servicecalls++; }

TEST_F(PlaneFixture, TheSkyOverARunIsOneStretchAcrossItsWalls) {
    // Facing a corner of the one-room map, one run of two walls. A one-piece sky over it is
    // drawn in one stretch, as many drawing batches as a flat ceiling takes.
    harness.settile(89, 64, 64, [](int, int) { return solidhue(4); });
    void (*savedhook)() = gameservicehook;
    gameservicehook = countservice;
    int32_t calls[2] = {};
    for (const bool sky : {false, true}) {
        load(fixtureoneroom());
        if (sky) {
            sectors[0].ceilingflags = PLANE_SKY;
            sectors[0].ceilingtile = 89;
        }
        servicecalls = 0;
        draw(1024, 1024, FIXTUREEYE, 256);
        calls[sky] = servicecalls;
        ASSERT_EQ(scancount, 2);
    }
    gameservicehook = savedhook;
    harness.save("planes-sky-one-stretch", 2);
    EXPECT_EQ(calls[1], calls[0]);
    EXPECT_EQ(harness.pixel(WIDTH / 2, 0) >> 3, 4);
}

TEST_F(PlaneFixture, APlaneTileWithoutPixelsDrawsNothingButCountsAsDrawn) {
    load(fixtureoneroom());
    sectors[0].floortile = 5;
    std::fill(std::begin(tilesdrawn), std::end(tilesdrawn), 0);
    draw(1024, 1024, FIXTUREEYE, 0);
    EXPECT_NE(tilesdrawn[5 >> 3] & (1 << (5 & 7)), 0);
    for (int x = 0; x < WIDTH; x++) EXPECT_EQ(harness.pixel(x, HEIGHT - 1), UNDRAWN) << x;
}

// Frames looked at and found right; a change of the pixels written changes the checksum.
TEST_F(PlaneFixture, GoldenFrames) {
    // The sky: eight bands of brightness from top to bottom, a marker column at the left.
    harness.settile(89, 64, 64, [](int x, int y) { return static_cast<uint8_t>((x < 4 ? 12 : 4) * 8 + y / 8); });
    struct GoldenCase {
        const char* name;
        BuiltMap (*map)();
        void (*edit)();
        int32_t x, y;
        int16_t angle;
        int32_t horiz;
        uint32_t checksum;
    };
    const GoldenCase cases[] = {
        {"planes-oneroom", fixtureoneroom, [] {}, 300, 300, 200, 100, 0x3ea4ae01},
        {"planes-slope", fixtureslope,
         [] {
             sectors[0].ceilingflags = PLANE_SLOPED | PLANE_FIRSTWALLALIGN;
             sectors[0].ceilingslope = 1024;
         },
         1000, 1024, 0, 100, 0x667cf1a9},
        {"planes-slope-turned", fixtureslope,
         [] {
             sectors[0].floorflags = PLANE_SLOPED | PLANE_SWAPAXES | PLANE_MIRRORFIRST;
             sectors[0].floorpanx = 64;
         },
         3000, 400, 800, 60, 0x37952af1},
        {"planes-sky", fixturesky, [] { skytilebits = 1; }, 2048, 3000, 1536, 150, 0xcea5adf3},
        {"planes-masked-translucent", fixtureoneroom,
         [] {
             sectors[0].floortile = 4;
             sectors[0].floorflags = 128 | PLANE_SWAPAXES | PLANE_MIRRORSECOND;
             sectors[0].ceilingtile = 4;
             sectors[0].ceilingflags = 256;
         },
         300, 1024, 100, 100, 0x46cddd70},
        {"planes-aligned-reverse", fixtureoneroom,
         [] {
             sectors[0].floorflags = PLANE_FIRSTWALLALIGN | PLANE_DOUBLEDENSITY;
             sectors[0].floorpany = 128;
             sectors[0].ceilingtile = 4;
             sectors[0].ceilingflags = 384;
         },
         1500, 500, 900, 100, 0x6cb0427a},
    };
    for (const GoldenCase& c : cases) {
        load(c.map());
        skytilebits = 0;
        c.edit();
        draw(c.x, c.y, FIXTUREEYE, c.angle, c.horiz);
        harness.save(c.name, 2);
        EXPECT_EQ(harness.checksum(), c.checksum) << c.name << " " << std::hex << harness.checksum();
    }
}

TEST_F(PlaneFixture, ASlopedPlaneJudgesItsAnimationFrameNotItsOwnTile) {
    // The floor's own tile has no pixels; at this clock its animation shows the next tile,
    // which a sloped floor draws and a flat one does not.
    harness.setbricktile(6, 64, 64, 20);
    tileattrib[5] = 1 | 128;  // one more frame, forward, a step per tick
    const int32_t savedclock = tickcount;
    tickcount = 1;
    for (const bool sloped : {true, false}) {
        load(fixtureslope());
        sectors[0].floortile = 5;
        sectors[0].floorflags = sloped ? PLANE_SLOPED : 0;
        std::fill(std::begin(tilesdrawn), std::end(tilesdrawn), 0);
        const int32_t x = 1000, y = 1024;
        draw(x, y, floorheightat(0, x, y) - 8192, 0, 60);
        EXPECT_EQ(countplane(20, HEIGHT - 20) > 0, sloped) << sloped;
        EXPECT_EQ((tilesdrawn[0] >> 6) & 1, sloped ? 1 : 0) << sloped;
        EXPECT_EQ((tilesdrawn[0] >> 5) & 1, sloped ? 0 : 1) << sloped;
    }
    tickcount = savedclock;
    tileattrib[5] = 0;
}

TEST(SlopedPlanes, AWideViewOfSteepSlopesFillsEveryPixel) {
    // The per-row shade table offset drifts across the columns; at the widest view and with
    // steep slopes it must stay inside the table (the sanitizer build checks every access).
    constexpr int wide = 1600, tall = 1200;
    RenderHarness harness(wide, tall, wide);
    harness.setbricktile(1, 64, 64, WALLHUE);
    harness.setbricktile(2, 64, 64, FLOORHUE);
    harness.setbricktile(3, 64, 64, CEILINGHUE);
    MapStart start{};
    ASSERT_EQ(loadfixture(fixtureslope(), start), 0);
    sectors[0].floorslope = -2048;
    sectors[0].ceilingflags = PLANE_SLOPED;
    sectors[0].ceilingslope = 1024;
    const int32_t x = 2048, y = 1024;
    const int32_t z = (floorheightat(0, x, y) + ceilingheightat(0, x, y)) / 2;
    for (const int32_t horiz : {0, 100, 200}) {
        for (int angle = 0; angle < 2048; angle += 96) {
            std::fill(harness.frame.begin(), harness.frame.end(), UNDRAWN);
            drawscene(x, y, z, static_cast<int16_t>(angle), horiz, 0);
            const long undrawn = std::count(harness.frame.begin(), harness.frame.begin() + tall * wide, UNDRAWN);
            EXPECT_EQ(undrawn, 0) << angle << " " << horiz;
        }
    }
}

}  // namespace
