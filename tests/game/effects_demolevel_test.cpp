// The demo level's mechanisms run headless: every door, lift, sliding and swinging door opens
// and closes again, switches and triggers reach what they name, platforms, carousels and trains
// move, warps lead within their group, and a long run of the effects is the same every time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <cmath>
#include <string>
#include <vector>

#include "game/effects/animations.h"
#include "game/app.h"
#include "game/effects/effects.h"
#include "game/effects/movers.h"
#include "game/interpolation.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "geometry/angles.h"
#include "geometry/random.h"
#include "geometry/sectorsearch.h"
#include "geometry/spriteposition.h"
#include "game/effects/usesector.h"
#include "game/effects/warps.h"
#include "geometry/squareroot.h"
#include "render/classic/view.h"
#include "tests/support/demolevel.h"
#include "tests/support/playerview.h"
#include "tests/support/sinetable.h"
#include "world/mapfile.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/spritelists.h"
#include "world/tables.h"
#include "world/tiles.h"

#ifdef TORVEX_DATA_DIR

namespace {

// Lifts count as doors here, so the loops that pick their sectors with this cover lifts as well.
bool isdoor(int16_t tag) {
    return tag == SECTOR_DOOR || tag == SECTOR_LIFT || tag == SECTOR_SPLITDOOR || tag == SECTOR_CENTREDOOR ||
           tag == SECTOR_SWINGDOORS || tag == SECTOR_LEAFDOOR;
}

class DemoLevelEffects : public FilledSineTable {
protected:
    // Tests also call this by hand in the middle of their work to get the untouched map back, so
    // it must reset everything a run changes and not rely on a fresh process.
    void SetUp() override {
        const std::string path = std::string(TORVEX_DATA_DIR) + "/vozuzaro.map";
        MapStart start{};
        ASSERT_EQ(loadmapfile(path.c_str(), 0, start), 0) << path;
        // These globals are not part of the map file and would carry over from the test or run
        // before. They get fixed values before the effects are set up, the random seed above all,
        // since runs are compared with each other.
        interpolationcount = 0;
        interpolationfixedcount = 0;
        gameclock = 0;
        firstplayer = -1;
        playercount = 0;
        randomseed = 17;
        setupeffects();
        fixinterpolations();
    }
    // Door animations and swinging doors only, so that trains and triggers keep out of it.
    static void rundoors(int ticks) {
        for (int t = 0; t < ticks; t++) {
            runanimations();
            runswingdoors(nullptr, 0);
            gameclock += TICKSPERMOVE;
        }
    }
    // Door motion has two sources, the animation list and the speeds of the swinging doors, and
    // both must be at rest. Looking at the animations alone would call a door still on its swing
    // finished.
    static bool quiet() {
        if (animationcount > 0) return false;
        for (int k = 0; k < swingdoorcount; k++)
            if (swingdoors[k].speed != 0) return false;
        return true;
    }
    // Everything a door can move: its heights and every wall point of the map.
    static std::vector<int32_t> geometry(int sector) {
        // Heights come from the one sector, points from the whole map, because a moving door may
        // drag points that belong to its neighbours. Two such lists are compared exactly, so a
        // door that closes one unit off its old place fails.
        std::vector<int32_t> values{sectors[sector].ceilingheight, sectors[sector].floorheight};
        for (int w = 0; w < walltotal; w++) {
            values.push_back(walls[w].x);
            values.push_back(walls[w].y);
        }
        return values;
    }
};

// An FNV-1a hash over the raw memory of the world. It is meant for comparing two runs within one
// process, not for storing, since it changes with the layout of the records.
uint32_t worldchecksum() {
    uint32_t sum = 2166136261u;
    auto mix = [&](const void *data, size_t size) {
        const auto *bytes = static_cast<const uint8_t *>(data);
        for (size_t i = 0; i < size; i++) sum = (sum ^ bytes[i]) * 16777619u;
    };
    // Sectors and walls are hashed only as far as the map uses them, sprites as the whole array,
    // free slots included. The random seed goes in too, so a run that drew one number more differs
    // even if nothing has moved yet.
    mix(sectors, sizeof(SectorRec) * sectortotal);
    mix(walls, sizeof(WallRec) * walltotal);
    mix(sprites, sizeof sprites);
    mix(&randomseed, sizeof randomseed);
    return sum;
}

TEST_F(DemoLevelEffects, EveryKindOfMechanismIsSetUp) {
    EXPECT_GT(poolcount, 0);
    // A warp needs a partner to lead to, so fewer than two would be useless.
    EXPECT_GE(warpcount, 2);
    EXPECT_GT(scrollsectorcount + scrollwallcount, 0);
    EXPECT_GT(platformcount, 0);
    EXPECT_GT(swingdoorcount, 0);
    EXPECT_GT(carouselcount, 0);
    ASSERT_GT(traincount, 0);
    EXPECT_GE(trains[0].stopcount, 2);
    EXPECT_GT(trains[0].sectorcount, 1);
    EXPECT_GT(spinnercount, 0);
    EXPECT_GT(mirrorcount, 0);
    EXPECT_GT(floormirrorcount, 0);
    for (int m = 0; m < mirrorcount; m++) {
        // Each mirror has a tile of its own, shared by its wall and the floor of its sector:
        // mirror 2 must show MIRRORFIRSTTILE + 2 on both.
        EXPECT_EQ(walls[mirrors[m].wall].maskedtile, MIRRORFIRSTTILE + m);
        EXPECT_EQ(sectors[mirrors[m].sector].floortile, MIRRORFIRSTTILE + m);
    }
}

TEST_F(DemoLevelEffects, EveryDoorOpensAndClosesAgain) {
    int doors = 0;
    for (int s = 0; s < sectortotal; s++) {
        const int tag = sectors[s].primarytag;
        if (!isdoor(sectors[s].primarytag)) continue;
        doors++;
        // Taken anew for each door, so a door is measured against the map as it stands at its
        // turn.
        const std::vector<int32_t> closed = geometry(s);
        usesector(s);
        // Stops as soon as all is at rest, with 400 ticks as the limit for a door that never
        // settles. A door that doesn't start at all leaves the loop at once and is caught by the
        // comparison with `closed`.
        for (int t = 0; t < 400 && !quiet(); t++) rundoors(1);
        ASSERT_TRUE(quiet()) << "sector " << s << " tag " << tag;
        EXPECT_NE(geometry(s), closed) << "sector " << s << " tag " << tag << " did not open";
        usesector(s);
        for (int t = 0; t < 400 && !quiet(); t++) rundoors(1);
        EXPECT_EQ(geometry(s), closed) << "sector " << s << " tag " << tag << " did not close";
    }
    // Without a minimum the test would pass on a map in which no door was recognised.
    EXPECT_GE(doors, 6);
}

// Puts player 0, eye 8192 above the floor, `distance` in front of the middle of the wall of
// `sector`, facing it. False when that point is not inside the sector.
bool standbefore(int sector, int wall, int32_t distance) {
    const WallRec &w = walls[wall];
    const WallRec &next = walls[w.nextpoint];
    // 64 bits, because the squares of long walls added together would overflow 32.
    const int64_t dx = next.x - w.x, dy = next.y - w.y;
    const double length = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    // The wall's direction (dx, dy) turned a quarter is (-dy, dx), here scaled to `distance`. For
    // a wall from (0, 0) to (1000, 0) and distance 400 the offset is (0, 400), so the player
    // stands at (500, 400) and looks along (0, -400), back at the wall.
    const auto nx = static_cast<int32_t>(-dy * distance / length);
    const auto ny = static_cast<int32_t>(dx * distance / length);
    PlayerRec &player = players[0];
    player = PlayerRec{};
    player.x = static_cast<int32_t>((static_cast<int64_t>(w.x) + next.x) / 2) + nx;
    player.y = static_cast<int32_t>((static_cast<int64_t>(w.y) + next.y) / 2) + ny;
    // Heights grow downwards, so the eye above the floor has the smaller z.
    player.z = sectors[sector].floorheight - PLAYEREYEHEIGHT;
    player.angle = static_cast<int16_t>(vectorangle(-nx, -ny));
    player.sector = static_cast<int16_t>(sector);
    player.previoussector = player.sector;
    player.health = 100;
    player.sprite = -1;
    player.drinkwall = -1;
    // Makes player 0 the only one in the list, as the fixture leaves the list empty.
    firstplayer = 0;
    nextplayer[0] = -1;
    playercount = 1;
    // Only an answer of exactly 1 counts as inside.
    return pointinsector(player.x, player.y, sector) == 1;
}

// A sector owns a run of consecutive walls: with firstwall 10 and wallcount 4 it has walls 10 to
// 13. The answer is -1 for a wall that no sector claims.
int sectorofwall(int wall) {
    for (int s = 0; s < sectortotal; s++)
        if (wall >= sectors[s].firstwall && wall < sectors[s].firstwall + sectors[s].wallcount) return s;
    return -1;
}

// Calls playeruse directly instead of running a tick, so nothing else in the world moves. The
// previous buttons are cleared so that the key counts as newly pressed, not as held down.
void pressuse() {
    tickmove[0].buttons = BUTTON_USE;
    players[0].previousbuttons = 0;
    playeruse(0);
}

TEST_F(DemoLevelEffects, APlayerReachesEveryDoorSwitchAndFountainWithTheUseKey) {
    int doors = 0, switches = 0, fountains = 0;
    for (int w = 0; w < walltotal; w++) {
        const int own = sectorofwall(w);
        const int other = walls[w].othersector;
        // Only doors with secondary tag 0 are expected to answer the use key itself; the others
        // are left out here.
        const bool door = other >= 0 && sectors[other].secondarytag == 0 && isdoor(sectors[other].primarytag);
        const bool lever = walls[w].primarytag == WALL_SWITCH;
        const bool fountain = walls[w].primarytag == WALL_FOUNTAIN;
        if (!door && !lever && !fountain) continue;
        // Doors are met from the rooms beside them; their own inner walls are skipped.
        if (door && sectors[own].primarytag != 0) continue;
        ASSERT_TRUE(standbefore(own, w, 400)) << "wall " << w;
        const int16_t picture = walls[w].maskedtile;
        // Stops whatever is moving, so that any motion found after the press was started by it.
        animationcount = 0;
        for (int k = 0; k < swingdoorcount; k++) swingdoors[k].speed = 0;
        pressuse();
        if (door) {
            doors++;
            // Being the nearest sector found isn't enough: the door must also have begun to move,
            // by an animation or by a swing.
            EXPECT_EQ(lastuse.nearsector, other) << "door behind wall " << w;
            bool moving = animationcount > 0;
            for (int k = 0; k < swingdoorcount; k++) moving = moving || swingdoors[k].speed != 0;
            EXPECT_TRUE(moving) << "door behind wall " << w;
        }
        if (lever) {
            switches++;
            EXPECT_EQ(lastuse.nearwall, w) << "switch " << w;
            EXPECT_NE(walls[w].maskedtile, picture) << "switch " << w;
        }
        if (fountain) {
            fountains++;
            EXPECT_EQ(players[0].drinkwall, w) << "fountain " << w;
        }
        // Loads the map again, so each wall is tried on an untouched world and a door opened
        // earlier can't stand in the way.
        SetUp();
    }
    EXPECT_GE(doors, 4);
    EXPECT_GE(switches, 2);
    EXPECT_GE(fountains, 1);
}

TEST_F(DemoLevelEffects, SwitchesAndTriggersReachWhatTheyName) {
    std::vector<int> links;
    for (int w = 0; w < walltotal; w++)
        if (walls[w].primarytag == WALL_SWITCH) links.push_back(walls[w].secondarytag);
    // A status of STATUSLIMIT or more marks a free slot, whose old tags mean nothing.
    for (int i = 0; i < SPRITELIMIT; i++)
        if (sprites[i].status < STATUSLIMIT && sprites[i].primarytag == SPRITE_SWITCHTAG) links.push_back(sprites[i].secondarytag);
    for (int s = 0; s < sectortotal; s++)
        if (sectors[s].primarytag == SECTOR_TRIGGERONCE || sectors[s].primarytag == SECTOR_TRIGGERENTRY)
            links.push_back(sectors[s].secondarytag);
    EXPECT_GE(links.size(), 4u);
    for (int link : links) {
        // Clears what the link before has started; otherwise its motion would count for this one.
        animationcount = 0;
        for (int k = 0; k < swingdoorcount; k++) swingdoors[k].speed = 0;
        activatetag(link);
        bool operated = animationcount > 0;
        for (int k = 0; k < swingdoorcount; k++) operated = operated || swingdoors[k].speed != 0;
        // A turret sets no animation or door going, so for turrets it is enough that one with this
        // link exists among the sprites of status 0.
        bool turrets = false;
        for (int i = 0; i < SPRITELIMIT; i++)
            turrets = turrets || (sprites[i].status == 0 && sprites[i].primarytag == SPRITE_TURRETTAG &&
                                  sprites[i].secondarytag == link);
        EXPECT_TRUE(operated || turrets) << "link " << link << " operates nothing";
    }
}

TEST_F(DemoLevelEffects, PlatformsCarouselsAndTrainsMoveAndWarpsStayInTheirGroup) {
    // One wall point stands for the whole mechanism, the first wall of its sector.
    const int platformwall = sectors[platforms[0].sector].firstwall;
    const int carouselwall = sectors[carousels[0].sector].firstwall;
    const int32_t platformx = walls[platformwall].x, platformy = walls[platformwall].y;
    const int32_t carouselx = walls[carouselwall].x, carousely = walls[carouselwall].y;
    const int32_t trainx = trains[0].positionx;
    // The platform travels to and fro and might be back at its start after the last tick, so the
    // furthest points reached on the way are kept as well.
    int32_t minx = platformx, maxx = platformx;
    for (int t = 0; t < 600; t++) {
        runanimations();
        runsectoreffects();
        gameclock += TICKSPERMOVE;
        minx = std::min(minx, walls[platformwall].x);
        maxx = std::max(maxx, walls[platformwall].x);
        // Up to 16 units beyond either end of its track are tolerated.
        ASSERT_GE(walls[platformwall].x, platforms[0].minx - 16);
        ASSERT_LE(walls[platformwall].x, platforms[0].maxx + 16);
    }
    EXPECT_TRUE(walls[platformwall].x != platformx || walls[platformwall].y != platformy || minx != maxx);
    EXPECT_TRUE(walls[carouselwall].x != carouselx || walls[carouselwall].y != carousely);
    EXPECT_NE(trains[0].positionx, trainx);

    for (int k = 0; k < warpcount; k++) {
        const int from = warpsectors[k];
        int32_t x = 0, y = 0, z = 0;
        // `sector` goes in as the warp's own sector and comes out as the destination. The position
        // starts at zero, since only the sector and the height that come back are checked.
        int16_t angle = 0, sector = static_cast<int16_t>(from);
        warpobject(x, y, z, angle, sector);
        // Has to stop the test, because the next lines use the sector as an index.
        ASSERT_GE(sector, 0) << "warp " << from;
        EXPECT_EQ(sectors[sector].secondarytag, sectors[from].secondarytag);
        EXPECT_EQ(z, sectors[sector].floorheight - PLAYEREYEHEIGHT);
    }
}

TEST_F(DemoLevelEffects, ALongRunOfTheEffectsIsTheSameEveryTime) {
    auto run = [&]() {
        for (int t = 0; t < 1500; t++) {
            // Every sector is used at ticks 0, 300, 600, 900 and 1200, so later uses act on a
            // world already changed by the earlier ones.
            if (t % 300 == 0)
                for (int s = 0; s < sectortotal; s++) usesector(s);
            runanimations();
            runsectoreffects();
            gameclock += TICKSPERMOVE;
        }
        return worldchecksum();
    };
    const uint32_t first = run();
    // Brings back the map, the clock and the random seed. Without it the second run would begin
    // where the first one ended.
    SetUp();
    EXPECT_EQ(run(), first);
}

// Every mechanism operated by the player through whole world ticks: before each door, switch
// and fountain the player presses use, then wanders for a while on moves from `streamseed`.
uint32_t operateeverything(uint32_t streamseed) {
    const std::string path = std::string(TORVEX_DATA_DIR) + "/vozuzaro.map";
    // The player list has to exist before the level is set up, and the level before the player can
    // be spawned into it.
    makesingleplayerlist();
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and can't be
    // used in a function that returns one.
    EXPECT_EQ(setuplevel(path.c_str()), 0);
    spawnplayer(0);
    // The targets are collected before the first tick, so the walk follows the map as loaded and
    // not what the moves make of it.
    std::vector<int> targets;
    for (int w = 0; w < walltotal; w++) {
        const int other = walls[w].othersector;
        if (walls[w].primarytag == WALL_SWITCH || walls[w].primarytag == WALL_FOUNTAIN ||
            (other >= 0 && isdoor(sectors[other].primarytag) && sectors[other].secondarytag == 0 &&
             sectors[sectorofwall(w)].primarytag == 0))
            targets.push_back(w);
    }
    uint32_t state = streamseed;
    // Feeds the move in as input and runs a whole tick, unlike pressuse, so the rest of the world
    // takes part.
    auto tick = [](MoveRec move) {
        playermove[0] = move;
        queueplayermoves();
        runtick();
    };
    for (int w : targets) {
        // standbefore wipes the player record, so the sprite number is carried across it and the
        // sprite is then moved to the new place. Adding the eye height to the player's z gives the
        // floor.
        const int16_t sprite = players[0].sprite;
        standbefore(sectorofwall(w), w, 400);
        players[0].sprite = sprite;
        setspriteposition(sprite, players[0].x, players[0].y, players[0].z + PLAYEREYEHEIGHT);
        tick({0, 0, 0, 0, BUTTON_USE});
        // Releases the key for one tick, so that the next press is a new one.
        tick({0, 0, 0, 0, 0});
        for (int k = 0; k < 60; k++) {
            // The moves are taken from the upper bits, as the low bits of such a generator repeat
            // after short periods. The first value covers -128 to 127, the second 0 to 63, and use
            // is pressed at steps 0, 20 and 40 of the 60.
            state = state * 1103515245u + 12345u;
            tick({static_cast<int8_t>(state >> 24), static_cast<int8_t>((state >> 16) & 0x3F), 0, 0,
                  static_cast<uint16_t>(k % 20 == 0 ? BUTTON_USE : 0)});
        }
    }
    // The checksum covers sectors, walls, sprites and the seed but not the player record, so
    // position and health are mixed in here.
    return worldchecksum() ^ static_cast<uint32_t>(players[0].x * 31 + players[0].y * 17 + players[0].health);
}

TEST_F(DemoLevelEffects, TheSameMovesOperatingEveryMechanismGiveTheSameWorld) {
    const uint32_t first = operateeverything(5);
    EXPECT_EQ(operateeverything(5), first);
    // Guards the comparison above: a checksum blind to the moves would make equal runs prove
    // nothing.
    EXPECT_NE(operateeverything(6), first) << "the checksum sees the moves";
}

TEST(DemoLevelEffectFrames, DoorsSeenClosedAndOpen) {
    char previous[PATH_MAX];
    // A fatal failure inside the helper would only leave the helper; this wrapper makes it end the
    // test too.
    ASSERT_NO_FATAL_FAILURE(readdemodata(previous));
    makesingleplayerlist();
    ASSERT_EQ(setuplevel("vozuzaro.map"), 0);
    spawnplayer(0);
    const std::string pictures = std::string(TORVEX_TEST_OUTPUT_DIR) + "/effects";
    std::filesystem::create_directories(pictures);
    // Indexed by the tag itself, so SECTOR_LEAFDOOR has to stay the highest tag isdoor accepts. A
    // higher one would need a longer list.
    std::vector<bool> shown(SECTOR_LEAFDOOR + 1, false);
    for (int w = 0; w < walltotal; w++) {
        const int other = walls[w].othersector;
        if (other < 0 || !isdoor(sectors[other].primarytag) || sectors[sectorofwall(w)].primarytag != 0) continue;
        const int16_t tag = sectors[other].primarytag;
        // One picture pair for each kind of door is enough, taken at the first wall that leads to
        // one.
        if (shown[tag]) continue;
        shown[tag] = true;
        const int16_t sprite = players[0].sprite;
        // As far back as the room allows, so that the frame shows the whole door.
        bool inside = false;
        // Tried from far to near, and the first place inside the room is kept. If 1400 and 1000
        // fall outside and 700 fits, 400 is not tried, as it would overwrite the player's
        // position.
        for (int32_t distance : {1400, 1000, 700, 400})
            if (!inside) inside = standbefore(sectorofwall(w), w, distance);
        ASSERT_TRUE(inside) << "wall " << w;
        players[0].sprite = sprite;
        setspriteposition(sprite, players[0].x, players[0].y, players[0].z + PLAYEREYEHEIGHT);
        const std::string name = pictures + "/door-tag" + std::to_string(tag);
        const std::vector<uint8_t> closed = saveplayerview(name + "-closed.png", LEVELHORIZON);
        usesector(other);
        for (int t = 0; t < 150; t++) {
            runanimations();
            runswingdoors(nullptr, 0);
        }
        const std::vector<uint8_t> open = saveplayerview(name + "-open.png", LEVELHORIZON);
        EXPECT_NE(open, closed) << "tag " << tag;
    }
    // The working directory belongs to the whole process, so it is put back for the tests that run
    // after this one.
    ASSERT_EQ(chdir(previous), 0);
}

}  // namespace

#endif
