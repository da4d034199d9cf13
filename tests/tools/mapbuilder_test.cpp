// The map builder: derived links and orientation, refusals, and fixtures the engine loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "geometry/heights.h"
#include "geometry/sectorsearch.h"
#include "tests/support/fixturemaps.h"
#include "tools/builder/mapbuilder.h"
#include "world/records.h"
#include "world/tables.h"

namespace {

// The sign of a cross product tells the side. From (0, 0) to (1000, 0) the point (500, 10) gives
// 10 * 1000 >= 500 * 0, so larger y is in front. A point on the line counts as in front, and the
// 64-bit coordinates keep the products from overflowing.
bool infront(const WallRec& wall, const WallRec& next, int64_t x, int64_t y) {
    return (y - wall.y) * (next.x - wall.x) >= (x - wall.x) * (next.y - wall.y);
}

// Every loop closes through `nextpoint` within its sector, and portal pairs are mutual.
void expectconsistent(const BuiltMap& map) {
    for (size_t s = 0; s < map.sectors.size(); ++s) {
        const SectorRec& sector = map.sectors[s];
        for (int w = sector.firstwall; w < sector.firstwall + sector.wallcount; ++w) {
            const WallRec& wall = map.walls[w];
            // Links are indexes into the whole wall list, so staying within the sector means lying
            // in its range, not below its wallcount.
            ASSERT_GE(wall.nextpoint, sector.firstwall);
            ASSERT_LT(wall.nextpoint, sector.firstwall + sector.wallcount);
            // A chain that runs into a cycle without w would never return to it. The step limit
            // ends the walk, and the check after it then fails.
            int steps = 0;
            int at = w;
            do {
                at = map.walls[at].nextpoint;
                ++steps;
            } while (at != w && steps <= sector.wallcount);
            EXPECT_EQ(at, w) << "wall " << w << " is not on a closed loop";
            // A negative othersector marks a wall without a neighbour, whose otherwall must not be
            // used as an index.
            if (wall.othersector >= 0) {
                const WallRec& other = map.walls[wall.otherwall];
                EXPECT_EQ(other.otherwall, w);
                EXPECT_EQ(other.othersector, static_cast<int>(s));
                // The partner starts where this wall ends: the two sectors run along the shared
                // edge in opposite directions.
                EXPECT_EQ(other.x, map.walls[wall.nextpoint].x);
                EXPECT_EQ(other.y, map.walls[wall.nextpoint].y);
            }
        }
    }
}

// The plan is expected to fail. gtest's ASSERT macros work only in functions returning void, so
// this one uses EXPECT, and a plan that builds after all returns whatever text is in error.
std::string refusal(const MapPlan& plan) {
    BuiltMap map;
    std::string error;
    EXPECT_LT(buildmap(plan, map, error), 0);
    return error;
}

TEST(MapBuilder, OrientsOutlinesAndHolesKeepingTheFirstEdge) {
    const std::vector<std::pair<int32_t, int32_t>> clockwise = {{0, 0}, {1000, 0}, {1000, 1000},
                                                                {0, 1000}};
    const std::vector<std::pair<int32_t, int32_t>> anticlockwise = {{0, 0}, {0, 1000},
                                                                    {1000, 1000}, {1000, 0}};
    // The pillar is listed in the same direction as the clockwise outline. A hole has to run the
    // other way round, so the builder must turn it in both passes.
    const std::vector<std::pair<int32_t, int32_t>> pillar = {{400, 400}, {600, 400}, {600, 600},
                                                             {400, 600}};
    for (const auto& outline : {clockwise, anticlockwise}) {
        MapPlan plan;
        SectorPlan room;
        WallSurface first;
        first.tile = 7;
        // Only the first edge gets tile 7, which lets it be recognised after the builder has
        // reordered the corners.
        PointLoop loop = polygonloop(outline, WallSurface{});
        loop[0].wall = first;
        room.loops.push_back(loop);
        room.loops.push_back(polygonloop(pillar, WallSurface{}));
        plan.sectors.push_back(room);
        plan.start = {100, 100, -8192, 0, 0};
        BuiltMap map;
        std::string error;
        ASSERT_EQ(buildmap(plan, map, error), 0) << error;
        ASSERT_EQ(map.sectors[0].wallcount, 8);
        expectconsistent(map);
        // Just in front of each wall's midpoint lies the room, just behind it does not.
        for (int w = 0; w < 8; ++w) {
            const WallRec& wall = map.walls[w];
            const WallRec& next = map.walls[wall.nextpoint];
            const int32_t mx = (wall.x + next.x) / 2;
            const int32_t my = (wall.y + next.y) / 2;
            // The offset is a hundredth of the wall's length, at right angles to it. For (0, 0) to
            // (1000, 0) it is (0, 10), so (500, 10) must be in the room and (500, -10) outside.
            // The pillar's walls give 2 units.
            const int32_t nx = (wall.y - next.y) / 100;  // toward the front side
            const int32_t ny = (next.x - wall.x) / 100;
            EXPECT_TRUE(infront(wall, next, mx + nx, my + ny));
            EXPECT_TRUE(pointinbuiltsector(map, 0, mx + nx, my + ny)) << "wall " << w;
            // Behind a pillar wall lies the hole, which must not count as part of the sector.
            EXPECT_FALSE(pointinbuiltsector(map, 0, mx - nx, my - ny)) << "wall " << w;
        }
        // The declared first edge stays the first wall, whichever way it had to run.
        const WallRec& wall0 = map.walls[0];
        const WallRec& wall1 = map.walls[wall0.nextpoint];
        EXPECT_EQ(wall0.tile, 7);
        const auto [x0, y0] = outline[0];
        const auto [x1, y1] = outline[1];
        // Turning a loop swaps the ends of its edges, so both directions are accepted. The
        // anticlockwise first edge (0, 0) to (0, 1000) may come out as (0, 1000) to (0, 0).
        EXPECT_TRUE((wall0.x == x0 && wall0.y == y0 && wall1.x == x1 && wall1.y == y1) ||
                    (wall0.x == x1 && wall0.y == y1 && wall1.x == x0 && wall1.y == y0));
    }
}

TEST(MapBuilder, SplitsSharedEdgesAndLinksPortalPairs) {
    const BuiltMap map = fixturetworooms();
    expectconsistent(map);
    ASSERT_EQ(map.sectors.size(), 2u);
    // Two cuts turn one of the four walls into three, which makes six.
    EXPECT_EQ(map.sectors[0].wallcount, 6);  // the east wall is cut at y 512 and 1536
    EXPECT_EQ(map.sectors[1].wallcount, 4);
    int portals = 0;
    for (const WallRec& wall : map.walls) {
        if (wall.othersector >= 0) {
            ++portals;
            EXPECT_EQ(wall.x, FIXTUREROOM);
        }
    }
    // One opening counts twice, once from each room.
    EXPECT_EQ(portals, 2);
}

// A tag names one wall: when a tagged edge is cut by a neighbour's corners, only its first
// piece keeps the tag, while every piece keeps the surface and gets a repeat for its length.
TEST(MapBuilder, SplitEdgesKeepTheirTagOnTheFirstPiece) {
    MapPlan plan;
    SectorPlan west;
    west.loops.push_back(rectangleloop(0, 0, 2048, 2048, WallSurface{}));
    WallSurface tagged;
    tagged.tile = 9;
    tagged.primarytag = 5;
    tagged.secondarytag = 3;
    // Edges are numbered from the first corner: edge 0 runs along y 0, edge 1 is the east side and
    // edge 3 the west side.
    west.loops[0][1].wall = tagged;  // the east edge, (2048, 0) to (2048, 2048)
    SectorPlan east;
    east.loops.push_back(rectangleloop(2048, 512, 3072, 1536, WallSurface{}));
    plan.sectors = {west, east};
    plan.start = {100, 100, -8192, 0, 0};
    BuiltMap map;
    std::string error;
    ASSERT_EQ(buildmap(plan, map, error), 0) << error;
    // The repeat follows the length at one per 128 units: the 512-unit pieces get 4 and the
    // 1024-unit piece between them gets 8.
    const struct {
        int32_t y;
        int16_t primarytag;
        uint8_t repeatx;
    } pieces[] = {{0, 5, 4}, {512, 0, 8}, {1536, 0, 4}};
    for (const auto& piece : pieces) {
        // Only the first sector's walls are searched. The east room also has walls starting at
        // (2048, 512) and (2048, 1536), and they carry neither the tile nor the tags.
        const auto wall = std::find_if(map.walls.begin(), map.walls.begin() + map.sectors[0].wallcount,
                                       [&](const WallRec& w) { return w.x == 2048 && w.y == piece.y; });
        ASSERT_NE(wall, map.walls.begin() + map.sectors[0].wallcount) << piece.y;
        EXPECT_EQ(wall->tile, 9);
        EXPECT_EQ(wall->primarytag, piece.primarytag) << piece.y;
        // The secondary tag goes with the primary one, so the later pieces have neither.
        EXPECT_EQ(wall->secondarytag, piece.primarytag != 0 ? 3 : 0) << piece.y;
        EXPECT_EQ(wall->repeatx, piece.repeatx) << piece.y;
    }
}

TEST(MapBuilder, SolidEdgesStayClosedAndPortalEdgesMustMeet) {
    MapPlan plan;
    SectorPlan west;
    west.loops.push_back(rectangleloop(0, 0, 1000, 1000, WallSurface{}));
    SectorPlan east;
    east.loops.push_back(rectangleloop(1000, 0, 2000, 1000, WallSurface{}));
    plan.start = {500, 500, -8192, 0, 0};

    // The west room's east edge (its second edge) marked solid: no portal either side.
    plan.sectors = {west, east};
    // Edges that coincide are linked without being asked to, as the split-edge plans show. One
    // side marked solid has to stop that for both rooms.
    plan.sectors[0].loops[0][1].wall.link = WallLink::solid;
    BuiltMap map;
    std::string error;
    ASSERT_EQ(buildmap(plan, map, error), 0) << error;
    for (const WallRec& wall : map.walls) {
        EXPECT_EQ(wall.othersector, -1);
    }

    // Marked as a portal on one side and solid on the other: refused.
    plan.sectors[1].loops[0][3].wall.link = WallLink::portal;
    // The shared line is edge 1 of the west room and edge 3 of the east room. The first is still
    // solid from the step above, so the two marks contradict each other.
    EXPECT_NE(refusal(plan).find("solid"), std::string::npos);

    // A portal with no neighbour behind it: refused.
    plan.sectors = {west};
    // Assigning the sectors anew drops the earlier marks, so this refusal has a single cause.
    plan.sectors[0].loops[0][1].wall.link = WallLink::portal;
    EXPECT_NE(refusal(plan).find("no neighbour"), std::string::npos);
}

TEST(MapBuilder, RefusesBrokenPlans) {
    using Change = std::function<void(MapPlan&)>;
    // Each change breaks one thing in a plan that is otherwise sound. The message is a fragment
    // that must occur in the refusal, so a plan turned down for another reason fails the test.
    const struct {
        const char* name;
        Change change;
        const char* message;
    } cases[] = {
        {"open loop", [](MapPlan& p) { p.sectors[0].loops[0].pop_back(); }, "open"},
        {"two corners",
         [](MapPlan& p) { p.sectors[0].loops[0] = polygonloop({{0, 0}, {10, 0}}, {}); },
         "fewer than three"},
        {"edge of no length",
         [](MapPlan& p) {
             // The corner (2048, 0) is given twice, which makes an edge from that point to itself.
             p.sectors[0].loops[0] =
                 polygonloop({{0, 0}, {2048, 0}, {2048, 0}, {2048, 2048}, {0, 2048}}, {});
         },
         "no length"},
        {"no area",
         [](MapPlan& p) {
             // Three corners on one line are enough in number but enclose nothing.
             p.sectors[0].loops[0] = polygonloop({{0, 0}, {1024, 0}, {2048, 0}}, {});
         },
         "no area"},
        {"no loops", [](MapPlan& p) { p.sectors[0].loops.clear(); }, "no loops"},
        {"sprite outside", [](MapPlan& p) { p.sprites[0].x = 3000; }, "not inside"},
        {"sprite in a missing sector", [](MapPlan& p) { p.sprites[0].sector = 1; },
         "does not exist"},
        {"sprite status", [](MapPlan& p) { p.sprites[0].status = STATUSLIMIT; }, "status"},
        {"start outside", [](MapPlan& p) { p.start.y = -5; }, "start point"},
        {"too many sectors",
         [](MapPlan& p) {
             // SECTORLIMIT cells on top of the plan's own room make one too many. They are 5 wide
             // and 10 apart, so they neither touch nor overlap.
             for (int i = 0; i < SECTORLIMIT; ++i) {
                 SectorPlan cell;
                 cell.loops.push_back(rectangleloop(10000 + 10 * i, 0, 10005 + 10 * i, 5, {}));
                 p.sectors.push_back(cell);
             }
         },
         "sectors"},
        {"too many walls",
         [](MapPlan& p) {
             std::vector<std::pair<int32_t, int32_t>> comb = {{0, 0}};
             // Each tooth adds two corners and there are WALLLIMIT / 2 + 1 teeth, so the teeth
             // alone exceed the limit.
             for (int i = 0; i <= WALLLIMIT / 2; ++i) {
                 comb.push_back({i * 4 + 2, 5});
                 comb.push_back({i * 4 + 4, 0});
             }
             // The outline closes below the teeth, from the last tooth's x to x 0 at y -100, which
             // leaves a band with room for the start point.
             comb.push_back({comb.back().first, -100});
             comb.push_back({0, -100});
             p.sectors[0].loops[0] = polygonloop(comb, {});
             // The room's sprites and start point would lie outside the new outline and could be
             // refused before the walls are counted. The sprites are removed and the start moves
             // to (10, -50), inside the band.
             p.sprites.clear();
             p.start = {10, -50, -8192, 0, 0};
         },
         "walls"},
        {"too many sprites",
         [](MapPlan& p) { p.sprites.resize(SPRITELIMIT + 1, p.sprites[0]); }, "sprites"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh plan, so changes do not add up.
        MapPlan plan = fixtureoneroomplan();
        c.change(plan);
        const std::string error = refusal(plan);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

// Each fixture goes through the engine's loader, and the engine finds the same sector for
// every point of a grid as the builder's own check does.
TEST(MapBuilder, FixturesLoadAndAgreeWithTheEnginesSectorSearch) {
    const struct {
        const char* name;
        BuiltMap map;
    } fixtures[] = {{"one room", fixtureoneroom()},
                    {"two rooms", fixturetworooms()},
                    {"slope", fixtureslope()},
                    {"sky", fixturesky()},
                    {"door", fixturedoor()}};
    for (const auto& f : fixtures) {
        expectconsistent(f.map);
        MapStart start{};
        // Loading replaces the engine's global sectors and walls, which the grid below reads
        // through sectortotal and pointinsector.
        ASSERT_EQ(loadfixture(f.map, start), 0) << f.name;
        EXPECT_EQ(sectortotal, static_cast<int>(f.map.sectors.size())) << f.name;
        EXPECT_EQ(start.sector, f.map.start.sector) << f.name;
        // The grid has 65 rows of 44 points, 2860 in all, and takes in negative coordinates.
        for (int32_t y = -2100; y <= 4200; y += 97) {
            for (int32_t x = -100; x <= 4300; x += 101) {
                // Every sector is asked about every point, not just the first that matches, so a
                // point claimed by two sectors or by none must be so in both checks.
                for (int s = 0; s < sectortotal; ++s) {
                    EXPECT_EQ(pointinsector(x, y, s) == 1, pointinbuiltsector(f.map, s, x, y))
                        << f.name << " sector " << s << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(MapBuilder, FixtureSlopeAndDoorHaveTheirShape) {
    // The tables are built before the first height on the sloped floor is asked for.
    buildsqrttables();
    MapStart start{};
    ASSERT_EQ(loadfixture(fixtureslope(), start), 0);
    EXPECT_TRUE(sectors[0].floorflags & PLANE_SLOPED);
    EXPECT_EQ(floorheightat(0, 1000, 0), FIXTUREFLOOR);
    // The floor height changes by 8192 over 2048 units of y, or 4 per unit, and keeps FIXTUREFLOOR
    // along y 0.
    EXPECT_EQ(floorheightat(0, 1000, 2048), FIXTUREFLOOR - 8192);

    // This load replaces the slope map in the global arrays, so sectors[1] and walls below belong
    // to the door map.
    ASSERT_EQ(loadfixture(fixturedoor(), start), 0);
    EXPECT_EQ(sectors[1].primarytag, 6);
    // The door is closed: floor and ceiling meet and leave no opening, although the sector is
    // still linked to its neighbours.
    EXPECT_EQ(sectors[1].ceilingheight, sectors[1].floorheight);
    int doorportals = 0;
    for (int w = sectors[1].firstwall; w < sectors[1].firstwall + sectors[1].wallcount; ++w) {
        // The comparison adds 1 for a wall with a neighbour and 0 for a solid one.
        doorportals += walls[w].othersector >= 0;
    }
    EXPECT_EQ(doorportals, 2);
}

}  // namespace
