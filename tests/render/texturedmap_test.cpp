// The textured overhead map: the scale at zoom 16384, turning, floor texture placement as in the
// 3D view, sky floors, floor sprites and their order, one-sided sprites facing down, off-screen
// sectors; the frames are saved as pictures.
#include "render/classic/texturedmap.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "render/classic/scan.h"
#include "render/classic/scene.h"
#include "world/palette.h"
#include "render/classic/view.h"
#include "tests/support/fixturemaps.h"
#include "tests/support/renderharness.h"
#include "world/mapseen.h"
#include "world/records.h"
#include "world/spritelists.h"

namespace {

constexpr int16_t FLOORTILE = 2, SKYFLOORTILE = 3, SPRITETILE = 5, DOWNSPRITETILE = 6, HIGHSPRITETILE = 7;
constexpr uint8_t BLANK = 250;  // the cleared view
constexpr uint8_t LOWCOLOUR = 100, HIGHCOLOUR = 130, DOWNCOLOUR = 150, SKYCOLOUR = 170;

// Texel (x, y) of the floor tile encodes its coordinates modulo 8: x in bits 3-5, y in bits 0-2.
uint8_t floorpattern(int x, int y) { return static_cast<uint8_t>(((x & 7) << 3) | (y & 7)); }
uint8_t spritepattern(int x, int y) { return (x < 2 || y < 2) ? 255 : LOWCOLOUR; }
uint8_t highpattern(int, int) { return HIGHCOLOUR; }
uint8_t downpattern(int, int) { return DOWNCOLOUR; }
uint8_t skypattern(int, int) { return SKYCOLOUR; }

SpriteRec floorsprite(int32_t x, int32_t y, int32_t z, int16_t tile, int16_t flags, int16_t sector) {
    SpriteRec s{};
    s.x = x;
    s.y = y;
    s.z = z;
    s.tile = tile;
    s.flags = static_cast<int16_t>(SPRITE_KIND_FLOOR | flags);
    s.scalex = s.scaley = 4;  // one unit per texel
    s.sector = sector;
    return s;
}

// Sector 0: 0..64 x 0..64; sector 1: 64..128 x 0..64 with a sky floor; sector 2 far away.
// Floor sprites of 16 x 16 texels (16 x 16 units): a low one and a high one overlapping in sector 1,
// and a one-sided one facing down in sector 0.
BuiltMap mapfixture() {
    MapPlan plan;
    WallSurface wall;
    wall.tile = 1;
    for (const auto& [x1, x2, y1, sky] : {std::tuple{0, 64, 0, false}, {64, 128, 0, true}, {9000, 9064, 9000, false}}) {
        SectorPlan room;
        room.loops.push_back(rectangleloop(x1, y1, x2, y1 + 64, wall));
        room.ceiling.height = -4096;
        room.floor.height = 0;
        room.floor.tile = sky ? SKYFLOORTILE : FLOORTILE;
        room.floor.flags = sky ? PLANE_SKY : 0;
        plan.sectors.push_back(room);
    }
    plan.start = {32, 32, -1024, 0, 0};
    plan.sprites.push_back(floorsprite(96, 32, -10, SPRITETILE, 0, 1));
    plan.sprites.push_back(floorsprite(100, 36, -500, HIGHSPRITETILE, 0, 1));
    plan.sprites.push_back(floorsprite(32, 32, -10, DOWNSPRITETILE, SPRITE_ONESIDED | SPRITE_MIRRORY, 0));
    BuiltMap map;
    std::string error;
    EXPECT_EQ(buildmap(plan, map, error), 0) << error;
    return map;
}

class TexturedMap : public testing::Test {
protected:
    TexturedMap() : harness(320, 200, 320) {}
    void SetUp() override {
        harness.settile(FLOORTILE, 64, 64, floorpattern);
        harness.settile(SKYFLOORTILE, 64, 64, skypattern);
        harness.settile(SPRITETILE, 16, 16, spritepattern);
        harness.settile(HIGHSPRITETILE, 16, 16, highpattern);
        harness.settile(DOWNSPRITETILE, 16, 16, downpattern);
        MapStart start{};
        ASSERT_EQ(loadfixture(mapfixture(), start), 0);
        clearmapseen();
        for (int s = 0; s < sectortotal; ++s) markseen(mapsectorseen, s);
        setviewaspect(65536, 65536);
        rendermode = 0;
    }
    void draw(int32_t x, int32_t y, int32_t zoom, int16_t angle) {
        std::fill(harness.frame.begin(), harness.frame.end(), BLANK);
        drawtexturedmap(x, y, zoom, angle);
    }
    // A floor sprite's texel as the map shows it: 6 shades darker than its sector's floor.
    static uint8_t spriteshaded(uint8_t colour) { return lookuptables[0][6 * 256 + colour]; }
    int count(uint8_t colour) const {
        int n = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) n += harness.frame[y * 320 + x] == colour;
        return n;
    }
    int floorpixels() const {
        int n = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                const uint8_t c = harness.frame[y * 320 + x];
                n += c < 64;
            }
        return n;
    }
    RenderHarness harness;
};

TEST_F(TexturedMap, OnePixelPerUnitAtZoom16384AndTheTextureWhereThe3DViewPutsIt) {
    // Centred on (64, 32) facing +x: +x runs up the screen, +y to the right.
    draw(64, 32, 16384, 0);
    harness.save("texturedmap-zoom16384", 2);
    EXPECT_EQ(floorpixels(), 64 * 64) << "a sector 64 units wide covers 64 x 64 pixels";
    // Screen (sx, sy) shows world (64 - (sy + 0.5 - 100), 32 + (sx + 0.5 - 160)). The 3D view's
    // floors take texel column x / 16 and row -y / 16 (16 units per texel, 64 texels a tile).
    int wrong = 0;
    for (int sy = 100; sy < 164; ++sy)
        for (int sx = 128; sx < 192; ++sx) {
            const int wx = 64 - (sy - 100) - 1, wy = 32 + (sx - 160);
            const uint8_t expected = floorpattern(wx >> 4, (-wy - 1) >> 4);
            wrong += harness.pixel(sx, sy) != expected;
        }
    EXPECT_EQ(wrong, 0);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(sectorvisited(s), s < 2) << "sector " << s;
}

// Texel (x, y) of a 16 x 16 tile: the column in the high four bits, the row in the low four.
uint8_t coordinatepattern(int x, int y) { return static_cast<uint8_t>((x & 15) << 4 | (y & 15)); }

TEST(TexturedMapAnd3DView, ShowTheSameTexelRowAlongTheCameraLine) {
    // The 3D view's bottom centre pixel lies straight ahead of a camera facing +x, at the
    // camera's y; the map centred on that y shows the same floor texel row there, for
    // world-aligned and first-wall-aligned floors, mirrored or at double density.
    RenderHarness harness(320, 200, 320);
    harness.settile(2, 16, 16, coordinatepattern);
    harness.setbricktile(1, 64, 64, 3);
    harness.setbricktile(3, 64, 64, 5);
    MapStart start{};
    ASSERT_EQ(loadfixture(fixtureoneroom(), start), 0);
    setviewaspect(65536, 65536);
    rendermode = 0;
    clearmapseen();
    markseen(mapsectorseen, 0);
    // The texel row follows y in each of these (the first wall runs along +x).
    for (const int16_t flags : {0, PLANE_FIRSTWALLALIGN, PLANE_MIRRORSECOND, PLANE_DOUBLEDENSITY,
                                PLANE_FIRSTWALLALIGN | PLANE_MIRRORSECOND})
    for (const int32_t y : {1004, 1100, 1244, 1404}) {  // clear of texel edges at 8 and 16 units
        sectors[0].floorflags = flags;
        std::fill(harness.frame.begin(), harness.frame.end(), 0);
        drawscene(1024, y, FIXTUREEYE, 0, 100, 0);
        const uint8_t ahead = harness.pixel(160, 199);
        std::fill(harness.frame.begin(), harness.frame.end(), 0);
        drawtexturedmap(1024, y, 16384, 0);
        EXPECT_EQ(harness.pixel(160, 100) & 15, ahead & 15) << "camera y " << y << " flags " << flags;
    }
}

TEST_F(TexturedMap, SkyFloorsAreLeftOutButTheirSpritesShowLowerOnesFirst) {
    draw(64, 32, 16384, 0);
    EXPECT_EQ(count(SKYCOLOUR), 0) << "the sky floor of sector 1";
    // The low sprite's visible part (14 x 14 of its 16 x 16 texels) lies under the high one
    // wherever they overlap: the high sprite, drawn last, covers 16 x 16 pixels whole.
    EXPECT_EQ(count(spriteshaded(HIGHCOLOUR)), 16 * 16);
    EXPECT_EQ(count(spriteshaded(LOWCOLOUR)), 14 * 14 - 10 * 12);
    EXPECT_EQ(count(spriteshaded(DOWNCOLOUR)), 0) << "one-sided floor sprites facing down are left out";
    // Hidden sprites are not shown.
    sprites[1].flags |= SPRITE_INVISIBLE;
    draw(64, 32, 16384, 0);
    EXPECT_EQ(count(spriteshaded(HIGHCOLOUR)), 0);
    EXPECT_EQ(count(spriteshaded(LOWCOLOUR)), 14 * 14);
    harness.save("texturedmap-sprites", 2);
}

TEST_F(TexturedMap, TurnsWithTheAngleAndScalesWithTheZoom) {
    // Facing +y, the map turns a quarter: sector 0's square stays a square, sector 1 moves.
    draw(64, 32, 16384, 512);
    harness.save("texturedmap-turned", 2);
    EXPECT_EQ(floorpixels(), 64 * 64);
    // At half the zoom the square is 32 x 32; at double it is clipped by the window to what fits.
    draw(64, 32, 8192, 0);
    EXPECT_EQ(floorpixels(), 32 * 32);
    draw(32, 32, 16384 * 4, 0);
    harness.save("texturedmap-zoomed", 1);
    EXPECT_EQ(floorpixels(), 256 * 200) << "only the rows and columns of the view window";
    // A smaller view window clips the fill to it.
    setviewwindow(100, 50, 219, 149);
    draw(32, 32, 16384 * 4, 0);
    EXPECT_EQ(floorpixels(), 120 * 100);
    setviewwindow(0, 0, 319, 199);
}

TEST_F(TexturedMap, DrawsNothingInTheOpenGLModeOrForUnseenSectors) {
    rendermode = 3;
    draw(64, 32, 16384, 0);
    EXPECT_EQ(count(BLANK), 320 * 200);
    rendermode = 0;
    clearmapseen();
    draw(64, 32, 16384, 0);
    EXPECT_EQ(count(BLANK), 320 * 200);
}

}  // namespace
