// The generated demo level: it loads, holds every feature the game gives a meaning, can be
// walked from the start through every area and back, and its moving parts have the shapes
// that their effects expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "geometry/heights.h"
#include "world/mapfile.h"
#include "world/records.h"
#include "world/tables.h"

#ifdef TORVEX_DATA_DIR

namespace {

constexpr int32_t CLIMBLIMIT = 7168;   // the highest step a walking player rises onto
constexpr int32_t HEADROOM = 10240;    // eye height plus the ceiling clearance, and a little
constexpr int32_t SKYCEILING = INT32_MIN;  // a sky leaves any height open

class DemoLevel : public testing::Test {
protected:
    static void SetUpTestSuite() { buildsqrttables(); }
    void SetUp() override {
        const std::string path = std::string(TORVEX_DATA_DIR) + "/vozuzaro.map";
        ASSERT_EQ(loadmapfile(path.c_str(), 0, start), 0) << path;
        for (int i = 0; i < SPRITELIMIT; ++i) {
            if (sprites[i].status < STATUSLIMIT) used.push_back(i);
        }
    }

    static int sectorofwall(int wall) {
        for (int s = 0; s < sectortotal; ++s) {
            if (wall >= sectors[s].firstwall && wall < sectors[s].firstwall + sectors[s].wallcount)
                return s;
        }
        return -1;
    }
    static std::vector<int> wallsof(int s) {
        std::vector<int> list;
        for (int w = sectors[s].firstwall; w < sectors[s].firstwall + sectors[s].wallcount; ++w)
            list.push_back(w);
        return list;
    }
    static std::vector<int> sectorstagged(int tag) {
        std::vector<int> list;
        for (int s = 0; s < sectortotal; ++s)
            if (sectors[s].primarytag == tag) list.push_back(s);
        return list;
    }
    struct Box {
        int32_t minx, miny, maxx, maxy;
    };
    // The smallest box around the sector's points.
    static Box bounds(int s) {
        Box box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (int w : wallsof(s)) {
            box.minx = std::min(box.minx, walls[w].x);
            box.maxx = std::max(box.maxx, walls[w].x);
            box.miny = std::min(box.miny, walls[w].y);
            box.maxy = std::max(box.maxy, walls[w].y);
        }
        return box;
    }
    // The average of the sector's points, as the game's door effects take it.
    static std::pair<int32_t, int32_t> centre(int s) {
        int64_t x = 0, y = 0;
        for (int w : wallsof(s)) {
            x += walls[w].x;
            y += walls[w].y;
        }
        return {static_cast<int32_t>(x / sectors[s].wallcount),
                static_cast<int32_t>(y / sectors[s].wallcount)};
    }

    MapStart start{};
    std::vector<int> used;
};

TEST_F(DemoLevel, HoldsEveryFeatureTheGameGivesAMeaning) {
    EXPECT_GE(sectortotal, 40);
    std::set<int> sectortags, walltags, spritetags, tiles, walltiles, maskedtiles, kinds;
    int masked = 0, translucent = 0, blocking = 0, mirrors = 0, slopedfloors = 0,
        slopedceilings = 0, sky89 = 0, sky93 = 0, pools = 0, floormirrors = 0, sleepers = 0,
        awake = 0;
    for (int s = 0; s < sectortotal; ++s) {
        const SectorRec& sector = sectors[s];
        sectortags.insert(sector.primarytag);
        sky89 += (sector.ceilingflags & PLANE_SKY) && sector.ceilingtile == 89;
        sky93 += (sector.ceilingflags & PLANE_SKY) && sector.ceilingtile == 93;
        pools += sector.primarytag == 4 && sector.floortile == 34;
        floormirrors += sector.floortile == 166;
        slopedfloors += (sector.floorflags & PLANE_SLOPED) && sector.floorslope != 0;
        slopedceilings += (sector.ceilingflags & PLANE_SLOPED) && sector.ceilingslope != 0;
    }
    for (int w = 0; w < walltotal; ++w) {
        const WallRec& wall = walls[w];
        walltags.insert(wall.primarytag);
        walltiles.insert(wall.tile);
        if (wall.primarytag == 2) maskedtiles.insert(wall.maskedtile);
        if (wall.othersector < 0) continue;
        masked += (wall.flags & WALL_MASKED) && !(wall.flags & WALL_TRANSLUCENT);
        translucent += (wall.flags & WALL_TRANSLUCENT) != 0;
        blocking += (wall.flags & WALL_BLOCKINGPORTAL) && wall.maskedtile != 165;
        mirrors += wall.maskedtile == 165 && (wall.flags & WALL_BLOCKINGPORTAL);
    }
    for (int i : used) {
        spritetags.insert(sprites[i].primarytag);
        tiles.insert(sprites[i].tile);
        kinds.insert(sprites[i].flags & SPRITE_KINDMASK);
        sleepers += sprites[i].tile == 110 && sprites[i].status == 2;
        awake += sprites[i].tile == 110 && sprites[i].status == 1;
    }
    for (int tag : {1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        EXPECT_TRUE(sectortags.count(tag)) << "sector tag " << tag;
    for (int tag = 1; tag <= 8; ++tag) EXPECT_TRUE(walltags.count(tag)) << "wall tag " << tag;
    for (int tag = 1; tag <= 5; ++tag) EXPECT_TRUE(spritetags.count(tag)) << "sprite tag " << tag;
    for (int tile : {15, 66, 146}) EXPECT_TRUE(maskedtiles.count(tile)) << "switch " << tile;
    for (int tile : {76, 77, 78, 79, 101, 148, 168, 171, 110, 114, 115, 162})
        EXPECT_TRUE(tiles.count(tile)) << "sprite tile " << tile;
    for (int kind : {SPRITE_KIND_FACE, SPRITE_KIND_WALL, SPRITE_KIND_FLOOR})
        EXPECT_TRUE(kinds.count(kind)) << "sprite kind " << kind;
    EXPECT_TRUE(walltiles.count(48));
    EXPECT_TRUE(walltiles.count(90));
    EXPECT_GE(mirrors, 2);
    EXPECT_GT(masked, 0);
    EXPECT_GT(translucent, 0);
    EXPECT_GT(blocking, 0);
    EXPECT_GT(slopedfloors, 0);
    EXPECT_GT(slopedceilings, 0);
    EXPECT_GT(sky89, 0);
    EXPECT_GT(sky93, 0);
    EXPECT_GT(pools, 0);
    EXPECT_GT(floormirrors, 0);
    EXPECT_GT(sleepers, 0);
    EXPECT_GT(awake, 0);
}

struct Walk {
    std::vector<bool> seen;  // sectors reached
    std::set<int> fired;     // trigger links reached on the way
};

// Where a player can walk from `first`: through portals he fits through and steps he can
// climb, through the warp ring, and through doors: doors that he can use, and doors worked by
// a trigger once he has reached a switch, a switch sprite or a trigger sector for it (or the
// trigger was `alreadyfired`, which leaves its doors open).
Walk walkablefrom(int first, const std::set<int>& alreadyfired = {}) {
    const std::set<int> doortags = {6, 7, 8, 9, 13, 16};
    const auto ceilingat = [](int s, int32_t x, int32_t y) {
        return (sectors[s].ceilingflags & PLANE_SKY) ? SKYCEILING : ceilingheightat(s, x, y);
    };
    const auto isdoor = [&](int s) { return doortags.count(sectors[s].primarytag) != 0; };
    std::vector<int> owner(walltotal, -1);
    for (int s = 0; s < sectortotal; ++s)
        for (int w = sectors[s].firstwall; w < sectors[s].firstwall + sectors[s].wallcount; ++w) owner[w] = s;
    std::set<int> fired = alreadyfired;
    std::vector<bool> seen;
    for (;;) {
        seen.assign(sectortotal, false);
        std::vector<int> queue = {first};
        seen[first] = true;
        const auto enter = [&](int t) {
            if (seen[t]) return;
            if (isdoor(t) && sectors[t].secondarytag != 0 && !fired.count(sectors[t].secondarytag)) return;
            seen[t] = true;
            queue.push_back(t);
        };
        while (!queue.empty()) {
            const int s = queue.back();
            queue.pop_back();
            for (int w = sectors[s].firstwall; w < sectors[s].firstwall + sectors[s].wallcount; ++w) {
                const WallRec& wall = walls[w];
                if (wall.othersector < 0) continue;
                const int t = wall.othersector;
                if ((wall.flags | walls[wall.otherwall].flags) & (WALL_BLOCKING | WALL_BLOCKINGPORTAL)) continue;
                const WallRec& next = walls[wall.nextpoint];
                const int32_t mx = wall.x / 2 + next.x / 2;
                const int32_t my = wall.y / 2 + next.y / 2;
                const int32_t rise = floorheightat(s, mx, my) - floorheightat(t, mx, my);
                const int32_t highfloor = std::min(floorheightat(s, mx, my), floorheightat(t, mx, my));
                const int32_t lowceiling = std::max(ceilingat(s, mx, my), ceilingat(t, mx, my));
                const bool open = lowceiling == SKYCEILING || highfloor - lowceiling >= HEADROOM;
                if (isdoor(s) || isdoor(t) || (rise <= CLIMBLIMIT && open)) enter(t);
            }
            if (sectors[s].primarytag == 10)
                for (int t = 0; t < sectortotal; ++t)
                    if (sectors[t].primarytag == 10 && sectors[t].secondarytag == sectors[s].secondarytag) enter(t);
        }
        std::set<int> reachable = alreadyfired;
        for (int w = 0; w < walltotal; ++w)
            if (walls[w].primarytag == 2 && seen[owner[w]]) reachable.insert(walls[w].secondarytag);
        for (int i = 0; i < SPRITELIMIT; ++i)
            if (sprites[i].status < STATUSLIMIT && sprites[i].primarytag == 4 && seen[sprites[i].sector])
                reachable.insert(sprites[i].secondarytag);
        for (int s = 0; s < sectortotal; ++s)
            if ((sectors[s].primarytag == 1 || sectors[s].primarytag == 2) && seen[s])
                reachable.insert(sectors[s].secondarytag);
        if (reachable == fired) break;
        fired = reachable;
    }
    return {seen, fired};
}

// Sectors behind blocking portals are never walked into; apart from them, every area is
// reached from the start and leads back to it, except the high ledge, which must exist.
TEST_F(DemoLevel, EveryAreaCanBeWalkedToAndBack) {
    ASSERT_GE(start.sector, 0);
    const Walk there = walkablefrom(start.sector);
    int ledges = 0;
    // Whether `first` lies in an area closed all round by blocking portals and walls: the sectors
    // open to it, without a door or a warp among them.
    const auto sealedoff = [&](int first) {
        std::vector<bool> seen(sectortotal, false);
        std::vector<int> queue = {first};
        seen[first] = true;
        while (!queue.empty()) {
            const int s = queue.back();
            queue.pop_back();
            if (sectors[s].primarytag != 0 && sectors[s].primarytag != 1 && sectors[s].primarytag != 2) return false;
            for (int w : wallsof(s)) {
                const int t = walls[w].othersector;
                if (t < 0 || seen[t] ||
                    ((walls[w].flags | walls[walls[w].otherwall].flags) & (WALL_BLOCKING | WALL_BLOCKINGPORTAL)))
                    continue;
                seen[t] = true;
                queue.push_back(t);
            }
        }
        return !seen[start.sector];
    };
    for (int s = 0; s < sectortotal; ++s) {
        if (sealedoff(s)) continue;
        const bool back = walkablefrom(s, there.fired).seen[start.sector];
        if (there.seen[s] && back) continue;
        bool ledge = true;
        for (int w : wallsof(s)) {
            const int t = walls[w].othersector;
            if (t >= 0 && sectors[s].floorheight > sectors[t].floorheight - 2 * CLIMBLIMIT) ledge = false;
        }
        EXPECT_TRUE(ledge && back) << "sector " << s << (there.seen[s] ? " cannot get back" : " is out of reach");
        ledges += ledge;
    }
    EXPECT_GE(ledges, 1) << "no ledge out of a player's reach";
}

// A dead player comes back in a random untagged, roofed sector wider than 256 both ways;
// from every such sector he can walk back to the start.
TEST_F(DemoLevel, NoRespawnSpotIsATrap) {
    for (int s = 0; s < sectortotal; ++s) {
        const SectorRec& sector = sectors[s];
        if (sector.primarytag != 0 || sector.secondarytag != 0 || (sector.floorflags & PLANE_SKY)) continue;
        if (sector.floorheight - sector.ceilingheight <= 2048) continue;
        const Box box = bounds(s);
        if (box.maxx - box.minx <= 256 || box.maxy - box.miny <= 256) continue;
        EXPECT_TRUE(walkablefrom(s).seen[start.sector]) << "a player respawned in sector " << s << " is stuck";
    }
}

TEST_F(DemoLevel, MovingPartsHaveTheShapesTheirEffectsNeed) {
    // Doors, lifts and split doors start closed, and open to a head-high gap.
    for (int tag : {6, 7, 8}) {
        for (int s : sectorstagged(tag)) {
            EXPECT_EQ(sectors[s].ceilingheight, sectors[s].floorheight) << "sector " << s;
            const int above = neighbourheight(s, sectors[s].floorheight, 0, 0);
            const int below = neighbourheight(s, sectors[s].ceilingheight, HEIGHT_FLOORS, HEIGHT_NEXTBELOW);
            const int32_t top = tag == 7 ? sectors[s].ceilingheight : sectors[above].ceilingheight;
            const int32_t bottom = tag == 6 ? sectors[s].floorheight : sectors[below].floorheight;
            ASSERT_TRUE(tag == 7 || above >= 0) << "sector " << s;
            ASSERT_TRUE(tag == 6 || below >= 0) << "sector " << s;
            EXPECT_GE(bottom - top, HEADROOM) << "sector " << s;
        }
    }
    // Centre door: exactly two points on its centre lines, both at the centre when closed.
    for (int s : sectorstagged(9)) {
        const auto [cx, cy] = centre(s);
        std::vector<int> found;
        for (int w : wallsof(s))
            if (walls[w].x == cx || walls[w].y == cy) found.push_back(w);
        ASSERT_EQ(found.size(), 2u) << "sector " << s;
        for (int w : found) EXPECT_TRUE(walls[w].x == cx && walls[w].y == cy);
    }
    // Leaf door: two tagged faces through the centre, each with a pocket to slide into.
    for (int s : sectorstagged(16)) {
        const auto [cx, cy] = centre(s);
        int leaves = 0;
        for (int w : wallsof(s)) {
            if (walls[w].primarytag != 6) continue;
            ++leaves;
            const WallRec& n = walls[walls[w].nextpoint];
            const WallRec& nn = walls[n.nextpoint];
            const WallRec& nnn = walls[nn.nextpoint];
            EXPECT_EQ((walls[w].x + n.x) / 2, cx);
            EXPECT_EQ((walls[w].y + n.y) / 2, cy);
            EXPECT_NE(nnn.x - nn.x != 0 ? nnn.x - nn.x : nnn.y - nn.y, 0) << "no pocket";
        }
        EXPECT_EQ(leaves, 2);
    }
    // Swinging doors: each tagged leaf is a closed loop of four walls hinged at its point.
    for (int s : sectorstagged(13)) {
        int leaves = 0;
        for (int w : wallsof(s)) {
            if (walls[w].primarytag != 4) continue;
            ++leaves;
            int d = w;
            for (int i = 0; i < 4; ++i) d = walls[d].nextpoint;
            EXPECT_EQ(d, w);
        }
        EXPECT_GE(leaves, 1);
    }
    // Platforms: the first wall faces the surrounding sector, a marker sits at a box corner.
    for (int s : sectorstagged(12)) {
        const int outer = walls[sectors[s].firstwall].othersector;
        ASSERT_GE(outer, 0);
        const Box box = bounds(s);
        int marker = -1;
        for (int w : wallsof(s))
            if (walls[w].primarytag == 3) marker = w;
        ASSERT_GE(marker, 0);
        EXPECT_TRUE(walls[marker].x == box.minx || walls[marker].x == box.maxx);
    }
    // Trains: stops on the box, one position marker inside it at a stop, a carried car.
    for (int s : sectorstagged(15)) {
        const Box box = bounds(s);
        const auto inside = [&](int32_t x, int32_t y) {
            return x > box.minx && x < box.maxx && y > box.miny && y < box.maxy;
        };
        std::vector<int32_t> stops, positions;
        for (int w : wallsof(s)) {
            if (walls[w].primarytag != 5) continue;
            (inside(walls[w].x, walls[w].y) ? positions : stops).push_back(walls[w].x);
        }
        EXPECT_GE(stops.size(), 2u);
        ASSERT_EQ(positions.size(), 1u);
        EXPECT_TRUE(std::count(stops.begin(), stops.end(), positions[0]));
        int carried = 0;
        for (int t = 0; t < sectortotal; ++t) {
            const WallRec& first = walls[sectors[t].firstwall];
            if (t != s && inside(first.x, first.y)) {
                ++carried;
                EXPECT_NE(sectors[t].floorheight, sectors[s].floorheight);
            }
        }
        EXPECT_GE(carried, 1);
    }
    // Carousels turn inner sectors: every wall is shared with the surrounding floor.
    for (int s : sectorstagged(14))
        for (int w : wallsof(s)) EXPECT_GE(walls[w].othersector, 0);
    // Warps come in rings of at least two.
    for (int s : sectorstagged(10)) {
        int partners = 0;
        for (int t : sectorstagged(10)) partners += t != s && sectors[t].secondarytag == sectors[s].secondarytag;
        EXPECT_GE(partners, 1) << "sector " << s;
    }
    // Mirrors look into a sector of their own.
    for (int w = 0; w < walltotal; ++w) {
        if (walls[w].maskedtile != 165) continue;
        EXPECT_TRUE(walls[w].flags & WALL_BLOCKINGPORTAL);
        ASSERT_GE(walls[w].othersector, 0);
        EXPECT_FALSE(sectors[walls[w].othersector].floorflags & PLANE_SKY);
    }
    // Every trigger (switch walls and sprites, trigger sectors) operates something.
    std::set<int> operated;
    for (int s = 0; s < sectortotal; ++s)
        if (sectors[s].primarytag != 1 && sectors[s].primarytag != 2 && sectors[s].primarytag != 10)
            operated.insert(sectors[s].secondarytag);
    for (int i : used)
        if (sprites[i].primarytag == 2 && sprites[i].status == 0) operated.insert(sprites[i].secondarytag);
    std::vector<int> triggers;
    for (int w = 0; w < walltotal; ++w)
        if (walls[w].primarytag == 2) triggers.push_back(walls[w].secondarytag);
    for (int i : used)
        if (sprites[i].primarytag == 4) triggers.push_back(sprites[i].secondarytag);
    for (int s : sectorstagged(1)) triggers.push_back(sectors[s].secondarytag);
    for (int s : sectorstagged(2)) triggers.push_back(sectors[s].secondarytag);
    for (int tag : triggers) {
        EXPECT_NE(tag, 0);
        EXPECT_TRUE(operated.count(tag)) << "trigger " << tag << " operates nothing";
    }
}

}  // namespace

#endif
