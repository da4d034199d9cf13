// The masked pass: depth order, equal depths, the sprite kinds, masked walls and the clipping
// of each by the walls in front of it. Frames are saved as pictures (copies of the checked ones
// are kept in tests/render/frames) and their checksums pinned.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "console/enginecommands.h"
#include "console/osd.h"
#include "render/classic/camera.h"
#include "render/classic/masked.h"
#include "render/classic/scan.h"
#include "render/classic/scene.h"
#include "render/classic/tiletarget.h"
#include "render/classic/view.h"
#include "render/classic/voxels.h"
#include "pictures/crc32.h"
#include "system/video.h"
#include "world/voxelformat.h"
#include "world/voxels.h"
#include "tests/support/fixturemaps.h"
#include "tests/support/renderharness.h"
#include "world/records.h"
#include "world/spritelists.h"
#include "world/tiles.h"

namespace {

constexpr int WIDTH = 320, HEIGHT = 200;
constexpr uint8_t UNDRAWN = 255;
constexpr int16_t FACETILE = 76, OTHERFACETILE = 77, PANELTILE = 78, FLOORTILE = 79, BARSTILE = 80;

// Hue h in light and dark stripes with a transparent border column on each side.
template <int Hue>
uint8_t striped(int x, int y) {
    if (x == 0) return 255;
    return static_cast<uint8_t>(Hue * 8 + ((y / 4) % 2 == 0 ? 7 : 4));
}
// Vertical bars: texel 255 between them.
uint8_t bars(int x, int y) { return x % 8 < 3 ? static_cast<uint8_t>(20 * 8 + 6) : 255; }
// A panel whose left half is lighter than its right, so that a mirrored copy shows.
uint8_t panel(int x, int y) { return static_cast<uint8_t>(22 * 8 + (x < 16 ? 7 : 3)); }

SpriteRec spriteat(int32_t x, int32_t y, int16_t tile, int16_t flags = 0) {
    SpriteRec sprite{};
    sprite.x = x;
    sprite.y = y;
    sprite.z = FIXTUREFLOOR;
    sprite.tile = tile;
    sprite.flags = flags;
    sprite.scalex = 32;
    sprite.scaley = 32;
    sprite.sector = 0;
    return sprite;
}

// Room 0 (0..2048 square) with an optional pillar at x 600..700 around y = 1024, and an
// alcove east of it (sector 1, x 2048..2560, y 1000..1048) behind a masked portal of bars.
BuiltMap maskedroom(bool pillar, const std::vector<SpriteRec>& sprites, int16_t portalflags = 0) {
    WallSurface wall;
    wall.tile = 1;
    WallSurface portal = wall;
    portal.flags = static_cast<int16_t>(WALL_MASKED | portalflags);
    portal.maskedtile = BARSTILE;
    MapPlan plan;
    SectorPlan room;
    room.loops.push_back(rectangleloop(0, 0, FIXTUREROOM, FIXTUREROOM, wall));
    room.loops[0][1].wall = portal;  // the east edge, split by the builder at the alcove
    if (pillar) room.loops.push_back(rectangleloop(600, 974, 700, 1074, wall));
    room.ceiling.height = FIXTURECEILING;
    room.ceiling.tile = 3;
    room.floor.tile = 2;
    plan.sectors.push_back(room);
    SectorPlan alcove = room;
    alcove.loops = {rectangleloop(FIXTUREROOM, 1000, FIXTUREROOM + 512, 1048, wall)};
    plan.sectors.push_back(alcove);
    plan.sprites = sprites;
    plan.start = MapStart{200, 1024, FIXTUREEYE, 0, 0};
    BuiltMap map;
    std::string error;
    EXPECT_EQ(buildmap(plan, map, error), 0) << error;
    return map;
}

struct MaskedFixture : ::testing::Test {
    RenderHarness harness{WIDTH, HEIGHT, WIDTH + 4};
    MapStart start{};
    std::vector<uint8_t> before;

    void SetUp() override {
        harness.setbricktile(1, 64, 64, 2);
        harness.setbricktile(2, 64, 64, 10);
        harness.setbricktile(3, 64, 64, 16);
        harness.settile(FACETILE, 32, 64, striped<4>);
        harness.settile(OTHERFACETILE, 32, 64, striped<8>);
        harness.settile(PANELTILE, 32, 32, panel);
        harness.settile(FLOORTILE, 32, 32, striped<12>);
        harness.settile(BARSTILE, 64, 64, bars);
    }
    void load(bool pillar, const std::vector<SpriteRec>& sprites, int16_t portalflags = 0) {
        ASSERT_EQ(loadfixture(maskedroom(pillar, sprites, portalflags), start), 0);
    }
    // The solid scene, then the masked pass over it; `before` keeps the solid scene.
    void draw(int32_t x, int32_t y, int16_t angle, int32_t z = FIXTUREEYE) {
        std::fill(harness.frame.begin(), harness.frame.end(), UNDRAWN);
        drawscene(x, y, z, angle, 100, 0);
        before = harness.frame;
        drawmasked();
    }
    // Pixels the masked pass changed, leaving out the bars of the alcove's portal (hue 20).
    int changed() const {
        int n = 0;
        for (size_t i = 0; i < before.size(); i++) n += before[i] != harness.frame[i] && harness.frame[i] >> 3 != 20;
        return n;
    }
    // CRC-32 of what the masked pass wrote (every other pixel counted as 0), so that the pinned
    // frames follow this pass and not the planes below it.
    uint32_t maskedchecksum() const {
        std::vector<uint8_t> written(before.size());
        for (size_t i = 0; i < before.size(); i++) written[i] = before[i] != harness.frame[i] ? harness.frame[i] : 0;
        return crc32(written.data(), written.size(), 0);
    }
    // Pixels of a hue (colour >> 3) in the frame.
    int hue(int h) const {
        int n = 0;
        for (int y = 0; y < HEIGHT; y++) {
            for (int x = 0; x < WIDTH; x++) n += (harness.frame[y * harness.pitch + x] >> 3) == h;
        }
        return n;
    }
};

TEST_F(MaskedFixture, GoldenFrames) {
    struct Case {
        const char* name;
        bool pillar;
        int32_t x, y;
        int16_t angle;
        uint32_t checksum;
    };
    const std::vector<SpriteRec> sprites = {
        spriteat(1200, 800, FACETILE), spriteat(1500, 1300, OTHERFACETILE, SPRITE_TRANSLUCENT),
        [] { SpriteRec s = spriteat(1000, 1500, PANELTILE, SPRITE_KIND_WALL); s.angle = 512; return s; }(),
        [] { SpriteRec s = spriteat(1000, 700, FLOORTILE, SPRITE_KIND_FLOOR); s.z = FIXTUREFLOOR - 16; return s; }(),
    };
    const Case cases[] = {
        {"masked-room", false, 200, 1024, 0, 0x5f48ed29},
        {"masked-pillar", true, 200, 1024, 0, 0x35dce45f},
        {"masked-angled", false, 300, 300, 150, 0x89cccdc9},
    };
    for (const Case& c : cases) {
        load(c.pillar, sprites);
        draw(c.x, c.y, c.angle);
        harness.save(c.name, 3);
        EXPECT_EQ(maskedchecksum(), c.checksum) << c.name << " " << std::hex << maskedchecksum();
    }
}

// Of two sprites at one depth the one with the larger status is drawn first, so the other
// ends up on top.
TEST_F(MaskedFixture, EqualDepthsAreDrawnByStatus) {
    struct Case {
        int16_t facestatus, otherstatus;
        int visiblehue;
    };
    for (const Case c : {Case{5, 2, 8}, Case{2, 5, 4}}) {
        SpriteRec face = spriteat(1200, 1024, FACETILE);
        face.status = c.facestatus;
        SpriteRec other = spriteat(1200, 1024, OTHERFACETILE);
        other.status = c.otherstatus;
        load(false, {face, other});
        draw(200, 1024, 0);
        EXPECT_EQ(harness.pixel(160, 130) >> 3, c.visiblehue) << c.facestatus;
    }
}

// Four units straight ahead (depth 1024) a face sprite is dropped; the other kinds stay.
TEST_F(MaskedFixture, FaceSpriteAtDepth1024IsDroppedOtherKindsKept) {
    struct Case {
        int16_t flags;
        int32_t kept;
    };
    for (const Case c : {Case{0, 0}, Case{SPRITE_KIND_WALL, 1}, Case{SPRITE_KIND_FLOOR, 1}}) {
        load(false, {spriteat(204, 1024, FACETILE, c.flags)});
        draw(200, 1024, 0);
        EXPECT_EQ(scenespritecount, c.kept) << c.flags;
    }
    load(false, {spriteat(204, 1024, FACETILE)});
    draw(200, 1024, 0);
    EXPECT_EQ(changed(), 0);
}

// Seen from behind a one-sided wall sprite draws nothing; a two-sided one shows its picture
// mirrored: the light left half of the panel appears on the right.
TEST_F(MaskedFixture, WallSpriteFromBehind) {
    auto lightside = [&](bool left) {
        int n = 0;
        for (int y = 0; y < HEIGHT; y++) {
            // Left or right of a band around the panel's middle column.
            for (int x = left ? 100 : 165; x < (left ? 155 : 220); x++) n += harness.pixel(x, y) == 22 * 8 + 7;
        }
        return n;
    };
    SpriteRec panelsprite = spriteat(1000, 1024, PANELTILE, SPRITE_KIND_WALL);
    panelsprite.angle = 1024;  // facing the camera
    load(false, {panelsprite});
    draw(200, 1024, 0);
    harness.save("masked-panel-front", 3);
    EXPECT_GT(lightside(true), 0);
    EXPECT_EQ(lightside(false), 0);
    panelsprite.angle = 0;  // its back toward the camera
    load(false, {panelsprite});
    draw(200, 1024, 0);
    harness.save("masked-panel-back", 3);
    EXPECT_EQ(lightside(true), 0);
    EXPECT_GT(lightside(false), 0);
    panelsprite.flags |= SPRITE_ONESIDED;
    load(false, {panelsprite});
    draw(200, 1024, 0);
    EXPECT_EQ(changed(), 0);
}

// A sprite taller than its room is cut at a flat ceiling but not under a sky.
TEST_F(MaskedFixture, SpriteUnderASkyIsNotCutAtTheCeiling) {
    SpriteRec tall = spriteat(1200, 1024, FACETILE);
    tall.scaley = 80;
    auto toprow = [&] {
        for (int y = 0; y < HEIGHT; y++) {
            if (harness.pixel(160, y) >> 3 == 4) return y;
        }
        return HEIGHT;
    };
    load(false, {tall});
    draw(200, 1024, 0);
    const int flat = toprow();
    load(false, {tall});
    sectors[0].ceilingflags |= PLANE_SKY;
    draw(200, 1024, 0);
    const int sky = toprow();
    EXPECT_LT(flat, HEIGHT);
    EXPECT_LT(sky + 5, flat);
}

// The bars of the alcove's portal show from the room, but not behind the pillar.
TEST_F(MaskedFixture, MaskedWallBehindANearerWallIsNotDrawn) {
    load(false, {});
    draw(200, 1024, 0);
    EXPECT_GT(hue(20), 0);
    load(true, {});
    draw(200, 1024, 0);
    EXPECT_EQ(hue(20), 0);
    EXPECT_EQ(changed(), 0);
}

// A sprite standing behind the portal's line is drawn before the bars; one in front after.
TEST_F(MaskedFixture, SpritesBehindAMaskedWallAreDrawnBeforeIt) {
    SpriteRec inalcove = spriteat(2300, 1024, FACETILE);
    inalcove.sector = 1;
    load(false, {inalcove});
    draw(1700, 1024, 0);
    harness.save("masked-alcove", 3);
    // Both the bars and the sprite between them show.
    EXPECT_GT(hue(20), 0);
    EXPECT_GT(hue(4), 0);
    // The bar columns are drawn over the sprite.
    int barsoversprite = 0;
    for (int x = 0; x < WIDTH; x++) barsoversprite += harness.pixel(x, 120) >> 3 == 20;
    EXPECT_GT(barsoversprite, 0);
}

// Translucent bars mix with what lies behind them through the blend table: in the normal order
// the frame pixel comes first (the harness's table keeps its hue), in reverse the bars' colour.
TEST_F(MaskedFixture, TranslucentWallsBlendInBothOrders) {
    struct Case {
        int16_t flags;
        bool barshue;
    };
    for (const Case c : {Case{WALL_TRANSLUCENT, false}, Case{WALL_TRANSLUCENT | WALL_REVERSETRANS, true}}) {
        load(false, {}, c.flags);
        draw(1700, 1024, 0);
        int mixed = 0;
        for (size_t i = 0; i < before.size(); i++) {
            if (before[i] == harness.frame[i]) continue;
            mixed++;
            EXPECT_EQ(harness.frame[i] >> 3 == 20, c.barshue) << i;
            if (!c.barshue) {
                EXPECT_EQ(harness.frame[i] >> 3, before[i] >> 3) << i;
            }
        }
        EXPECT_GT(mixed, 0) << c.flags;
    }
}

// A model of one 4 x 4 x 4 cube in colour `colour`.
std::vector<uint8_t> cubelevel(uint8_t colour) {
    VoxelModelLevel level;
    level.header = {4, 4, 4, 512, 512, 512};
    level.columns.resize(16);
    for (auto& column : level.columns) column.push_back(VoxelSlab{0, 63, std::vector<uint8_t>(4, colour)});
    return encodevoxellevel(level);
}

// A sprite whose tile has a model is drawn as that model in 8-bit modes while "usevoxels" is
// on; far away it takes the coarser level unless "novoxmips" is on.
TEST_F(MaskedFixture, VoxelModelsReplaceTilesAndPickTheirLevel) {
    std::vector<uint8_t> fine = cubelevel(6 * 8 + 7), coarse = cubelevel(7 * 8 + 7);
    resetvoxels();
    voxellevels[0][0] = fine.data();
    voxellevels[0][1] = coarse.data();
    tilevoxel[FACETILE] = 0;
    modedepth = 8;
    struct Case {
        int32_t use, nomips;
        uint8_t scale;
        int hue;
    };
    for (const Case c : {Case{1, 0, 32, 6}, Case{1, 0, 8, 7}, Case{1, 1, 8, 6}, Case{0, 0, 32, 4}}) {
        usevoxels = c.use;
        novoxmips = c.nomips;
        SpriteRec sprite = spriteat(1200, 1024, FACETILE);
        sprite.scalex = sprite.scaley = c.scale;
        load(false, {sprite});
        draw(200, 1024, 0);
        EXPECT_GT(hue(c.hue), 0) << c.use << c.nomips << int{c.scale};
        if (c.use != 0 && c.scale == 32) harness.save("masked-voxel", 3);
    }
    usevoxels = 1;
    novoxmips = 0;
    modedepth = 0;
    resetvoxels();
}

// The console's "usevoxels" is the switch the masked pass reads: 0 draws the model's sprite flat.
TEST_F(MaskedFixture, ConsoleVariableTurnsVoxelModelsOff) {
    std::vector<uint8_t> model = cubelevel(6 * 8 + 7);
    resetvoxels();
    voxellevels[0][0] = model.data();
    tilevoxel[FACETILE] = 0;
    modedepth = 8;
    OSD_Shutdown();
    registersystemconsolesymbols();
    load(false, {spriteat(1200, 1024, FACETILE)});
    OSD_ExecuteLine("usevoxels 0");
    draw(200, 1024, 0);
    const int flatpixels = hue(4);
    EXPECT_GT(flatpixels, 0);
    EXPECT_EQ(hue(6), 0);
    OSD_ExecuteLine("usevoxels 1");
    draw(200, 1024, 0);
    EXPECT_GT(hue(6), 0);
    EXPECT_LT(hue(4), flatpixels);
    OSD_Shutdown();
    modedepth = 0;
    resetvoxels();
}

// A model whose inner columns keep only their top voxel (in `outer`) and, hidden under it,
// a bottom voxel in `inner` whose top face is covered: the cube looks solid from outside.
std::vector<uint8_t> hollowcubelevel(uint8_t outer, uint8_t inner) {
    VoxelModelLevel level;
    level.header = {4, 4, 4, 512, 512, 512};
    level.columns.resize(16);
    for (int x = 0; x < 4; x++) {
        for (int y = 0; y < 4; y++) {
            auto& column = level.columns[x * 4 + y];
            if (x == 0 || x == 3 || y == 0 || y == 3) {
                column.push_back(VoxelSlab{0, 63, std::vector<uint8_t>(4, outer)});
            } else {
                column.push_back(VoxelSlab{0, 16, {outer}});
                column.push_back(VoxelSlab{3, 32, {inner}});
            }
        }
    }
    return encodevoxellevel(level);
}

// Seen from high above, the hollow cube shows its top, never the hidden voxels inside.
TEST_F(MaskedFixture, VoxelFacesHiddenByTheModelAddNothing) {
    std::vector<uint8_t> model = hollowcubelevel(6 * 8 + 7, 9 * 8 + 7);
    resetvoxels();
    voxellevels[0][0] = model.data();
    tilevoxel[FACETILE] = 0;
    modedepth = 8;
    novoxmips = 1;
    for (const int32_t distance : {200, 400, 600}) {
        SpriteRec sprite = spriteat(1000 + distance, 1024, FACETILE);
        sprite.scalex = sprite.scaley = 64;
        load(false, {sprite});
        std::fill(harness.frame.begin(), harness.frame.end(), UNDRAWN);
        // 768 units above the floor, looking down so that the model is mid-screen.
        drawscene(1000, 1024, FIXTUREFLOOR - 12288, 0, 100 - 98304 / distance, 0);
        drawmasked();
        if (distance == 200) harness.save("masked-voxel-above", 3);
        EXPECT_GT(hue(6), 0) << distance;
        EXPECT_EQ(hue(9), 0) << distance;
    }
    novoxmips = 0;
    modedepth = 0;
    resetvoxels();
}

// The masked pass drawn into a tile steps by the tile's own rows: the same scene with sprites
// of every kind, a voxel model and a masked wall comes out the same on a screen whose rows are
// wider than the view and in a tile.
TEST_F(MaskedFixture, IntoATileTheMaskedPassUsesTheTilesRows) {
    constexpr int16_t TARGET = 200;
    std::vector<uint8_t> model = cubelevel(6 * 8 + 7);
    resetvoxels();
    voxellevels[0][0] = model.data();
    tilevoxel[OTHERFACETILE] = 0;
    modedepth = 8;
    std::vector<SpriteRec> sprites = {
        spriteat(1200, 800, FACETILE), spriteat(1500, 1300, OTHERFACETILE),
        [] { SpriteRec s = spriteat(1000, 1500, PANELTILE, SPRITE_KIND_WALL); s.angle = 512; return s; }(),
        [] { SpriteRec s = spriteat(1000, 700, FLOORTILE, SPRITE_KIND_FLOOR); s.z = FIXTUREFLOOR - 16; return s; }(),
        spriteat(1300, 1100, FACETILE, SPRITE_TRANSLUCENT),
    };
    load(false, sprites);
    draw(200, 1024, 0);
    harness.settile(TARGET, HEIGHT, WIDTH, [](int, int) -> uint8_t { return UNDRAWN; });
    beginrendertotile(TARGET, HEIGHT, WIDTH);
    ASSERT_EQ(tiletargetdepth, 1);
    drawscene(200, 1024, FIXTUREEYE, 0, 100, 0);
    drawmasked();
    endrendertotile();
    harness.save("masked-screen", 2);
    int differing = 0;
    for (int y = 0; y < HEIGHT; y++) {
        for (int x = 0; x < WIDTH; x++) differing += tilepixels[TARGET][y * WIDTH + x] != harness.pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(changed(), 0);
    EXPECT_GT(hue(6), 0);  // the model was drawn
    modedepth = 0;
    resetvoxels();
}

}  // namespace
