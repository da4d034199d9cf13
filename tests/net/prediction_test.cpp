// The local player's prediction on a slave: it follows his queued moves without changing the
// world, starts again from the player when a tick disagrees, and rides platforms and trains.
#include <gtest/gtest.h>

#include <string>

#include "game/effects/effects.h"
#include "game/effects/movers.h"
#include "game/level.h"
#include "game/loop.h"
#include "game/net/prediction.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/worldhash.h"
#include "geometry/squareroot.h"
#include "tests/support/sinetable.h"
#include "world/records.h"
#include "world/tables.h"

#ifdef TORVEX_DATA_DIR

namespace {

// The demo level with players 0 (the master) and 1 (this machine) at the start.
class PredictionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { fillsineandsqrttables(); }
    void SetUp() override {
        // The list runs 0, 1, end, and the local player is not the first in it, which makes this
        // machine a slave.
        firstplayer = 0;
        nextplayer[0] = 1;
        nextplayer[1] = -1;
        playercount = 2;
        localplayer = 1;
        const std::string path = std::string(TORVEX_DATA_DIR) + "/vozuzaro.map";
        ASSERT_EQ(setuplevel(path.c_str()), 0);
        spawnplayer(0);
        spawnplayer(1);
        // Has to follow the spawn, because the prediction starts from the place players[1] has at
        // this moment.
        resetprediction();
    }
    // Each round fills in both players' moves and queues them once, so count is the number of
    // ticks queued. Player 0 gets an empty move.
    void queue(const MoveRec& move, int count) {
        for (int k = 0; k < count; k++) {
            playermove[0] = {};
            playermove[1] = move;
            queueplayermoves();
        }
    }
};

}  // namespace

TEST_F(PredictionTest, FollowsQueuedMovesLeavesTheWorldAloneAndMatchesTheTicks) {
    ASSERT_TRUE(predictionactive());
    queue({100, 0, 30, 0, BUTTON_RUN}, 20);
    const uint64_t before = worldhash();
    predictqueuedmoves();
    EXPECT_EQ(worldhash(), before) << "prediction changes nothing of the world";
    EXPECT_EQ(prediction.count, 20);
    EXPECT_NE(prediction.x, players[1].x);
    // A copy, taken before the ticks run. Entry 19 is the place after the last of the 20 moves, so
    // it has to equal the player's place after 20 ticks.
    const PredictedPlaceRec predicted = prediction.history[19];
    for (int t = 0; t < 20; t++) runtick();
    EXPECT_EQ(players[1].x, predicted.x);
    EXPECT_EQ(players[1].y, predicted.y);
    EXPECT_EQ(players[1].angle, predicted.angle);
}

TEST_F(PredictionTest, AWrongPredictionStartsAgainFromThePlayer) {
    queue({0, 0, 0, 0, 0}, 2);
    predictqueuedmoves();
    // Only entry 0 is changed, the place that belongs to the first of the two queued moves, so the
    // single tick below finds the disagreement while one move is still waiting.
    prediction.history[0].x += 999;  // as if the master had moved him otherwise
    runtick();
    EXPECT_EQ(prediction.x, prediction.history[1].x);
    EXPECT_EQ(prediction.history[1].x, players[1].x) << "predicted again from where the tick left him";
    EXPECT_EQ(prediction.count, 2);
}

TEST_F(PredictionTest, PlatformsCarryThePredictedPlace) {
    ASSERT_GT(platformcount, 0);
    const int sector = platforms[0].sector;
    const WallRec& wall = walls[sectors[sector].firstwall];
    players[1].sector = static_cast<int16_t>(sector);
    players[1].x = wall.x;
    players[1].y = wall.y;
    resetprediction();
    const int32_t x = prediction.x, y = prediction.y;
    const int16_t order[2] = {0, 1};
    // The platforms are run directly and not through a tick, so no queued move and no comparison
    // with the history can account for the new place.
    runplatforms(order, 2);
    EXPECT_EQ(prediction.x, players[1].x);
    EXPECT_EQ(prediction.y, players[1].y);
    // Without this check the two equalities above would also hold if nothing had moved.
    EXPECT_TRUE(prediction.x != x || prediction.y != y);
}

#endif
