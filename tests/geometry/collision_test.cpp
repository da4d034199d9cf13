// Movement collision on small built maps: the sliding move, the push-out and the vertical
// range, with the box test and the clip-line limit.
#include <gtest/gtest.h>

#include "geometry/cliplines.h"
#include "geometry/heights.h"
#include "geometry/pushclear.h"
#include "geometry/slidemove.h"
#include "geometry/verticalrange.h"
#include "tests/support/movementworld.h"
#include "tests/support/spritetile.h"
#include "world/records.h"
#include "world/spritelists.h"
#include "world/tiles.h"

namespace {

constexpr int32_t BODY = 128;
constexpr int32_t ROOM = 1024;
constexpr uint32_t MOVEMASK = 0x00010001;
constexpr int32_t UNIT = 1 << 14;  // velocity of one world unit per move

class Collision : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fillmovementtables(); }
    SpriteTileSize spritetile;
};

struct Body {
    int32_t x, y, z;
    int16_t sector;
};

int32_t slide(Body &body, int32_t dx, int32_t dy) {
    return slidemove(body.x, body.y, body.z, body.sector, dx * UNIT, dy * UNIT, BODY, ROOM, ROOM,
                     MOVEMASK);
}

int32_t wallcode(int wall) { return static_cast<int16_t>(HIT_WALL + wall); }

TEST_F(Collision, BoxTestTellsApartFrontBackAndMiss) {
    // A wall along +x has its front side at larger y.
    struct Case {
        int32_t x, y;
        int expected;
    } cases[] = {
        {0, 500, 0},    // far in front
        {0, 100, 1},    // overlapping from the front
        {0, -100, 2},   // overlapping from behind
        {5000, 0, 0},   // beyond the segment's end
    };
    for (const Case &c : cases)
        EXPECT_EQ(boxtouchesline(c.x, c.y, -1000, 0, 1000, 0, 124), c.expected) << c.x << "," << c.y;
}

TEST_F(Collision, StopsBodyradiusShortOfASolidWall) {
    loadplan(fixtureoneroomplan());
    const int east = findwall(0, FIXTUREROOM, 0, FIXTUREROOM, FIXTUREROOM);
    ASSERT_GE(east, 0);
    Body body{1024, 1024, FIXTUREEYE, 0};
    const int32_t hit = slide(body, 2000, 0);
    EXPECT_EQ(hit, wallcode(east));
    EXPECT_LT(hit, 0) << "wall codes come back sign-extended from 16 bits";
    EXPECT_LT(body.x, FIXTUREROOM - BODY);
    EXPECT_GE(body.x, FIXTUREROOM - BODY - 2);
    EXPECT_EQ(body.y, 1024);
    EXPECT_EQ(body.sector, 0);
}

TEST_F(Collision, NothingMovesWithoutVelocityOrSector) {
    loadplan(fixtureoneroomplan());
    Body still{1024, 1024, FIXTUREEYE, 0};
    EXPECT_EQ(slide(still, 0, 0), 0);
    Body lost{1024, 1024, FIXTUREEYE, -1};
    EXPECT_EQ(slide(lost, 100, 0), 0);
    EXPECT_EQ(lost.x, 1024);
    EXPECT_EQ(lost.sector, -1);
}

TEST_F(Collision, SlidesAlongAWallHitDiagonally) {
    loadplan(fixtureoneroomplan());
    const int east = findwall(0, FIXTUREROOM, 0, FIXTUREROOM, FIXTUREROOM);
    Body body{1024, 512, FIXTUREEYE, 0};
    EXPECT_EQ(slide(body, 1600, 800), wallcode(east));
    EXPECT_LT(body.x, FIXTUREROOM - BODY);
    EXPECT_GE(body.x, FIXTUREROOM - BODY - 2);
    // Sliding keeps the part of the move along the wall: past where the straight path met it.
    EXPECT_GT(body.y, 512 + 800 * (FIXTUREROOM - BODY - 1024) / 1600 + 100);
    EXPECT_LE(body.y, 512 + 800);
}

// A room whose north side bends in small steps: a move along it touches one wall after another.
MapPlan bentroom() {
    MapPlan plan = fixtureoneroomplan();
    plan.sprites.clear();
    WallSurface wall;
    wall.tile = 1;
    plan.sectors[0].loops.clear();
    plan.sectors[0].loops.push_back(polygonloop(
        {{0, 3000}, {0, 0}, {1000, 100}, {2000, 300}, {3000, 600}, {4000, 1000}, {6000, 3000}},
        wall));
    plan.start = {300, 1000, FIXTUREEYE, 0, 0};
    return plan;
}

TEST_F(Collision, StopsAfterThreeContacts) {
    loadplan(bentroom());
    Body body{300, 300, FIXTUREEYE, 0};
    // Nearly along +x, pressing into the north side: each bend turns the slide into the next wall.
    for (int &line : contacthistory) line = -1;
    const int32_t hit = slide(body, 6000, -200);
    EXPECT_EQ(hit, cliplines[contacthistory[0]].hitcode);
    for (int k = 0; k < SLIDEROUNDS; ++k) ASSERT_GE(contacthistory[k], 0) << k;
    EXPECT_NE(cliplines[contacthistory[1]].hitcode, cliplines[contacthistory[0]].hitcode);
    EXPECT_NE(cliplines[contacthistory[2]].hitcode, cliplines[contacthistory[1]].hitcode);
    // The third contact ends the call where it was met, well short of the goal.
    EXPECT_LT(body.x, 4000);
    EXPECT_EQ(body.sector, 0);
}

struct StepCase {
    int32_t rise;
    bool climbs;
};

class StepRule : public Collision, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepRule, ClimbsUpTo256) {
    loadplan(steprooms(GetParam().rise, FIXTURECEILING, false));
    const int portal = findwall(0, FIXTUREROOM, 0, FIXTUREROOM, FIXTUREROOM);
    Body body{1800, 1024, FIXTUREFLOOR - 100, 0};
    const int32_t hit = slide(body, 1000, 0);
    if (GetParam().climbs) {
        EXPECT_EQ(hit, 0);
        EXPECT_EQ(body.x, 2800);
        EXPECT_EQ(body.sector, 1);
    } else {
        EXPECT_EQ(hit, wallcode(portal));
        EXPECT_LT(body.x, FIXTUREROOM - BODY);
        EXPECT_EQ(body.sector, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Collision, StepRule,
                         ::testing::Values(StepCase{256, true}, StepCase{257, false},
                                           StepCase{-4000, true}));

TEST_F(Collision, HighStepPassesWhileTheBodyIsAboveIt) {
    loadplan(steprooms(257, FIXTURECEILING, false));
    Body body{1800, 1024, FIXTUREFLOOR - 257 - ROOM, 0};
    EXPECT_EQ(slide(body, 1000, 0), 0);
    EXPECT_EQ(body.sector, 1);
}

// A step onto a sloped floor is judged where the move crosses the portal, not where it starts:
// moving up the slope from beside a low part of it meets a step too high, and moving down it
// from beside a high part meets one low enough.
TEST_F(Collision, ASlopedStepIsJudgedWhereTheMoveCrossesThePortal) {
    loadplan(steprooms(0, FIXTURECEILING, false));
    sectors[1].floorflags |= PLANE_SLOPED;
    sectors[1].floorslope = -64;
    auto rise = [](int32_t y) { return FIXTUREFLOOR - floorheightat(1, FIXTUREROOM, y); };
    ASSERT_LT(rise(100), rise(1900)) << "the floor rises away from the east room's first wall";
    int32_t edge = 0;  // the first y along the portal where the step is too high to climb
    while (edge < FIXTUREROOM && rise(edge) <= 256) ++edge;
    ASSERT_GT(edge, 200);
    ASSERT_LT(edge, FIXTUREROOM - 200);
    struct Case {
        int32_t starty, dy;
        bool climbs;
    } cases[] = {
        {edge - 50, 400, false},  // starts beside a climbable step, crosses beyond the edge
        {edge + 50, -400, true},  // starts beside a high step, crosses below the edge
    };
    for (const Case &c : cases) {
        Body body{1800, c.starty, FIXTUREFLOOR - 100, 0};
        const int32_t hit = slide(body, 1000, c.dy);
        EXPECT_EQ(hit == 0, c.climbs) << c.starty;
        EXPECT_EQ(body.sector, c.climbs ? 1 : 0) << c.starty;
    }
}

TEST_F(Collision, ASkyCeilingNeverBlocksOnHeight) {
    // The neighbour's stored ceiling is far below the body's head.
    for (const bool sky : {true, false}) {
        loadplan(steprooms(0, FIXTUREFLOOR - 1000, sky));
        Body body{1800, 1024, FIXTUREEYE, 0};
        const int32_t hit = slide(body, 1000, 0);
        EXPECT_EQ(hit == 0, sky);
        EXPECT_EQ(body.sector, sky ? 1 : 0);
    }
}

TEST_F(Collision, ABlockingSpriteStopsTheBodyAtBothRadii) {
    MapPlan plan = fixtureoneroomplan();
    plan.sprites[0].flags = SPRITE_BLOCKING;
    loadplan(plan);
    Body body{512, 1024, FIXTUREFLOOR - 4000, 0};
    const int32_t hit = slide(body, 1500, 0);
    EXPECT_EQ(hit, static_cast<int16_t>(HIT_SPRITE + 0));
    EXPECT_LT(body.x, 1536 - BODY - 4 * 32);
    EXPECT_GE(body.x, 1536 - BODY - 4 * 32 - 2);
    // Above the sprite's top the body passes over it.
    Body over{512, 1024, FIXTUREFLOOR - 32 * 64 * 4 - ROOM - 1, 0};
    EXPECT_EQ(slide(over, 1300, 0), 0);
    EXPECT_EQ(over.x, 1812);
}

TEST_F(Collision, SurplusClipLinesAreDroppedAndTheMoveCompletes) {
    MapPlan plan = fixtureoneroomplan();
    plan.sprites.clear();
    // 600 blocking sprites give two lines each; the body stands clear of all of them.
    for (int i = 0; i < 600; ++i) {
        SpriteRec sprite{};
        sprite.x = 100 + (i % 30) * 60;
        sprite.y = 1500 + (i / 30) * 20;
        sprite.z = FIXTUREFLOOR;
        sprite.tile = SPRITETILE;
        sprite.scalex = sprite.scaley = 64;
        sprite.flags = SPRITE_BLOCKING;
        plan.sprites.push_back(sprite);
    }
    loadplan(plan);
    Body body{1024, 500, FIXTUREFLOOR - 4000, 0};
    slide(body, 300, 0);
    EXPECT_EQ(cliplinecount, CLIPLINELIMIT);
    EXPECT_EQ(body.x, 1324);
    EXPECT_EQ(body.sector, 0);
}

TEST_F(Collision, PushClearFreesABodyOverlappingAWall) {
    loadplan(fixtureoneroomplan());
    int32_t x = FIXTUREROOM - BODY + 10, y = 1024;
    int16_t sector = 0;
    EXPECT_EQ(pushclear(x, y, FIXTUREEYE, sector, BODY, ROOM, ROOM, MOVEMASK), 0);
    EXPECT_EQ((FIXTUREROOM - BODY + 10 - x) % 8, 0) << "pushed in steps of 8";
    EXPECT_LT(x, FIXTUREROOM - BODY + 10);
    EXPECT_EQ(y, 1024);
    EXPECT_EQ(boxtouchesline(x, y, FIXTUREROOM, 0, FIXTUREROOM, FIXTUREROOM, BODY - 4), 0);
    EXPECT_EQ(sector, 0);
}

TEST_F(Collision, PushClearGivesUpInACorridorTooNarrow) {
    MapPlan plan = fixtureoneroomplan();
    plan.sprites.clear();
    WallSurface wall;
    wall.tile = 1;
    plan.sectors[0].loops = {rectangleloop(0, 0, 200, 2048, wall)};
    plan.start = {100, 1024, FIXTUREEYE, 0, 0};
    loadplan(plan);
    int32_t x = 100, y = 1024;
    int16_t sector = 0;
    EXPECT_EQ(pushclear(x, y, FIXTUREEYE, sector, BODY, ROOM, ROOM, MOVEMASK), -1);
    int16_t none = -1;
    EXPECT_EQ(pushclear(x, y, FIXTUREEYE, none, BODY, ROOM, ROOM, MOVEMASK), -1);
}

TEST_F(Collision, VerticalRangeUnderAHoveringSprite) {
    MapPlan plan = fixtureoneroomplan();
    plan.sprites[0].flags = SPRITE_BLOCKING;
    plan.sprites[0].z = -10000;
    loadplan(plan);
    int32_t ceilingz, ceilinghit, floorz, floorhit;
    verticalrange(1536 + 100, 1024, -4000, 0, ceilingz, ceilinghit, floorz, floorhit, BODY, MOVEMASK);
    EXPECT_EQ(ceilingz, -10000);
    EXPECT_EQ(ceilinghit, HIT_SPRITE + 0);
    EXPECT_EQ(floorz, FIXTUREFLOOR);
    EXPECT_EQ(floorhit, HIT_SECTOR + 0);
    // Standing above it, the sprite's top is the floor.
    verticalrange(1536, 1024, -20000, 0, ceilingz, ceilinghit, floorz, floorhit, BODY, MOVEMASK);
    EXPECT_EQ(floorz, -10000 - 32 * 64 * 4);
    EXPECT_EQ(floorhit, HIT_SPRITE + 0);
    // Out of its reach the room's own planes count.
    verticalrange(300, 1024, -4000, 0, ceilingz, ceilinghit, floorz, floorhit, BODY, MOVEMASK);
    EXPECT_EQ(ceilingz, FIXTURECEILING);
    EXPECT_EQ(ceilinghit, HIT_SECTOR + 0);
}

TEST_F(Collision, VerticalRangeTakesANearbyHigherFloorAndFlatSprites) {
    loadplan(steprooms(256, FIXTURECEILING, false));
    int32_t ceilingz, ceilinghit, floorz, floorhit;
    verticalrange(FIXTUREROOM - 100, 1024, FIXTUREEYE, 0, ceilingz, ceilinghit, floorz, floorhit,
                  BODY, MOVEMASK);
    EXPECT_EQ(floorz, FIXTUREFLOOR - 256);
    EXPECT_EQ(floorhit, HIT_SECTOR + 1);
    verticalrange(FIXTUREROOM - 200, 1024, FIXTUREEYE, 0, ceilingz, ceilinghit, floorz, floorhit,
                  BODY, MOVEMASK);
    EXPECT_EQ(floorz, FIXTUREFLOOR);
    verticalrange(100, 100, FIXTUREEYE, -1, ceilingz, ceilinghit, floorz, floorhit, BODY, MOVEMASK);
    EXPECT_EQ(ceilingz, INT32_MIN);
    EXPECT_EQ(floorz, INT32_MAX);
    EXPECT_EQ(ceilinghit, -1);
    EXPECT_EQ(floorhit, -1);

    // A flat sprite under the body is a floor at its height.
    MapPlan plan = fixtureoneroomplan();
    plan.sprites[0].flags = SPRITE_BLOCKING | SPRITE_KIND_FLOOR;
    plan.sprites[0].z = -3000;
    loadplan(plan);
    verticalrange(1536, 1024, -6000, 0, ceilingz, ceilinghit, floorz, floorhit, BODY, MOVEMASK);
    EXPECT_EQ(floorz, -3000);
    EXPECT_EQ(floorhit, HIT_SPRITE + 0);
    verticalrange(1536 + 1000, 1024, -6000, 0, ceilingz, ceilinghit, floorz, floorhit, BODY, MOVEMASK);
    EXPECT_EQ(floorz, FIXTUREFLOOR);
}

}  // namespace
