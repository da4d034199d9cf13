// The sprite grid against the walk of the sector lists: on crowded random layouts of every sprite
// kind, the sliding move and the vertical range answer the same with the grid as without it,
// and the grid's ranks and counts follow the lists through every list operation.
#include <gtest/gtest.h>

#include "geometry/cliplines.h"
#include "geometry/sectorsearch.h"
#include "geometry/slidemove.h"
#include "geometry/verticalrange.h"
#include "tests/support/movementworld.h"
#include "tests/support/spritetile.h"
#include "world/records.h"
#include "world/spritegrid.h"
#include "world/spritelists.h"
#include "world/tiles.h"

namespace {

constexpr int32_t UNIT = 1 << 14;
constexpr int32_t FIELD = 2 * FIXTUREROOM;  // the two rooms of steprooms side by side

class SpriteGrid : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fillmovementtables(); }
    void SetUp() override {
        // Two rooms, the east one's floor a step higher, so that moves cross a portal.
        loadplan(steprooms(200, FIXTURECEILING, false));
    }
    void TearDown() override { releasespritegrid(); }
    SpriteTileSize spritetile;
};

struct Random {
    uint32_t seed;
    int32_t below(int32_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(n));
    }
    int32_t between(int32_t low, int32_t high) { return low + below(high - low + 1); }
};

// A sprite at a random point of a cluster around (cx, cy) of half-size `spread`, on positions
// rounded to `snap` so that equal coordinates and ties come up; mostly upright creatures, some
// large, wall-aligned, floor-aligned or not blocking at all.
void randomise(SpriteRec &s, Random &r, int32_t cx, int32_t cy, int32_t spread, int32_t snap) {
    s.x = cx + (r.between(-spread, spread) / snap) * snap;
    s.y = cy + (r.between(-spread, spread) / snap) * snap;
    s.z = FIXTUREFLOOR - r.below(3) * 512;
    s.tile = SPRITETILE;
    const int32_t kind = r.below(20);
    s.flags = static_cast<int16_t>(kind == 0 ? SPRITE_KIND_WALL : kind == 1 ? SPRITE_KIND_FLOOR : SPRITE_KIND_FACE);
    const int32_t blocking = r.below(8);
    if (blocking < 5) s.flags |= SPRITE_BLOCKING;
    if (blocking == 5 || blocking == 6) s.flags |= SPRITE_HITTABLE;
    if (r.below(4) == 0) s.flags |= SPRITE_CENTRED;
    s.clipradius = static_cast<uint8_t>(r.below(10) == 0 ? r.between(33, 255) : r.between(0, GRIDSMALLCLIP));
    s.scalex = static_cast<uint8_t>(r.between(16, 80));
    s.scaley = static_cast<uint8_t>(r.between(16, 80));
    s.angle = static_cast<int16_t>(r.below(2048));
}

void scatter(Random &r, int count, int32_t spread, int32_t snap) {
    const int32_t cx = r.between(256, FIELD - 256), cy = r.between(256, FIXTUREROOM - 256);
    for (int k = 0; k < count; ++k) {
        const int sprite = addsprite(r.below(2), 0);
        if (sprite < 0) return;
        randomise(sprites[sprite], r, cx, cy, spread, snap);
    }
}

// Moves, refiles, removes and re-sectors some sprites the way the world's code does, and writes
// others directly, as code outside the grid's time may.
void stir(Random &r) {
    for (int k = 0; k < 64; ++k) {
        const int sprite = r.below(SPRITELIMIT);
        if (sprites[sprite].status >= STATUSLIMIT) continue;
        switch (r.below(5)) {
        case 0: removesprite(sprite); break;
        case 1: movespritetosector(sprite, r.below(2)); break;
        case 2: randomise(sprites[sprite], r, sprites[sprite].x, sprites[sprite].y, 300, 1); break;
        default:
            sprites[sprite].x += r.between(-600, 600);
            sprites[sprite].y += r.between(-600, 600);
            break;
        }
    }
}

struct SlideAnswer {
    int32_t x, y, result;
    int16_t sector;
    int32_t ceilingz, ceilinghit, floorz, floorhit;
    int lines;  // the clip lines the move gathered (not compared)
    bool operator==(const SlideAnswer &other) const {
        return x == other.x && y == other.y && result == other.result && sector == other.sector &&
               ceilingz == other.ceilingz && ceilinghit == other.ceilinghit && floorz == other.floorz &&
               floorhit == other.floorhit;
    }
};

struct Question {
    int32_t x, y, z;
    int16_t sector;
    int32_t xvel, yvel, bodyradius, headroom, footroom;
    uint32_t clipmask;
};

Question randomquestion(Random &r) {
    Question q{};
    q.x = r.between(64, FIELD - 64);
    q.y = r.between(64, FIXTUREROOM - 64);
    q.z = FIXTUREFLOOR - r.between(0, 6000);
    q.sector = 0;
    locatesector(q.x, q.y, q.sector);
    const int32_t step = r.below(10) == 0 ? 9000 : 1500;
    q.xvel = r.between(-step, step) * UNIT + r.below(UNIT);
    q.yvel = r.between(-step, step) * UNIT + r.below(UNIT);
    if (r.below(6) == 0) q.yvel = 0;
    q.bodyradius = r.below(8) == 0 ? r.between(-16, 2000) : 4 * r.between(4, 32);
    q.headroom = r.below(3) == 0 ? -2048 : 1024;
    q.footroom = q.headroom;
    const uint32_t masks[] = {0x00010001, 0x01000040, 0xFFFFFFFF, 0x00010000};
    q.clipmask = masks[r.below(4)];
    return q;
}

SlideAnswer ask(const Question &q) {
    SlideAnswer a{q.x, q.y, 0, q.sector, 0, 0, 0, 0, 0};
    a.result = slidemove(a.x, a.y, q.z, a.sector, q.xvel, q.yvel, q.bodyradius, q.headroom, q.footroom, q.clipmask);
    a.lines = cliplinecount;
    verticalrange(a.x, a.y, q.z, a.sector, a.ceilingz, a.ceilinghit, a.floorz, a.floorhit, q.bodyradius,
                  q.clipmask);
    return a;
}

// Every sprite of a sector list is counted in that sector and ranked below the one before it.
void expectranksfollowlists() {
    for (int sector = 0; sector < SECTORLIMIT; ++sector) {
        int count = 0;
        uint64_t previous = UINT64_MAX;
        for (int i = sectorfirstsprite[sector]; i >= 0 && count <= SPRITELIMIT; i = sectornextsprite[i], ++count) {
            ASSERT_EQ(gridsector[i], sector);
            ASSERT_LT(sectorlistrank[i], previous);
            previous = sectorlistrank[i];
        }
        ASSERT_EQ(count, sectorspritecount[sector]) << "sector " << sector;
    }
}

TEST_F(SpriteGrid, CrowdedRandomLayoutsSlideAndRangeAsTheWalkOfTheListsDoes) {
    Random r{2024};
    int pruned = 0, asked = 0;
    // From a sparse scatter to crowds that overflow the clip lines.
    for (const int crowd : {40, 300, 900, 1800}) {
        loadplan(steprooms(200, FIXTURECEILING, false));
        for (int cluster = 0; cluster < 4; ++cluster) scatter(r, crowd / 4, cluster < 2 ? 700 : 250, cluster == 3 ? 64 : 1);
        for (int round = 0; round < 6; ++round) {
            stir(r);
            for (int k = 0; k < 80; ++k) {
                const Question q = randomquestion(r);
                if (q.sector < 0) continue;
                releasespritegrid();
                const SlideAnswer walked = ask(q);
                refreshspritegrid();
                ASSERT_TRUE(spritegridcurrent);
                const SlideAnswer gridded = ask(q);
                releasespritegrid();
                ASSERT_EQ(gridded, walked) << "crowd " << crowd << " round " << round << " question " << k;
                asked++;
                pruned += gridded.lines < walked.lines;
            }
            expectranksfollowlists();
        }
    }
    // The grid answered most of the moves itself, leaving out the lines far from their paths.
    EXPECT_GT(pruned, asked / 3);
}

// Crowds whose lines pass the line limit, so that the walk drops the last of them and, after
// them, the walls of the sector it lists next: the grid keeps exactly the lines the walk keeps.
TEST_F(SpriteGrid, AtTheLineLimitTheGridKeepsTheLinesTheWalkKeeps) {
    struct Layout {
        const char *name;
        int west, east;         // sprites in the lists of the west and the east room
        int32_t x, y, spread;   // where they stand, whatever their lists
        bool mixed;             // some wall- and floor-aligned ones among them
    };
    const Layout layouts[] = {
        {"the west room's crowd fills the lines before the east room's walls", 700, 0, 1900, 500, 450, false},
        {"the limit falls among the east room's sprites", 300, 500, 2048, 1024, 400, false},
        {"wall- and floor-aligned sprites about the limit", 450, 300, 2000, 400, 350, true},
    };
    Random r{99};
    for (const Layout &layout : layouts) {
        loadplan(steprooms(200, FIXTURECEILING, false));
        for (int k = 0; k < layout.west + layout.east; ++k) {
            SpriteRec &s = sprites[addsprite(k < layout.west ? 0 : 1, 0)];
            randomise(s, r, layout.x, layout.y, layout.spread, 1);
            s.z = FIXTUREFLOOR;
            s.scaley = 64;
            s.flags |= SPRITE_BLOCKING;
            if (!layout.mixed) s.flags = static_cast<int16_t>(s.flags & ~SPRITE_KINDMASK);
        }
        int limited = 0;
        for (int k = 0; k < 300; ++k) {
            Question q{};
            q.x = layout.x + r.between(-layout.spread, layout.spread);
            q.y = r.below(3) == 0 ? r.between(16, 300) : layout.y + r.between(-layout.spread, layout.spread);
            q.z = FIXTUREFLOOR - 1000;
            q.sector = 0;
            locatesector(q.x, q.y, q.sector);
            if (q.sector < 0) continue;
            q.xvel = r.between(-1500, 1500) * UNIT;
            q.yvel = r.between(-1500, 1500) * UNIT;
            q.bodyradius = 128;
            q.headroom = q.footroom = 1024;
            q.clipmask = 0x00010001;
            releasespritegrid();
            const SlideAnswer walked = ask(q);
            refreshspritegrid();
            const SlideAnswer gridded = ask(q);
            releasespritegrid();
            ASSERT_EQ(gridded, walked) << layout.name << ", question " << k;
            limited += walked.lines == CLIPLINELIMIT;
        }
        EXPECT_GT(limited, 100) << layout.name;
    }
}

TEST_F(SpriteGrid, RanksAndCountsFollowTheListsThroughAddsRemovesMovesAndARebuild) {
    Random r{7};
    scatter(r, 500, 900, 1);
    for (int round = 0; round < 20; ++round) {
        stir(r);
        scatter(r, 30, 400, 1);
        expectranksfollowlists();
    }
    // A rebuild from the lists, as after loading a game, gives the same order.
    rebuildspritegrid();
    expectranksfollowlists();
    EXPECT_FALSE(spritegridcurrent);
}

}  // namespace
