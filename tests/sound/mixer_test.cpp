// The mixer renders known command sequences to the samples worked out by hand: levels, volume,
// loops (played and interpolated across the loop point), pause, stop, the sum of channels and
// its clipping.
#include <gtest/gtest.h>

#include <vector>

#include "sound/library.h"
#include "sound/mixer.h"
#include "sound/wavebank.h"
#include "tests/support/soundharness.h"

namespace {

// 10 samples of distinct levels, looped over samples 4..7 in the second wave.
const std::vector<uint8_t> RAMP = {128, 140, 100, 200, 60, 180, 90, 250, 10, 128};

class Mixer : public testing::Test {
protected:
    void start(int32_t rate) {
        const std::vector<uint8_t> loud = levelwave(64, 255), low = levelwave(64, 0);
        const std::vector<WaveImage> waves = {{"ramp", 0, 0, RAMP}, {"loop", 4, 4, RAMP},
                                              {"loud", 0, 0, loud}, {"low", 0, 0, low}};
        ASSERT_TRUE(startsoundharness(rate, false, {{"WAVES.ZRQ", wavebankfile(waves)}}));
        ASSERT_EQ(mixrate, rate);
    }
    void TearDown() override { stopsoundharness(); }
    static int32_t play(int wave, int32_t hertz, int32_t volume) {
        const int32_t handle = channelplay(wavetable[wave].sample);
        channelsetfrequency(handle, hertz);
        channelsetvolume(handle, volume);
        channelsetpaused(handle, false);
        return handle;
    }
    // The level of sample value `value` at `volume`, as both sides carry it: effects play at half
    // level, 8-bit samples scaled to 16 bits.
    static int16_t level(int value, int volume) { return static_cast<int16_t>(((value - 128) * 256 * volume) >> 9); }
    static int16_t full(int value) { return level(value, 255); }
};

TEST_F(Mixer, OneChannelAtItsOwnRatePlaysEachSampleOnceThenEnds) {
    start(11025);
    const int32_t handle = play(0, 11025, 300);  // above 255: full volume
    const std::vector<int16_t> out = renderaudio(14);
    for (int i = 0; i < 14; i++) {
        const int16_t expected = i < 10 ? full(RAMP[i]) : 0;
        EXPECT_EQ(out[2 * i], expected) << i;
        EXPECT_EQ(out[2 * i + 1], expected) << i;
    }
    EXPECT_FALSE(channelisplaying(handle));
}

TEST_F(Mixer, ALoopReturnsToItsStartForEver) {
    start(11025);
    const int32_t handle = play(1, 11025, 255);
    const std::vector<int16_t> out = renderaudio(40);
    for (int i = 0; i < 40; i++) {
        const int index = i < 8 ? i : 4 + (i - 8) % 4;
        EXPECT_EQ(out[2 * i], full(RAMP[index])) << i;
    }
    EXPECT_TRUE(channelisplaying(handle));
    EXPECT_EQ(channelposition(handle), 4 + (40 - 8) % 4);
}

TEST_F(Mixer, HalfSpeedInterpolatesBetweenSamplesAndAcrossTheLoopPoint) {
    start(22050);
    play(1, 11025, 255);
    const std::vector<int16_t> out = renderaudio(32);
    // Frame 2k sits on a sample, frame 2k + 1 halfway to the next one, which after sample 7 is
    // the loop's first sample 4, not sample 8.
    const int order[] = {0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7, 4, 5, 6, 7, 4};
    for (int k = 0; k < 16; k++) {
        const int here = RAMP[order[k]] - 128, next = RAMP[order[k + 1]] - 128;
        EXPECT_EQ(out[4 * k], static_cast<int16_t>((here * 256 * 255) >> 9)) << k;
        EXPECT_EQ(out[4 * k + 2], static_cast<int16_t>(((here + next) * 128 * 255) >> 9)) << k;
    }
}

TEST_F(Mixer, VolumePauseAndStop) {
    start(11025);
    const int32_t handle = play(1, 11025, 64);
    std::vector<int16_t> out = renderaudio(3);
    for (int i = 0; i < 3; i++) EXPECT_EQ(out[2 * i], level(RAMP[i], 64)) << i;

    channelsetpaused(handle, true);
    out = renderaudio(5);
    for (int i = 0; i < 5; i++) EXPECT_EQ(out[2 * i], 0) << i;
    EXPECT_TRUE(channelisplaying(handle));
    EXPECT_EQ(channelposition(handle), 3);

    channelsetpaused(handle, false);
    out = renderaudio(2);
    EXPECT_EQ(out[0], level(RAMP[3], 64));
    EXPECT_EQ(out[2], level(RAMP[4], 64));

    channelstop(handle);
    EXPECT_FALSE(channelisplaying(handle));
    out = renderaudio(4);
    for (int i = 0; i < 4; i++) EXPECT_EQ(out[2 * i], 0) << i;
}

TEST_F(Mixer, ChannelsAddAndTheSumIsClipped) {
    start(11025);
    play(2, 11025, 100);
    play(2, 11025, 100);
    std::vector<int16_t> out = renderaudio(2);
    EXPECT_EQ(out[0], 2 * level(255, 100));
    renderaudio(64);

    for (int k = 0; k < 3; k++) play(2, 11025, 255);
    out = renderaudio(1);
    EXPECT_EQ(out[0], 32767);
    renderaudio(64);
    for (int k = 0; k < 3; k++) play(3, 11025, 255);
    out = renderaudio(1);
    EXPECT_EQ(out[1], -32768);
}

TEST_F(Mixer, AHandleOfAnEndedSoundNoLongerReachesItsChannel) {
    start(11025);
    const int32_t first = play(0, 11025, 255);
    renderaudio(20);
    const int32_t second = play(2, 11025, 255);
    EXPECT_NE(first, second);
    EXPECT_EQ(first & 15, second & 15);  // the same channel, a new use of it
    channelstop(first);                  // stale: must not stop the new sound
    channelsetvolume(first, 0);
    const std::vector<int16_t> out = renderaudio(1);
    EXPECT_EQ(out[0], full(255));
    EXPECT_FALSE(channelisplaying(first));
    EXPECT_TRUE(channelisplaying(second));
}

}  // namespace
