// Geometry primitives: square root, angles, rotation, sector tests, heights, wall loops,
// sprite moves and the random generator, all on small maps written by the tests.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "geometry/angles.h"
#include "geometry/heights.h"
#include "geometry/random.h"
#include "geometry/sectorsearch.h"
#include "geometry/spriteposition.h"
#include "geometry/squareroot.h"
#include "geometry/wallpoints.h"
#include "tests/support/mapwriter.h"
#include "tests/support/movementworld.h"
#include "world/spritelists.h"
#include "world/tables.h"

namespace {

class Geometry : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fillmovementtables(); }
};

// The rounded root of the table method, step by step: no tables involved.
uint32_t roundedroot(uint32_t x) {
    uint32_t b = 0x40000000;
    uint32_t c = 0x20000000;
    for (;;) {
        const uint32_t d = (x < b ? b - c : b + 3 * c) / 2;
        if (x >= b) x -= b;
        if (c < 4) return (d + (x >= d ? 1 : 0)) / 2;
        b = d;
        c /= 4;
    }
}

// The table method read directly: scale the argument into 0..4095 by an even shift chosen
// from how many of the thresholds 1, 4, .., 1024 its scaled-down index reaches, take twice
// the rounded root of that table point, and shift the root back.
int32_t tablemethodroot(uint32_t x) {
    const bool large = x > 0xFFFFFF;
    const uint32_t index = large ? x >> 24 : x >> 12;
    int k = 0;
    for (uint32_t threshold : {1u, 4u, 16u, 64u, 256u, 1024u}) k += index >= threshold ? 1 : 0;
    const int argumentshift = large ? 12 + 2 * k : 2 * k;
    const int rootshift = large ? 4 - k : 10 - k;
    const uint32_t point = x >> argumentshift;
    return static_cast<int32_t>((2 * roundedroot(0x20000 + 0x40000 * point)) >> rootshift);
}

TEST_F(Geometry, IntSqrtFollowsTheTableMethodAndStaysNearTheTrueRoot) {
    std::vector<uint32_t> inputs;
    for (uint32_t x = 0; x < (1u << 20); x++) inputs.push_back(x);
    for (uint64_t x = 1u << 20; x <= 0xFFFFFFFFu; x += 40009)
        inputs.push_back(static_cast<uint32_t>(x));
    for (uint32_t edge :
         {0xFFFFFFu, 0x1000000u, 0x3FFFFFFFu, 0x40000000u, 0xFFFFFFFEu, 0xFFFFFFFFu})
        inputs.push_back(edge);
    for (uint32_t root = 0; root < 65536; root += 7) inputs.push_back(root * root);
    for (uint32_t x : inputs) {
        ASSERT_EQ(intsqrt(x), tablemethodroot(x)) << "x = " << x;
        const double exact = std::sqrt(static_cast<double>(x));
        ASSERT_LE(std::fabs(intsqrt(x) - exact), 1 + exact / 1024) << "x = " << x;
    }
}

TEST_F(Geometry, VectorAngleIsExactOnAxesAndDiagonalsAndCloseElsewhere) {
    const struct {
        int32_t dx, dy, angle;
    } exact[] = {
        {0, 0, 0},
        {1, 0, 0},
        {0, 1, 512},
        {-1, 0, 1024},
        {0, -1, 1536},
        {1, 1, 256},
        {-1, 1, 768},
        {-1, -1, 1280},
        {1, -1, 1792},
        {5000, 5000, 256},
        {INT32_MIN, 0, 1024},
        {0, INT32_MAX, 512},
        {INT32_MIN, INT32_MIN, 1280},
    };
    for (const auto &c : exact) EXPECT_EQ(vectorangle(c.dx, c.dy), c.angle) << c.dx << ", " << c.dy;

    // Every octant, both sides of each diagonal, and components too large for 32-bit products.
    const double pi = std::acos(-1.0);
    const std::pair<int32_t, int32_t> vectors[] = {
        {100, 30},       {30, 100},        {-30, 100}, {-100, 30},     {-100, -30},
        {-30, -100},     {30, -100},       {100, -30}, {1000, 999},    {999, 1000},
        {2000000000, 7}, {-7, 2000000000}, {1, 2},     {INT32_MIN, 1},
    };
    for (const auto &[dx, dy] : vectors) {
        double expected = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 1024 / pi;
        if (expected < 0) expected += 2048;
        const int32_t angle = vectorangle(dx, dy);
        EXPECT_GE(angle, 0);
        EXPECT_LT(angle, 2048);
        double difference = std::fabs(angle - expected);
        difference = std::fmin(difference, 2048 - difference);
        EXPECT_LE(difference, 2.5) << dx << ", " << dy << " gave " << angle;
    }
}

TEST_F(Geometry, RotateAroundTurnsAboutThePivotWithWideProducts) {
    const struct {
        int32_t x, y, angle, outx, outy;
    } cases[] = {
        {1100, -200, 512, 1000, -100},  // a quarter turn takes +x to +y
        {1100, -200, 0, 1100, -200},
        {1100, -200, 1024, 900, -200},
        {1100, -200, -512, 1000, -300},  // negative angles wrap
        {1100, -200, 2048 + 512, 1000, -100},
        {1001000, -200, 512, 1000, 999800},  // 1000000 * 16384 needs more than 32 bits
    };
    for (const auto &c : cases) {
        int32_t outx = 0, outy = 0;
        rotatearound(1000, -200, c.x, c.y, c.angle, outx, outy);
        EXPECT_EQ(outx, c.outx) << "angle " << c.angle;
        EXPECT_EQ(outy, c.outy) << "angle " << c.angle;
    }
}

TEST_F(Geometry, PointInSectorDecidesEdgesBySignAndHonoursHoles) {
    TestMap map;
    addroom(map, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    addroom(map, {{0, 0}, {100, 0}, {0, 100}});  // a triangle whose long edge crosses x
    addroom(map, {{0, 0}, {300, 0}, {300, 300}, {0, 300}});
    addloop(map, {{100, 100}, {100, 200}, {200, 200}, {200, 100}});  // a hole
    ASSERT_EQ(installtestmap(map), 0);

    const struct {
        int32_t x, y;
        int sector, inside;
    } cases[] = {
        {50, 50, 0, 1},   {150, 50, 0, 0},  {-1, 50, 0, 0},
        {50, 0, 0, 0},    {50, 100, 0, 1},  // top edge out, bottom edge in
        {0, 50, 0, 0},    {100, 50, 0, 1},  // left edge out, right edge in
        {0, 0, 0, 0},     {100, 100, 0, 1}, {49, 50, 1, 1},
        {50, 50, 1, 1},   {51, 50, 1, 0},  // on and beside the slanted edge
        {50, 50, 2, 1},   {150, 150, 2, 0}, {250, 150, 2, 1},
        {50, 50, -1, -1}, {50, 50, 3, -1},  // sectors not in use
    };
    for (const auto &c : cases)
        EXPECT_EQ(pointinsector(c.x, c.y, c.sector), c.inside)
            << "(" << c.x << ", " << c.y << ") in " << c.sector;
}

TEST_F(Geometry, LocateSectorKeepsThenTriesNeighboursThenSearchesDownward) {
    TestMap map;
    addroom(map, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});          // 0
    addroom(map, {{100, 0}, {200, 0}, {200, 100}, {100, 100}});      // 1, a portal to 0
    addroom(map, {{10, 10}, {90, 10}, {90, 90}, {10, 90}});          // 2, inside 0
    addroom(map, {{500, 500}, {600, 500}, {600, 600}, {500, 600}});  // 3, apart
    joinportals(map);
    ASSERT_EQ(installtestmap(map), 0);

    const struct {
        int32_t x, y;
        int16_t from, found;
    } cases[] = {
        {50, 50, 0, 0},   // already inside: kept even though 2 holds it too
        {50, 50, 1, 0},   // the neighbour through the portal wins over the higher sector 2
        {50, 50, -1, 2},  // without a start, the highest index first
        {50, 50, 3, 2},   // no neighbour holds it
        {550, 550, 0, 3}, {150, 50, 2, 1}, {1000, 1000, 1, -1}, {1000, 1000, -1, -1},
    };
    for (const auto &c : cases) {
        int16_t sector = c.from;
        locatesector(c.x, c.y, sector);
        EXPECT_EQ(sector, c.found) << "(" << c.x << ", " << c.y << ") from " << c.from;
    }
}

TEST_F(Geometry, SlopedHeightsRiseAcrossTheFirstWallAndTruncateTowardZero) {
    TestMap map;
    const int room = addroom(map, {{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}}, -4096, 8192);
    map.sectors[room].floorflags = PLANE_SLOPED;
    map.sectors[room].floorslope = 256;
    map.sectors[room].ceilingflags = PLANE_SLOPED;
    map.sectors[room].ceilingslope = 100;
    const int flat = addroom(map, {{0, 0}, {1024, 0}, {1024, 1024}}, -4096, 8192);
    map.sectors[flat].floorslope = 256;  // slope without its flag
    const int level = addroom(map, {{0, 0}, {1024, 0}, {1024, 1024}}, -4096, 8192);
    map.sectors[level].floorflags = PLANE_SLOPED;  // flag with slope 0
    const int pinched = addroom(map, {{0, 0}, {0, 0}, {1024, 0}, {1024, 1024}}, -4096, 8192);
    map.sectors[pinched].floorflags = PLANE_SLOPED;  // first wall has no length
    map.sectors[pinched].floorslope = 256;
    const int tilted = addroom(map, {{0, 0}, {3, 4}, {-4, 3}}, -4096, 8192);  // first wall 5 long
    map.sectors[tilted].floorflags = PLANE_SLOPED;
    map.sectors[tilted].floorslope = 4096;
    ASSERT_EQ(installtestmap(map), 0);

    EXPECT_EQ(floorheightat(room, 300, 0), 8192);
    EXPECT_EQ(floorheightat(room, 300, 512), 8192 + 512);  // 256 * (512 * 1024 >> 3) / (1024 * 32)
    EXPECT_EQ(floorheightat(room, 0, 4000000), 8192 + 4000000);  // needs the 64-bit product
    EXPECT_EQ(ceilingheightat(room, 0, -3), -4096 - 1);          // -1.17 truncates toward zero
    EXPECT_EQ(ceilingheightat(room, 0, 3), -4096 + 1);
    int32_t ceilingz = 0, floorz = 0;
    sectorheightsat(room, 7, 512, ceilingz, floorz);
    EXPECT_EQ(ceilingz, -4096 + 200);
    EXPECT_EQ(floorz, 8192 + 512);
    // Across the tilted wall, -4 / 8 shifts down to -1 where a division would give 0.
    EXPECT_EQ(floorheightat(tilted, 1, 0), 8192 - 25);
    EXPECT_EQ(floorheightat(tilted, 0, 1), 8192);
    EXPECT_EQ(floorheightat(tilted, -4, 3), 8192 + 76);  // 25 >> 3 = 3, and 4096 * 3 / 160
    for (const int sector : {flat, level, pinched}) {
        EXPECT_EQ(floorheightat(sector, 500, 700), 8192) << "sector " << sector;
        EXPECT_EQ(ceilingheightat(sector, 500, 700), -4096) << "sector " << sector;
    }
}

TEST_F(Geometry, NeighbourHeightFindsTheNextLevelAndTheFirstWallWinsTies) {
    TestMap map;
    // A hub whose walls face, in wall order: solid, 1, 2, 3, 4.
    addroom(map, {{0, 0}, {100, 0}, {200, 0}, {200, 100}, {100, 100}}, 0, 1000);
    const int32_t floors[] = {0, 1200, 1500, 1500, 800};
    const int32_t ceilings[] = {0, -100, -300, -300, 50};
    for (int s = 1; s <= 4; s++) addroom(map, {{0, 0}, {1, 0}, {1, 1}}, ceilings[s], floors[s]);
    for (int w = 1; w <= 4; w++) map.walls[w].othersector = static_cast<int16_t>(w);
    ASSERT_EQ(installtestmap(map), 0);

    const struct {
        int32_t reference;
        int which, direction, found;
    } cases[] = {
        {1000, HEIGHT_FLOORS, HEIGHT_NEXTBELOW, 1},
        {1200, HEIGHT_FLOORS, HEIGHT_NEXTBELOW, 2},
        {1500, HEIGHT_FLOORS, HEIGHT_NEXTBELOW, -1},
        {1500, HEIGHT_FLOORS, 0, 1},
        {2000, HEIGHT_FLOORS, 0, 2},
        {800, HEIGHT_FLOORS, 0, -1},
        {-200, 0, 0, 2},
        {-200, 0, HEIGHT_NEXTBELOW, 1},
        {0, 0, HEIGHT_NEXTBELOW, 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(neighbourheight(0, c.reference, c.which, c.direction), c.found)
            << c.reference << " which " << c.which << " direction " << c.direction;
    EXPECT_EQ(neighbourheight(9, 0, HEIGHT_FLOORS, HEIGHT_NEXTBELOW), -1);
}

TEST_F(Geometry, PreviousWallWalksTheLoopAndGivesUpOnABrokenOne) {
    walltotal = 7;
    const int16_t nextpoints[] = {2, 0, 1, 4, 5, 3, 6};  // loops 0-2-1 and 3-4-5; 6 to itself
    for (int w = 0; w < 7; w++) walls[w].nextpoint = nextpoints[w];
    EXPECT_EQ(previouswall(2), 0);
    EXPECT_EQ(previouswall(1), 2);
    EXPECT_EQ(previouswall(0), 1);
    EXPECT_EQ(previouswall(4), 3);
    EXPECT_EQ(previouswall(3), 5);
    EXPECT_EQ(previouswall(6), 6);
    walls[2].nextpoint = 2;  // 0 now runs into a loop that never comes back
    EXPECT_EQ(previouswall(0), 0);
}

// Drags the first point of `wall` and checks that exactly the walls that started at that
// point moved, and nothing else did.
void expectdragmoves(int wall) {
    const MapPoint from{walls[wall].x, walls[wall].y};
    std::vector<MapPoint> before;
    for (int w = 0; w < walltotal; w++) before.push_back({walls[w].x, walls[w].y});
    dragwallpoint(wall, 777, -333);
    for (int w = 0; w < walltotal; w++) {
        const bool shared = before[w].x == from.x && before[w].y == from.y;
        EXPECT_EQ(walls[w].x, shared ? 777 : before[w].x) << "wall " << w;
        EXPECT_EQ(walls[w].y, shared ? -333 : before[w].y) << "wall " << w;
    }
}

TEST_F(Geometry, DragWallPointMovesEveryWallAtTheSharedPoint) {
    TestMap grid;  // four rooms around (100, 100), every inner edge a portal: a full circle
    addroom(grid, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    addroom(grid, {{100, 0}, {200, 0}, {200, 100}, {100, 100}});
    addroom(grid, {{100, 100}, {200, 100}, {200, 200}, {100, 200}});
    addroom(grid, {{0, 100}, {100, 100}, {100, 200}, {0, 200}});
    joinportals(grid);
    ASSERT_EQ(installtestmap(grid), 0);
    expectdragmoves(2);
    ASSERT_EQ(installtestmap(grid), 0);
    expectdragmoves(4 + 3);

    TestMap pair;  // two rooms: the shared points lie on the outline, so one walk hits a solid wall
    addroom(pair, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    addroom(pair, {{100, 0}, {200, 0}, {200, 100}, {100, 100}});
    joinportals(pair);
    for (const int wall : {1, 4, 2, 7, 0}) {
        ASSERT_EQ(installtestmap(pair), 0);
        expectdragmoves(wall);
    }
}

TEST_F(Geometry, SetSpritePositionRelinksOnlyWhenTheSectorChanges) {
    TestMap map;
    addroom(map, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    addroom(map, {{100, 0}, {200, 0}, {200, 100}, {100, 100}});
    joinportals(map);
    addtestsprite(map, 50, 50, 0, 0, 0);
    addtestsprite(map, 60, 50, 0, 0, 0);
    ASSERT_EQ(installtestmap(map), 0);
    ASSERT_EQ(sectorfirstsprite[0], 1);

    EXPECT_EQ(setspriteposition(0, 70, 20, -5), 0);  // same sector: list order kept
    EXPECT_EQ(sectorfirstsprite[0], 1);
    EXPECT_EQ(sprites[0].z, -5);

    EXPECT_EQ(setspriteposition(0, 150, 50, 0), 0);
    EXPECT_EQ(sprites[0].sector, 1);
    EXPECT_EQ(sectorfirstsprite[1], 0);
    EXPECT_EQ(sectorfirstsprite[0], 1);
    EXPECT_EQ(sectornextsprite[1], -1);

    EXPECT_EQ(setspriteposition(1, 900, 900, 12), -1);  // nowhere: position kept, sector not
    EXPECT_EQ(sprites[1].x, 900);
    EXPECT_EQ(sprites[1].z, 12);
    EXPECT_EQ(sprites[1].sector, 0);
    EXPECT_EQ(sectorfirstsprite[0], 1);
}

TEST(Random, NextRandomFromSeed17GivesTheTopBitsOfEachStep) {
    randomseed = 17;
    for (const int32_t expected : {7155, 1326, 25075, 34122}) EXPECT_EQ(nextrandom(), expected);
    randomseed = 0xFFFFFFFF;
    EXPECT_EQ(nextrandom(), 65115);
}

}  // namespace
