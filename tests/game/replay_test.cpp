// Instant replay: the recording played from the level start reaches the same place, restarts
// at its end, and the replay's own view keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/app.h"
#include "game/commandline.h"
#include "game/effects/usesector.h"
#include "game/player/input.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/recording.h"
#include "game/replay.h"
#include "game/worldhash.h"
#include "sound/config.h"
#include "system/keyboard.h"
#include "system/system.h"
#include "system/timer.h"
#include "system/video.h"
#include "tests/support/movementworld.h"
#include "world/tiles.h"

namespace {

class Replay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fillmovementtables(); }
    void SetUp() override {
        std::memset(keystate, 0, sizeof keystate);
        // Levels start without art, as in a game whose tiles000.art is missing: whatever was
        // loaded before may sit in a cache that has been released since.
        std::memcpy(savedwidths, tilewidth, sizeof tilewidth);
        std::memcpy(savedheights, tileheight, sizeof tileheight);
        std::memset(tilewidth, 0, sizeof tilewidth);
        std::memset(tileheight, 0, sizeof tileheight);
        ASSERT_NE(getcwd(previousdirectory, sizeof previousdirectory), nullptr);
        MapPlan plan = fixtureoneroomplan();
        plan.sprites.clear();
        const std::string path = writeplanfile(plan, "replay.map");
        ASSERT_EQ(chdir(path.substr(0, path.rfind('/')).c_str()), 0);
        std::strcpy(mapname, "replay.map");
        startsystem();
        modefullscreen = 0;
        makesingleplayerlist();
        // As a new program starts: nothing of games played before in this process.
        for (PlayerRec& player : players) player = PlayerRec{};
        lastuse = NearTagRec{-1, -1, -1, 0};
        loadlevel(mapname);
        spawnplayer(0);
        recordedcount = 0;
        recordingon = 1;
        tickcount = 0;
    }
    void TearDown() override {
        stopsystem();
        std::memcpy(tilewidth, savedwidths, sizeof tilewidth);
        std::memcpy(tileheight, savedheights, sizeof tileheight);
        ASSERT_EQ(chdir(previousdirectory), 0);
        std::strcpy(mapname, "vozuzaro.map");
        recordedcount = 0;
        recordingon = 1;
        samplingenabled = false;
        std::memset(keystate, 0, sizeof keystate);
    }
    // Runs the ticks that fall due when the timer reaches the next tick.
    static void nexttick() {
        tickcount = gameclock + TICKSPERMOVE;
        runreplayticks();
    }
    char previousdirectory[PATH_MAX];
    int16_t savedwidths[TILELIMIT], savedheights[TILELIMIT];
};

TEST_F(Replay, PlaysTheRecordingFromTheStartAndRestartsAtItsEnd) {
    const PlayerRec start = players[0];
    constexpr int TICKS = 40;
    for (int t = 0; t < TICKS; t++) {
        playermove[0] = {60, static_cast<int8_t>(t % 7 - 3), static_cast<int8_t>(t % 5 * 6 - 12), 0, 0};
        queueplayermoves();
        runtick();
    }
    ASSERT_EQ(recordedcount, TICKS);
    const PlayerRec end = players[0];
    ASSERT_TRUE(end.x != start.x || end.y != start.y);

    samplingenabled = true;
    startreplay();
    EXPECT_FALSE(samplingenabled);
    EXPECT_EQ(recordingon, 0);
    nexttick();
    EXPECT_EQ(replayposition, 1) << "the first due tick restarts the level";
    EXPECT_EQ(tickcount, 0);
    EXPECT_EQ(gameclock, TICKSPERMOVE);
    for (int t = 1; t < TICKS; t++) nexttick();
    EXPECT_EQ(replayposition, TICKS);
    EXPECT_EQ(players[0].x, end.x);
    EXPECT_EQ(players[0].y, end.y);
    EXPECT_EQ(players[0].angle, end.angle);
    EXPECT_EQ(players[0].sector, end.sector);
    EXPECT_EQ(recordedcount, TICKS) << "nothing is recorded while replaying";

    players[0].x += 100;
    nexttick();
    EXPECT_EQ(replayposition, 1) << "the end of the recording starts it over";
    EXPECT_EQ(gameclock, TICKSPERMOVE);
}

// The play fires a small shot at its first tick and ends with fire held in mid-jump: the replay
// must not start from that, or its first press would count as held.
TEST_F(Replay, GoesThroughTheRecordedWorldsTickByTick) {
    constexpr int TICKS = 60;
    constexpr uint16_t SHOOT = BUTTON_FIRE | 1 << BUTTON_WEAPONSHIFT;
    uint64_t recorded[TICKS];
    for (int t = 0; t < TICKS; t++) {
        const uint16_t buttons = (t % 20 < 3 || t >= TICKS - 3 ? SHOOT : 0) | (t % 20 >= 16 ? BUTTON_RISE : 0);
        playermove[0] = {static_cast<int8_t>(t % 9 - 4), 40, 0, 0, buttons};
        queueplayermoves();
        runtick();
        recorded[t] = worldhash();
    }
    ASSERT_NE(players[0].verticalvelocity, 0);
    ASSERT_NE(players[0].previousbuttons & BUTTON_FIRE, 0);

    startreplay();
    for (int t = 0; t < TICKS; t++) {
        nexttick();
        ASSERT_EQ(worldhash(), recorded[t]) << "tick " << t;
    }
}

TEST_F(Replay, AnEmptyRecordingReloadsTheLevelAtEveryDueTick) {
    recordedmoves[0][0] = {};
    const int32_t startx = players[0].x;
    startreplay();
    for (int t = 0; t < 3; t++) {
        players[0].x = startx + 500;
        nexttick();
        EXPECT_EQ(players[0].x, startx) << t;
        EXPECT_EQ(replayposition, 1) << t;
        EXPECT_EQ(gameclock, TICKSPERMOVE) << t;
    }
}

TEST_F(Replay, BothShiftsAndRStartItAndEscapeEndsTheProcess) {
    // A quit request sets Escape; with the hot key held the loop enters the replay, which ends
    // the process instead of returning.
    EXPECT_EXIT(
        {
            keystate[KEYCODE_LEFTSHIFT] = keystate[KEYCODE_RIGHTSHIFT] = keystate[0x13] = 1;
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            const int result = runmainloop();
            std::exit(result == 0 ? 7 : 8);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Replay, ViewKeysCycleThePlayerAndItsViewMode) {
    firstplayer = 0;
    nextplayer[0] = 1;
    nextplayer[1] = -1;
    playercount = 2;
    viewedplayer = 1;
    players[1].viewmode = 1;
    const int viewcycle = keybindings[BIND_VIEWCYCLE], twodmode = keybindings[BIND_2DMODE];
    keystate[viewcycle] = 1;
    readreplaykeys();
    EXPECT_EQ(viewedplayer, 0) << "past the last player the view wraps to the first";
    EXPECT_EQ(keystate[viewcycle], 0);
    keystate[viewcycle] = 1;
    readreplaykeys();
    EXPECT_EQ(viewedplayer, 1);
    for (int expected : {2, 3, 1}) {
        keystate[twodmode] = 1;
        readreplaykeys();
        EXPECT_EQ(players[1].viewmode, expected);
        EXPECT_EQ(keystate[twodmode], 0);
    }
    readreplaykeys();
    EXPECT_EQ(viewedplayer, 1) << "nothing without a key";
    EXPECT_EQ(players[0].viewmode, 3) << "only the viewed player's mode changes";
    makesingleplayerlist();
}

}  // namespace
