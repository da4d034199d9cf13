// The polygonal traversal and the software back ends on fixture maps: gathering through
// portals, covered openings, skies, mirrors, the roll threshold, the near plane, the span
// table's limit, and pinned frames of modes 1 and 2 (saved as pictures and looked at).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/classic/camera.h"
#include "render/classic/masked.h"
#include "render/classic/mirror.h"
#include "render/classic/scan.h"
#include "render/classic/scene.h"
#include "render/classic/surface.h"
#include "render/classic/view.h"
#include "render/polygon/planes.h"
#include "render/polygon/polygons.h"
#include "render/polygon/polyview.h"
#include "render/polygon/spans.h"
#include "render/polygon/traversal.h"
#include "tests/support/fixturemaps.h"
#include "tests/support/renderharness.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/tiles.h"

namespace {

constexpr int WIDTH = 320, HEIGHT = 200;
constexpr uint8_t UNDRAWN = 255;

struct PolygonFixture : ::testing::Test {
    RenderHarness harness{WIDTH, HEIGHT, WIDTH + 4};
    MapStart start{};

    void SetUp() override {
        harness.setbricktile(1, 64, 64, 2);
        harness.settile(2, 64, 64, [](int x, int y) -> uint8_t { return static_cast<uint8_t>(((x ^ y) & 8) != 0 ? 84 : 90); });
        harness.settile(3, 32, 32, [](int x, int y) -> uint8_t { return static_cast<uint8_t>(((x + y) & 4) != 0 ? 130 : 134); });
        harness.setbricktile(89, 128, 64, 9);
        harness.settile(76, 32, 64, [](int x, int y) -> uint8_t { return (x + y) % 7 == 0 ? 255 : 100; });
        rendermode = 2;
    }
    void TearDown() override {
        rendermode = 0;
        setviewroll(0);
        mirrorpending = false;
    }
    void load(const BuiltMap& map) { ASSERT_EQ(loadfixture(map, start), 0); }
    void draw(int32_t x, int32_t y, int16_t angle, int16_t sector, int32_t horiz = 100) {
        std::fill(harness.frame.begin(), harness.frame.end(), UNDRAWN);
        drawscene(x, y, FIXTUREEYE, angle, horiz, sector);
        drawmasked();
    }
    long undrawn() const {
        long count = 0;
        for (int r = 0; r < HEIGHT; r++) {
            for (int c = 0; c < WIDTH; c++) count += harness.frame[r * harness.pitch + c] == UNDRAWN;
        }
        return count;
    }
};

TEST_F(PolygonFixture, FramesOfBothSoftwareModesArePinned) {
    struct Case {
        const char* name;
        BuiltMap (*map)();
        int32_t x, y;
        int16_t angle;
        int32_t horiz;
        int mode;
        uint32_t checksum;
    };
    const Case cases[] = {
        {"poly-tworooms-flat", fixturetworooms, 600, 1024, 0, 100, 1, 0x6706277f},
        {"poly-tworooms", fixturetworooms, 600, 1024, 0, 100, 2, 0x27a07811},
        {"poly-tworooms-angled", fixturetworooms, 1500, 300, 180, 100, 2, 0x417d7879},
        {"poly-slope", fixtureslope, 1000, 1024, 0, 100, 2, 0xad1a76ff},
        {"poly-sky", fixturesky, 2048, 3000, 1536, 160, 2, 0x73687e43},
        {"poly-oneroom-sprite", fixtureoneroom, 600, 1024, 0, 100, 2, 0xa4086ce3},
    };
    for (const Case& c : cases) {
        load(c.map());
        rendermode = c.mode;
        draw(c.x, c.y, c.angle, 0, c.horiz);
        harness.save(c.name, 3);
        EXPECT_EQ(undrawn(), 0) << c.name;
        EXPECT_EQ(harness.checksum(), c.checksum) << c.name << " " << std::hex << harness.checksum();
    }
}

TEST_F(PolygonFixture, ACameraOnAPortalLineGathersTheSectorBehindIt) {
    load(fixturetworooms());
    // On the portal x = 2048, looking away from room 1: its wall faces away, yet the camera
    // touches it.
    draw(2048, 1024, 1024, 0);
    EXPECT_TRUE(sectorvisited(1));
    draw(1800, 1024, 1024, 0);
    EXPECT_FALSE(sectorvisited(1));
}

TEST_F(PolygonFixture, ACoveredOpeningGathersNothingBehindIt) {
    load(fixturedoor());
    draw(1000, 1024, 0, 0);
    EXPECT_FALSE(sectorvisited(1)) << "the closed door's upper and lower walls cover its opening";
    EXPECT_FALSE(sectorvisited(2));
    sectors[1].ceilingheight = FIXTURECEILING;  // opened
    draw(1000, 1024, 0, 0);
    EXPECT_TRUE(sectorvisited(1));
    EXPECT_TRUE(sectorvisited(2));
    EXPECT_EQ(undrawn(), 0);
}

TEST_F(PolygonFixture, AdjacentSkiesLeaveNoHoleAtTheirSharedWall) {
    load(fixturesky());
    // Make the indoor room a sky too: the shared wall draws no sky of its own, the sky of the
    // room behind fills its part of the view.
    sectors[1].ceilingflags |= PLANE_SKY;
    sectors[1].ceilingtile = 89;
    for (int16_t angle : {1536, 1400, 1700}) {
        draw(2048, 1000, angle, 0, 150);
        EXPECT_EQ(undrawn(), 0) << angle;
    }
    harness.save("poly-two-skies", 3);
}

TEST_F(PolygonFixture, AMirrorSceneIsTheSceneFlippedLeftToRight) {
    load(fixturetworooms());
    draw(3600, 900, 1000, static_cast<int16_t>(SECTORLIMIT + 1));
    const std::vector<uint8_t> plain = harness.frame;
    mirrorpending = true;
    draw(3600, 900, 1000, static_cast<int16_t>(SECTORLIMIT + 1));
    EXPECT_FALSE(mirrorpending) << "the scene consumes the mirror";
    harness.save("poly-mirror", 3);
    long equal = 0;
    for (int r = 0; r < HEIGHT; r++) {
        for (int c = 0; c < WIDTH; c++) equal += harness.pixel(c, r) == plain[r * harness.pitch + WIDTH - 1 - c];
    }
    EXPECT_GT(equal, long{WIDTH} * HEIGHT * 95 / 100);
    EXPECT_EQ(undrawn(), 0);
}

TEST(PolygonView, ARollWithATinySineIsNoRoll) {
    setscreensize(320, 200);
    setscenecamera(0, 0, 0, 0, 100, 0);
    struct Case {
        float roll;
        double cosine, sine;
        bool rotated;
    };
    const Case cases[] = {{0.0005f, 1.0, 0.0, false}, {-0.0009f, 1.0, 0.0, false},
                          {3.14159265f + 0.0005f, -1.0, 0.0, true}, {0.3f, std::cos(double{0.3f}), std::sin(double{0.3f}), true}};
    for (const Case& c : cases) {
        viewroll = c.roll;
        beginpolyview(false);
        EXPECT_DOUBLE_EQ(rollcos, c.cosine) << c.roll;
        EXPECT_NEAR(rollsin, c.sine, 1e-6) << c.roll;
        EXPECT_EQ(polyrotated, c.rotated) << c.roll;
        beginpolyview(true);
        EXPECT_NEAR(rollsin, -c.sine, 1e-6) << "negated in a mirror";
    }
    viewroll = 0.0f;
}

TEST_F(PolygonFixture, AWallCrossingTheNearPlaneKeepsItsTexturePosition) {
    load(fixtureoneroom());
    setscenecamera(100, 1024, FIXTUREEYE, 512 + 200, 100, 0);
    beginpolyview(false);
    // The room's west wall runs from (0, 2048) to (0, 0); seen at a slant from close by, its
    // start lies behind the near plane.
    int32_t w = -1;
    for (int32_t i = sectors[0].firstwall; i < sectors[0].firstwall + sectors[0].wallcount; i++) {
        if (walls[i].x == 0 && walls[walls[i].nextpoint].x == 0) w = i;
    }
    ASSERT_GE(w, 0);
    const WallRec& wall = walls[w];
    const WallRec& next = walls[wall.nextpoint];
    ClippedLine line{};
    ASSERT_TRUE(clipline(wall.x, wall.y, next.x, next.y, line));
    ASSERT_TRUE(line.t0 > 0.0 || line.t1 < 1.0) << "the wall must cross the near plane";
    setwallplanes(line, wall, 1, sectors[0].ceilingheight, wall.flags, 0.0);
    for (double t : {line.t0, line.t1, (line.t0 + line.t1) / 2}) {
        const double wx = wall.x + (next.x - wall.x) * t, wy = wall.y + (next.y - wall.y) * t;
        const CameraPoint p = tocamera(wx, wy);
        const double x = screenxof(p), y = polyhalfheight;
        const double u = textureplanes.u.at(x, y) / textureplanes.d.at(x, y);
        EXPECT_NEAR(u, t * wall.repeatx * 8.0 + wall.panx, 1e-3) << t;
    }
}

TEST(PolygonSpans, TheTableNeverOverrunsAndCountsStayBounded) {
    setscreensize(1600, 1200);
    const double x[4] = {-1, 1601, 1601, -1}, y[4] = {-1, -1, 1201, 1201};
    initspans(x, y, 4);
    EXPECT_EQ(spanrecordcount(), 3) << "head, one span, end marker";
    const int32_t saved = rendermode;
    rendermode = 0;  // cut only; no back end draws
    // Thousands of short floor edges at different heights and slopes: each wants its own
    // records, far more than the table holds.
    for (int i = 0; i < 6000; i++) {
        const float a = i * 0.25f;
        coverspans(a, 600.0f + (i % 37) * 7.0f, a + 0.2f, 590.0f + (i % 23) * 11.0f);
        ASSERT_LE(spanrecordcount(), SPANLIMIT);
    }
    int32_t free = 0;
    for (int32_t r = spanfree; r >= 0 && free <= SPANLIMIT; r = spans[r].next) free++;
    EXPECT_EQ(spanrecordcount() + free, SPANLIMIT);
    rendermode = saved;
}

TEST(PolygonSpans, ACeilingThenAFloorEdgeLeaveTheSlabBetweenThem) {
    setscreensize(320, 200);
    const double x[4] = {0, 100, 100, 0}, y[4] = {0, 0, 100, 100};
    initspans(x, y, 4);
    const int32_t saved = rendermode;
    rendermode = 0;
    coverspans(100.0f, 20.0f, 0.0f, 30.0f);  // ceiling edge: from y 30 at the left to 20 at the right
    coverspans(0.0f, 80.0f, 100.0f, 80.0f);  // floor edge
    const int32_t s = spans[0].next;
    EXPECT_NEAR(spans[s].leftx, 0.0f, 1e-4);
    EXPECT_NEAR(spans[s].topleft, 30.0f, 1e-3);
    EXPECT_NEAR(spans[spans[s].next].leftx, 100.0f, 1e-4) << "the pieces of one edge merge again";
    EXPECT_NEAR(spans[s].topright, 20.0f, 1e-3);
    EXPECT_NEAR(spans[s].bottomleft, 79.99f, 1e-3);
    EXPECT_EQ(spanopen(10.0f, 20.0f), 1);
    coverspans(0.0f, -10000.0f, 100.0f, -10000.0f);  // a solid wall closes it
    EXPECT_EQ(spanopen(0.0f, 100.0f), 0);
    rendermode = saved;
}

TEST_F(PolygonFixture, SurfacesMeetingOnPixelCentresLeaveNoCrackBetweenThem) {
    load(fixtureoneroom());
    // Along the wall y = 0, 128 units off it and 2560 below the ceiling: the wall's top edge
    // runs at 45 degrees into the view centre (160, 100) through a pixel centre on every row,
    // the ceiling above it drawn by rows and the wall below it by columns.
    for (int mode : {1, 2}) {
        rendermode = mode;
        std::fill(harness.frame.begin(), harness.frame.end(), UNDRAWN);
        drawscene(1024, 128, FIXTURECEILING + 2560, 0, 100, 0);
        harness.save(mode == 1 ? "poly-edge-centres-flat" : "poly-edge-centres", 3);
        long onedge = 0;
        for (int r = 0; r < HEIGHT / 2; r++) onedge += harness.pixel(r + 60, r) == UNDRAWN;
        EXPECT_EQ(onedge, 0) << "mode " << mode;
        EXPECT_EQ(undrawn(), 0) << "mode " << mode;
    }
}

// Pixel by pixel, the textured back end reads the texel the rules give: a width that is not a
// power of two repeats modulo the width, below zero too; a height that is not repeats at the
// power of two above, the rows past the height read from the top again; clamped, both are
// transparent beyond the tile. Upright surfaces go by columns, sheared ones by rows.
TEST_F(PolygonFixture, TexelsWrapByTheRulesOfTheirTileSize) {
    struct Case {
        const char* name;
        int width, height;
        int32_t method;
        double shear, uoffset, voffset;  // u = x + shear * y + uoffset, v = y + voffset (texels)
    };
    const Case cases[] = {
        {"powers of two, upright", 64, 32, METHOD_MASKED, 0.0, -100.25, -30.25},
        {"powers of two, sheared", 64, 32, METHOD_MASKED, 0.5, -100.125, -30.25},
        {"width 48", 48, 64, METHOD_MASKED, 0.0, -100.25, 0.25},
        {"width 48, sheared", 48, 64, METHOD_MASKED, 0.5, -100.125, 0.25},
        {"width 48 clamped", 48, 64, METHOD_MASKED | METHOD_CLAMP, 0.0, -20.25, 0.25},
        {"height 48", 64, 48, METHOD_MASKED, 0.0, 0.25, -30.25},
        {"height 48 clamped", 64, 48, METHOD_MASKED | METHOD_CLAMP, 0.5, 0.125, -30.25},
        {"width and height 48, opaque", 48, 48, METHOD_OPAQUE, 0.5, -100.125, -30.25},
    };
    // Texel (x, y) tells x modulo 15 and y modulo 13 apart: a wrong repetition shows.
    auto texel = [](int x, int y) { return static_cast<uint8_t>(1 + (x % 15) * 13 + (y % 13)); };
    constexpr uint8_t BACKGROUND = 250;
    harness.settile(4, 64, 64, [](int, int) -> uint8_t { return BACKGROUND; });
    load(fixtureoneroom());
    setscenecamera(1024, 1024, FIXTUREEYE, 0, 100, 0);
    beginpolyview(false);
    surfaceshade = 0;
    surfacepalette = 0;
    const double x[4] = {0, 200, 200, 0}, y[4] = {0, 0, 120, 120};
    for (const Case& c : cases) {
        harness.settile(5, c.width, c.height, texel);
        surfacetile = 4;  // far behind, so that the masked surfaces pass the depth test
        textureplanes = {{0, 0, 0.001}, {0.001, 0, 0}, {0, 0.001, 0}};
        emitpolygon(x, y, 4, METHOD_OPAQUE);
        surfacetile = 5;
        textureplanes = {{0, 0, 1}, {1, c.shear, c.uoffset}, {0, 1, c.voffset}};
        emitpolygon(x, y, 4, c.method);
        const bool clamp = (c.method & METHOD_CLAMP) != 0;
        const int repeat = clamp ? poweroftwoabove(c.width) : c.width, heightwrap = poweroftwoabove(c.height);
        long wrong = 0;
        for (int py = 1; py < 119; py++) {
            for (int px = 1; px < 199; px++) {
                const double u = px + 0.5 + c.shear * (py + 0.5) + c.uoffset, v = py + 0.5 + c.voffset;
                const int column = static_cast<int>(std::floor(u)), row = static_cast<int>(std::floor(v));
                const int tx = (column % repeat + repeat) % repeat;
                int ty = row & (heightwrap - 1);
                bool transparent = clamp && tx >= c.width;
                if (ty >= c.height) {
                    transparent |= clamp;
                    ty -= c.height;
                }
                const uint8_t expected = lookuptables[0][transparent ? BACKGROUND : texel(tx, ty)];
                wrong += harness.pixel(px, py) != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST_F(PolygonFixture, ACounterClockwisePolygonIsNotDrawn) {
    load(fixtureoneroom());
    setscenecamera(1024, 1024, FIXTUREEYE, 0, 100, 0);
    beginpolyview(false);
    surfacetile = 1;
    textureplanes = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    const double x[4] = {10, 10, 50, 50}, y[4] = {10, 50, 50, 10};
    std::fill(harness.frame.begin(), harness.frame.end(), UNDRAWN);
    polygonsdrawn = 0;
    emitpolygon(x, y, 4, METHOD_OPAQUE);
    EXPECT_EQ(polygonsdrawn, 0);
    EXPECT_EQ(undrawn(), long{WIDTH} * HEIGHT);
    const double cx[4] = {10, 50, 50, 10}, cy[4] = {10, 10, 50, 50};
    emitpolygon(cx, cy, 4, METHOD_OPAQUE);
    EXPECT_EQ(polygonsdrawn, 1);
    EXPECT_EQ(undrawn(), long{WIDTH} * HEIGHT - 40 * 40);
}

// A surface so far away that its depth passes the 16.16 range keeps the farthest depth: a
// masked sprite in front of it still shows.
TEST_F(PolygonFixture, ASurfaceBeyondTheDepthRangeLeavesSpritesInFrontVisible) {
    load(fixtureoneroom());
    setscenecamera(1024, 1024, FIXTUREEYE, 0, 100, 0);
    beginpolyview(false);
    std::fill(harness.frame.begin(), harness.frame.end(), UNDRAWN);
    const double x[4] = {10, 50, 50, 10}, y[4] = {10, 10, 50, 50};
    for (const bool level : {true, false}) {
        // Level with the eye (a row of one depth) and upright (columns of one depth).
        surfacetile = 1;
        textureplanes = level ? TexturePlanes{{0, 0, 1e-8}, {0, 0, 0}, {0, 0, 0}}
                              : TexturePlanes{{1e-12, 0, 1e-8}, {0, 0, 0}, {0, 1e-8, 0}};
        emitpolygon(x, y, 4, METHOD_OPAQUE);
        const std::vector<uint8_t> far = harness.frame;
        surfacetile = 76;
        textureplanes = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
        emitpolygon(x, y, 4, METHOD_MASKED);
        EXPECT_GT(std::count(harness.frame.begin(), harness.frame.end(), UNDRAWN), 0);
        long changed = 0;
        for (size_t i = 0; i < far.size(); i++) changed += far[i] != harness.frame[i];
        EXPECT_GT(changed, 40 * 40 / 2) << (level ? "level" : "upright");
    }
}

}  // namespace
