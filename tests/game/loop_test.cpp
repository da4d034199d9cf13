// The move sampler's cadence against the timer, world ticks and the drawing fraction.
#include <gtest/gtest.h>

#include "game/app.h"
#include "game/loop.h"
#include "game/player/moves.h"
#include "game/player/players.h"
#include "game/recording.h"
#include "system/timer.h"

namespace {

class Sampling : public ::testing::Test {
protected:
    void SetUp() override {
        makesingleplayerlist();
        movequeueplay = 0;
        for (int32_t& fill : movequeuefill) fill = 0;
        inputclock = lastsampletick = worldticks = gameclock = 0;
        tickcount = 0;
        recordingon = 0;
        samplingenabled = true;
    }
    void TearDown() override { samplingenabled = false; }

    // What one pass of the main loop and its drawing do: the world ticks queued so far, then the
    // frame, whose drawing calls the sampler until it is no longer due. Returns the fraction.
    static int32_t mainlooppass() {
        while (movequeueplay != movequeuefill[0]) runtick();
        int32_t fraction = interpolationfraction(tickcount, lastsampletick);
        for (int32_t before = -1; before != inputclock;) {
            before = inputclock;
            gameservice();
        }
        return fraction;
    }
};

TEST_F(Sampling, OneMovePerCallEvenWhenFarBehind) {
    tickcount = 30;
    gameservice();
    EXPECT_EQ(inputclock, 3);
    EXPECT_EQ(movequeuefill[0], 1);
    EXPECT_EQ(lastsampletick, 30);
    for (int i = 0; i < 20; i++) gameservice();
    EXPECT_EQ(inputclock, 30) << "catches up one move per call and stops when level";
    EXPECT_EQ(movequeuefill[0], 10);
    samplingenabled = false;
    tickcount = 60;
    gameservice();
    EXPECT_EQ(inputclock, 30) << "no sampling while disabled";
}

TEST_F(Sampling, FortySixOrFortySevenTicksASecondWithTheFractionInRange) {
    // Frames of various lengths in timer ticks, as a fast and a slow machine would give.
    const int32_t framelengths[] = {1, 2, 1, 1, 5, 0, 3, 1, 7, 2, 1, 1, 4};
    for (int32_t second = 0; second < 5; second++) {
        int32_t ticksbefore = worldticks;
        int32_t secondend = (second + 1) * 140;
        for (int frame = 0; tickcount < secondend; frame++) {
            int32_t step = framelengths[frame % 13];
            tickcount = tickcount + step > secondend ? secondend : tickcount + step;
            int32_t fraction = mainlooppass();
            EXPECT_GE(fraction, 0);
            EXPECT_LE(fraction, 65535);
        }
        mainlooppass();
        int32_t ran = worldticks - ticksbefore;
        EXPECT_TRUE(ran == 46 || ran == 47) << "second " << second << " ran " << ran;
        EXPECT_EQ(gameclock, worldticks * 3);
    }
}

TEST(InterpolationFraction, StaysWithinOneTick) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 21845}, {2, 43690}, {3, 65535}, {9, 65535}, {-2, 0}};
    for (const auto& [since, fraction] : cases)
        EXPECT_EQ(interpolationfraction(1000 + since, 1000), fraction) << since;
}

}  // namespace
