// The actors on the generated demo level: in the den a player shoots a sleeping monster with a
// large shot, which goes off and leaves its health behind, and breaks a pod with small shots
// until a creature hatches. Views of the fight are saved as pictures to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "game/actors/actors.h"
#include "game/app.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "geometry/angles.h"
#include "geometry/sectorsearch.h"
#include "geometry/spriteposition.h"
#include "tests/support/demolevel.h"
#include "tests/support/playerview.h"
#include "world/palette.h"
#include "world/records.h"
#include "world/spritelists.h"
#include "world/tables.h"
#include "world/tiles.h"

#ifdef TORVEX_DATA_DIR

namespace {

void tick(const MoveRec &move = {}) {
    playermove[0] = move;
    queueplayermoves();
    runtick();
}

MoveRec fire(int weapon) { return {0, 0, 0, 0, static_cast<uint16_t>(BUTTON_FIRE | weapon << BUTTON_WEAPONSHIFT)}; }

// Player 0 at (x, y) on the floor of his sector, facing (tx, ty).
void placeplayer(int32_t x, int32_t y, int32_t tx, int32_t ty) {
    PlayerRec &me = players[0];
    me.x = x;
    me.y = y;
    locatesector(x, y, me.sector);
    me.z = sectors[me.sector].floorheight - PLAYEREYEHEIGHT;
    me.angle = static_cast<int16_t>(vectorangle(tx - x, ty - y));
    setspriteposition(me.sprite, me.x, me.y, me.z + PLAYEREYEHEIGHT);
}

int projectiles() {
    int count = 0;
    for (int i = statusfirstsprite[STATUS_PROJECTILE]; i >= 0; i = statusnextsprite[i]) count++;
    return count;
}

int nearest(int status, int16_t tile, int32_t x, int32_t y) {
    int best = -1;
    int64_t bestdistance = INT64_MAX;
    for (int i = statusfirstsprite[status]; i >= 0; i = statusnextsprite[i]) {
        if (sprites[i].tile != tile) continue;
        const int64_t dx = sprites[i].x - x, dy = sprites[i].y - y, distance = dx * dx + dy * dy;
        if (distance < bestdistance) {
            best = i;
            bestdistance = distance;
        }
    }
    return best;
}

TEST(DemoLevelActors, InTheDenALargeShotKillsAMonsterAndSmallShotsHatchAPod) {
    char previous[PATH_MAX];
    ASSERT_NO_FATAL_FAILURE(readdemodata(previous));
    const std::string pictures = std::string(TORVEX_TEST_OUTPUT_DIR) + "/den";
    std::filesystem::remove_all(pictures);
    std::filesystem::create_directories(pictures);
    makesingleplayerlist();
    ASSERT_EQ(setuplevel("vozuzaro.map"), 0);
    spawnplayer(0);
    PlayerRec &me = players[0];
    me.previousbuttons = 0;

    // Behind the den's sleeping monsters, which face its far wall.
    placeplayer(3840, 15872, 2816, 14592);
    ASSERT_EQ(sectors[me.sector].floorheight, 0) << "standing in the den";
    const int monster = nearest(STATUS_SLEEPER, MONSTERTILE, 2816, 14592);
    ASSERT_GE(monster, 0);
    me.ammom = 3;
    saveplayerview(pictures + "/1-aim.png", me.horizon, true);
    tick(fire(3));
    for (int k = 0; k < 4; k++) tick();
    saveplayerview(pictures + "/2-flight.png", me.horizon, true);
    int k = 0;
    for (; k < 60 && projectiles() > 0; k++) tick();
    saveplayerview(pictures + "/3-blast.png", me.horizon, true);
    EXPECT_EQ(sprites[monster].status, STATUS_DROPPEDITEM) << "it died into a health pickup";
    EXPECT_EQ(sprites[monster].tile, HEALTHHEARTTILE);
    EXPECT_EQ(me.ammom, 2);

    // A pod by the west wall, shot until it hatches.
    placeplayer(1536, 13056, 384, 13056);
    const int pod = nearest(STATUS_INERT, PODTILE, 384, 13056);
    ASSERT_GE(pod, 0);
    for (int shot = 0; shot < 6 && sprites[pod].tile == PODTILE; shot++) {
        me.horizon = 80;
        me.angle = static_cast<int16_t>(vectorangle(sprites[pod].x - me.x, sprites[pod].y - me.y));
        tick(fire(1));
        for (int t = 0; t < 12; t++) tick();
    }
    EXPECT_EQ(sprites[pod].tile, CREATURETILE);
    EXPECT_EQ(sprites[pod].status, STATUS_CREATURE);
    for (int t = 0; t < 30; t++) tick();
    saveplayerview(pictures + "/4-hatched.png", me.horizon, true);
    ASSERT_EQ(chdir(previous), 0);
}

}  // namespace

#endif
