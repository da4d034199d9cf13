// Line queries on fixture maps: the shot trace, the nearby-tag search and line of sight.
#include <gtest/gtest.h>

#include "geometry/heights.h"
#include "geometry/lineofsight.h"
#include "geometry/nearbytags.h"
#include "geometry/squareroot.h"
#include "geometry/traceshot.h"
#include "tests/support/fixturemaps.h"
#include "tests/support/sinetable.h"
#include "tests/support/spritetile.h"
#include "world/spritelists.h"
#include "world/tables.h"
#include "world/tiles.h"

namespace {

class LineQueries : public FilledSineTable {
protected:
    SpriteTileSize spritetile;  // the props stand on it
    void load(const BuiltMap &map) {
        MapStart start;
        ASSERT_EQ(loadfixture(map, start), 0);
    }
    // A sprite of the prop tile at scale 64 standing at z (its bottom), 8192 high.
    int placesprite(int sector, int32_t x, int32_t y, int32_t z, int16_t flags) {
        const int s = addsprite(sector, 0);
        sprites[s] = SpriteRec{};
        sprites[s].x = x;
        sprites[s].y = y;
        sprites[s].z = z;
        sprites[s].tile = SPRITETILE;
        sprites[s].scalex = 64;
        sprites[s].scaley = 64;
        sprites[s].flags = flags;
        sprites[s].sector = static_cast<int16_t>(sector);
        sprites[s].status = 0;
        return s;
    }
    // Removes every sprite the map brought.
    void clearsprites() {
        for (int s = 0; s < SPRITELIMIT; s++)
            if (sprites[s].status != STATUSLIMIT) removesprite(s);
    }
};

// The wall of `sector` that starts at (x, y).
int wallat(int sector, int32_t x, int32_t y) {
    for (int w = sectors[sector].firstwall; w < sectors[sector].firstwall + sectors[sector].wallcount; w++)
        if (walls[w].x == x && walls[w].y == y) return w;
    return -1;
}

ShotHitRec shoot(int32_t x, int32_t y, int32_t z, int sector, int32_t vx, int32_t vy, int32_t vz) {
    ShotHitRec hit{};
    EXPECT_EQ(traceshot(x, y, z, sector, vx, vy, vz, hit, SHOTCLIPMASK), 0);
    return hit;
}

TEST_F(LineQueries, ShotsMeetWallsAndPlanesWhereTheRayReachesThem) {
    load(fixtureoneroom());
    clearsprites();
    const int east = wallat(0, 2048, 0);
    // Level: the flat floor and ceiling are never met, the east wall is.
    ShotHitRec hit = shoot(1024, 1024, -4096, 0, 16384, 0, 0);
    EXPECT_EQ(hit.hitsector, 0);
    EXPECT_EQ(hit.hitwall, east);
    EXPECT_EQ(hit.hitsprite, -1);
    EXPECT_EQ(hit.hitx, 2048);
    EXPECT_EQ(hit.hity, 1024);
    EXPECT_EQ(hit.hitz, -4096);
    // Down onto the floor 4096 below; up onto the ceiling 12288 above.
    hit = shoot(1024, 1024, -4096, 0, 512, 0, 4096);
    EXPECT_EQ(hit.hitwall, -1);
    EXPECT_EQ(hit.hitsector, 0);
    EXPECT_EQ(hit.hitx, 1024 + 512);
    EXPECT_EQ(hit.hitz, FIXTUREFLOOR);
    // Steeply enough up to pass the far wall's foot but meet the wall before the ceiling.
    hit = shoot(1024, 1024, -4096, 0, 0, 8192, -8192);
    EXPECT_GE(hit.hitwall, 0);
    EXPECT_EQ(hit.hity, 2048);
    hit = shoot(1024, 1024, -4096, 0, 0, 512, -8192);
    EXPECT_EQ(hit.hitwall, -1);
    EXPECT_EQ(hit.hity, 1024 + 768);
    EXPECT_EQ(hit.hitz, FIXTURECEILING);
}

TEST_F(LineQueries, NothingMetKeepsTheFarthestPointAndABadSectorIsRefused) {
    load(fixtureoneroom());
    clearsprites();
    // No horizontal movement and a vertical step too short to reach a plane within two steps.
    ShotHitRec hit = shoot(1024, 1024, -4096, 0, 0, 0, -1);
    EXPECT_EQ(hit.hitsector, -1);
    EXPECT_EQ(hit.hitwall, -1);
    EXPECT_EQ(hit.hitsprite, -1);
    EXPECT_EQ(hit.hitx, 0x1FFFFFFF);
    EXPECT_EQ(hit.hity, 0x1FFFFFFF);
    EXPECT_EQ(traceshot(0, 0, 0, -1, 1, 0, 0, hit, SHOTCLIPMASK), -1);
    EXPECT_EQ(traceshot(0, 0, 0, sectortotal, 1, 0, 0, hit, SHOTCLIPMASK), -1);
}

TEST_F(LineQueries, PortalsPassShotsOnlyThroughTheirOpening) {
    load(fixturetworooms());
    clearsprites();
    // From room 0 the lower, taller room 1 is open at every height of room 0.
    ShotHitRec hit = shoot(1024, 1024, -4096, 0, 16384, 0, 0);
    EXPECT_EQ(hit.hitsector, 1);
    EXPECT_EQ(hit.hitwall, wallat(1, 4096, 512));
    EXPECT_EQ(hit.hitx, 4096);
    // From room 1 below room 0's floor the shot strikes the step: the portal wall itself.
    const int portal = wallat(1, 2048, 1536);
    ASSERT_GE(walls[portal].othersector, 0);
    hit = shoot(3072, 1024, 256, 1, -16384, 0, 0);
    EXPECT_EQ(hit.hitsector, 1);
    EXPECT_EQ(hit.hitwall, portal);
    EXPECT_EQ(hit.hitx, 2048);
    // A wall flag in the mask's low half stops the shot at an open portal as well.
    walls[portal].flags |= WALL_BLOCKSHOTS;
    hit = shoot(3072, 1024, -4096, 1, -16384, 0, 0);
    EXPECT_EQ(hit.hitwall, portal);
}

TEST_F(LineQueries, SpritesTakeTiesAndNeedTheHittableFlag) {
    load(fixtureoneroom());
    clearsprites();
    const int east = wallat(0, 2048, 0);
    struct Case {
        int32_t x;
        int16_t flags;
        bool hit;
    } cases[] = {
        {2048, SPRITE_HITTABLE, true},   // at the wall's distance: the sprite wins the tie
        {2049, SPRITE_HITTABLE, false},  // beyond it
        {1800, 0, false},                // not hittable
        {1800, SPRITE_HITTABLE, true},
    };
    for (const Case &c : cases) {
        clearsprites();
        const int s = placesprite(0, c.x, 1024 + 100, FIXTUREFLOOR, c.flags);
        const ShotHitRec hit = shoot(1024, 1024, -4096, 0, 16384, 0, 0);
        EXPECT_EQ(hit.hitsprite, c.hit ? s : -1) << c.x;
        EXPECT_EQ(hit.hitwall, c.hit ? -1 : east) << c.x;
        if (c.hit) {
            EXPECT_EQ(hit.hitx, c.x);
        }
    }
    // Passing wide of it (more than the 181 units its width allows) or above its top misses.
    clearsprites();
    placesprite(0, 1800, 1024 + 182, FIXTUREFLOOR, SPRITE_HITTABLE);
    EXPECT_EQ(shoot(1024, 1024, -4096, 0, 16384, 0, 0).hitsprite, -1);
    placesprite(0, 1800, 1024, FIXTUREFLOOR + 5000, SPRITE_HITTABLE);
    EXPECT_EQ(shoot(1024, 1024, -4096, 0, 16384, 0, 0).hitsprite, -1);
}

// The upright sprite test is 32-bit like the rest of the world's arithmetic: a ray length or a
// width whose square wraps changes what is met, the same on every machine.
TEST_F(LineQueries, UprightSpriteProductsWrapAtThirtyTwoBits) {
    load(fixtureoneroom());
    clearsprites();
    const int east = wallat(0, 2048, 0);
    const int s = placesprite(0, 1800, 1024, FIXTUREFLOOR, SPRITE_HITTABLE);
    EXPECT_EQ(shoot(1024, 1024, -4096, 0, 16384, 0, 0).hitsprite, s);
    // vx² = 2^32 wraps to a length of 0: no upright sprite can be met, the wall is.
    const ShotHitRec longray = shoot(1024, 1024, -4096, 0, 65536, 0, 0);
    EXPECT_EQ(longray.hitsprite, -1);
    EXPECT_EQ(longray.hitwall, east);
    EXPECT_EQ(longray.hitx, 2048);

    // 182 × 255 squared passes 2^31 and wraps negative: not even a ray through the middle meets
    // the sprite, in the shot trace or in the tag search; at scale 128 it is met.
    tilewidth[SPRITETILE] = 182;
    sprites[s].primarytag = 4;
    struct Case {
        uint8_t scalex;
        bool met;
    } cases[] = {{255, false}, {128, true}};
    for (const Case &c : cases) {
        sprites[s].scalex = c.scalex;
        EXPECT_EQ(shoot(1024, 1024, -4096, 0, 16384, 0, 0).hitsprite, c.met ? s : -1) << int{c.scalex};
        NearTagRec near{};
        findnearbytags(1024, 1024, FIXTUREEYE, 0, 0, near, USERANGE, 1);
        EXPECT_EQ(near.nearsprite, c.met ? s : -1) << int{c.scalex};
    }
}

TEST_F(LineQueries, FloorAndWallSpritesAreMetOnTheirOwnShapes) {
    load(fixtureoneroom());
    clearsprites();
    // A floor-aligned sprite lying 2048 below the eye at (1536, 1024), about 2040 across.
    const int flat = placesprite(0, 1536, 1024, -2048, SPRITE_HITTABLE | SPRITE_KIND_FLOOR);
    sprites[flat].scalex = sprites[flat].scaley = 255;
    EXPECT_EQ(shoot(1024, 1024, -4096, 0, 16384, 0, 0).hitsprite, -1);  // level: never
    ShotHitRec hit = shoot(1024, 1024, -4096, 0, 4096, 0, 16384);
    EXPECT_EQ(hit.hitsprite, flat);
    EXPECT_EQ(hit.hitx, 1024 + 512);
    EXPECT_EQ(hit.hitz, -2048);
    EXPECT_EQ(shoot(1024, 1024, -4096, 0, 4096, 0, -16384).hitsprite, -1);  // away from it
    // From the sprite's own height: leaving it upward it is not met at the start; going down
    // through it, it is.
    EXPECT_EQ(shoot(1536, 1024, -2048, 0, 16, 0, -16384).hitsprite, -1);
    EXPECT_EQ(shoot(1536, 1024, -2048, 0, 16, 0, 16384).hitsprite, flat);
    // One-sided and seen from below without the flip: skipped.
    sprites[flat].flags |= SPRITE_ONESIDED;
    EXPECT_EQ(shoot(1024, 1024, -1024, 0, 4096, 0, -16384).hitsprite, -1);
    EXPECT_EQ(shoot(1024, 1024, -4096, 0, 4096, 0, 16384).hitsprite, flat);

    // A wall-aligned sprite across the ray at x = 1536 (at angle 0 its segment runs along y).
    clearsprites();
    const int board = placesprite(0, 1536, 1024, FIXTUREFLOOR, SPRITE_HITTABLE | SPRITE_KIND_WALL);
    sprites[board].angle = 0;
    hit = shoot(1024, 1024, -4096, 0, 16384, 0, 0);
    EXPECT_EQ(hit.hitsprite, board);
    EXPECT_EQ(hit.hitx, 1536);
    EXPECT_EQ(shoot(1024, 1024, -9000, 0, 16384, 0, 0).hitsprite, -1);  // above its top
}

TEST_F(LineQueries, SlopedPlanesAreMetAndADegenerateFirstWallIsSkipped) {
    load(fixtureslope());
    clearsprites();
    const ShotHitRec hit = shoot(2048, 256, -6000, 0, 0, 2048, 4096);
    EXPECT_EQ(hit.hitwall, -1);
    EXPECT_EQ(hit.hitsector, 0);
    EXPECT_NEAR(hit.hitz, floorheightat(0, hit.hitx, hit.hity), 16);
    EXPECT_GT(hit.hity, 256);
    // A shot starting exactly on the sloped floor and leaving it upward does not meet it at
    // its start, whichever way it leaves.
    // The height is the one at which the trace's plane distance is exactly 0.
    const WallRec &w = walls[sectors[0].firstwall];
    const WallRec &w2 = walls[w.nextpoint];
    const int32_t length = intsqrt(static_cast<uint32_t>((w2.x - w.x) * (w2.x - w.x) + (w2.y - w.y) * (w2.y - w.y)));
    const int32_t k = sectors[0].floorslope * 32768 / length;
    const int64_t along = ((int64_t{1024} - w.y) * ((w2.x - w.x) * k) + (int64_t{2048} - w.x) * (-(w2.y - w.y) * k)) >> 15;
    ASSERT_EQ(along % 256, 0);
    const auto onfloor = static_cast<int32_t>(sectors[0].floorheight + along / 256);
    for (const int32_t vy : {64, -64, 0}) {
        const ShotHitRec up = shoot(2048, 1024, onfloor, 0, 0, vy, -4096);
        EXPECT_FALSE(up.hitsector == 0 && up.hitwall < 0 && up.hitsprite < 0 && up.hitx == 2048 && up.hity == 1024)
            << vy << ": " << up.hitx << "," << up.hity << "," << up.hitz;
    }
    // The first wall's point moved onto the next one: the plane has no direction.
    const int first = sectors[0].firstwall;
    walls[first].x = walls[walls[first].nextpoint].x;
    walls[first].y = walls[walls[first].nextpoint].y;
    ShotHitRec other{};
    EXPECT_EQ(traceshot(2048, 256, -6000, 0, 0, 2048, 4096, other, SHOTCLIPMASK), 0);
    EXPECT_EQ(other.hitsector, 0);
    EXPECT_GE(other.hitwall, 0);  // the plane is passed by; the ray goes on to a wall
}

TEST_F(LineQueries, NearbyTagsFindSectorsWallsAndSpritesAlongTheShrinkingRay) {
    load(fixturedoor());
    clearsprites();
    NearTagRec near{};
    // The door sector behind room 0's east wall, 512 ahead.
    EXPECT_EQ(findnearbytags(1536, 1024, FIXTUREEYE, 0, 0, near, USERANGE, 3), 0);
    EXPECT_EQ(near.nearsector, 1);
    EXPECT_EQ(near.nearwall, -1);
    EXPECT_EQ(near.nearsprite, -1);
    EXPECT_EQ(near.neardistance, 512);
    // Out of reach, and facing away.
    findnearbytags(512, 1024, FIXTUREEYE, 0, 0, near, USERANGE, 3);
    EXPECT_EQ(near.nearsector, -1);
    findnearbytags(1536, 1024, FIXTUREEYE, 0, 1024, near, USERANGE, 3);
    EXPECT_EQ(near.nearsector, -1);
    // Modes 0 and 4 find nothing at all, a bad sector neither; mode 2 reads only secondary tags.
    for (int mode : {0, 4}) {
        near = {5, 5, 5, 5};
        findnearbytags(1536, 1024, FIXTUREEYE, 0, 0, near, USERANGE, mode);
        EXPECT_EQ(near.nearsector, -1);
        EXPECT_EQ(near.nearwall, -1);
        EXPECT_EQ(near.nearsprite, -1);
        EXPECT_EQ(near.neardistance, 0);
    }
    findnearbytags(1536, 1024, FIXTUREEYE, -1, 0, near, USERANGE, 3);
    EXPECT_EQ(near.nearsector, -1);
    // A negative mode searches by its bits: -1 has both tag bits.
    findnearbytags(1536, 1024, FIXTUREEYE, 0, 0, near, USERANGE, -1);
    EXPECT_EQ(near.nearsector, 1);
    findnearbytags(1536, 1024, FIXTUREEYE, 0, 0, near, USERANGE, 2);
    EXPECT_EQ(near.nearsector, -1);
    sectors[1].secondarytag = 9;
    findnearbytags(1536, 1024, FIXTUREEYE, 0, 0, near, USERANGE, 2);
    EXPECT_EQ(near.nearsector, 1);
}

TEST_F(LineQueries, NearbySpritesAddToWallFindsAndMustBeNearer) {
    load(fixtureoneroom());
    clearsprites();
    const int east = wallat(0, 2048, 0);
    walls[east].primarytag = 2;
    NearTagRec near{};
    findnearbytags(1536, 1024, FIXTUREEYE, 0, 0, near, USERANGE, 1);
    EXPECT_EQ(near.nearwall, east);
    EXPECT_EQ(near.neardistance, 512);
    // A tagged sprite nearer than the switch: both are reported, the distance is the sprite's.
    const int lever = placesprite(0, 1800, 1024 + 50, FIXTUREFLOOR, 0);
    sprites[lever].primarytag = 4;
    findnearbytags(1536, 1024, FIXTUREEYE, 0, 0, near, USERANGE, 1);
    EXPECT_EQ(near.nearwall, east);
    EXPECT_EQ(near.nearsprite, lever);
    EXPECT_EQ(near.neardistance, 1800 - 1536);
    // Beyond the wall the ray has already ended; above the sprite's top it is missed.
    sprites[lever].x = 2040 + 100;
    findnearbytags(1536, 1024, FIXTUREEYE, 0, 0, near, USERANGE, 1);
    EXPECT_EQ(near.nearsprite, -1);
    sprites[lever].x = 1800;
    findnearbytags(1536, 1024, FIXTUREFLOOR - 9000, 0, 0, near, USERANGE, 1);
    EXPECT_EQ(near.nearsprite, -1);
    EXPECT_EQ(near.nearwall, east);
}

TEST_F(LineQueries, LineOfSightStopsAtSolidAndOneWayWallsAndClosedOpenings) {
    load(fixturetworooms());
    clearsprites();
    EXPECT_EQ(lineofsight(256, 256, -4096, 0, 1900, 1900, -2048, 0), 1);
    EXPECT_EQ(lineofsight(1024, 1024, -4096, 0, 3072, 1024, -4096, 1), 1);
    EXPECT_EQ(lineofsight(3072, 1024, -4096, 1, 1024, 1024, -4096, 0), 1);
    // Past the end of the opening the line meets room 0's solid wall.
    EXPECT_EQ(lineofsight(1024, 256, -4096, 0, 3072, 256, -4096, 1), 0);
    // Below room 0's floor the opening is closed.
    EXPECT_EQ(lineofsight(3072, 1024, 256, 1, 1024, 1024, 256, 0), 0);
    // A one-way masked wall blocks even though it is a portal.
    const int portal = wallat(0, 2048, 512);
    ASSERT_GE(walls[portal].othersector, 0);
    walls[portal].flags |= WALL_BLOCKINGPORTAL;
    EXPECT_EQ(lineofsight(1024, 1024, -4096, 0, 3072, 1024, -4096, 1), 0);
    // The same x and y: only the same sector counts.
    EXPECT_EQ(lineofsight(1024, 1024, -4096, 0, 1024, 1024, 0, 0), 1);
    EXPECT_EQ(lineofsight(1024, 1024, -4096, 0, 1024, 1024, 0, 1), 0);

    load(fixturedoor());
    EXPECT_EQ(lineofsight(1024, 1024, -4096, 0, 3000, 1024, -4096, 2), 0);  // the closed door
    sectors[1].ceilingheight = FIXTURECEILING;
    EXPECT_EQ(lineofsight(1024, 1024, -4096, 0, 3000, 1024, -4096, 2), 1);
}

// Stretched to 65536 a side, the room's long diagonal overflows the 32-bit crossing products;
// wrapped as on every machine they make the first wall look crossed, so the sight is blocked.
TEST_F(LineQueries, LineOfSightProductsWrapAtThirtyTwoBits) {
    load(fixtureoneroom());
    clearsprites();
    for (int w = 0; w < walltotal; w++) {
        walls[w].x *= 32;
        walls[w].y *= 32;
    }
    EXPECT_EQ(lineofsight(1024, 1024, -4096, 0, 64512, 64512, -4096, 0), 0);
    EXPECT_EQ(lineofsight(1024, 32768, -4096, 0, 64512, 32768, -4096, 0), 1);
}

}  // namespace
