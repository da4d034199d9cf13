// Playing effects by name: the last wave a name begins, the case fold of a-z and "{", the slot
// a 17th sound takes, the frequency a pitch gives and the volume of playsoundmix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/channels.h"
#include "sound/commandqueue.h"
#include "sound/library.h"
#include "sound/mixer.h"
#include "sound/playsound.h"
#include "sound/sound.h"
#include "sound/wavebank.h"
#include "tests/support/soundharness.h"

namespace {

const char* const NAMES[] = {"hurt.wav", "hurtbad.wav", "HURT2", "a{b", "[x", "abcdefghijklmnop", "\\", "long"};

class PlaySound : public testing::Test {
protected:
    void SetUp() override {
        std::vector<std::vector<uint8_t>> data;
        for (int i = 0; i < 8; i++) data.push_back(levelwave(i == 7 ? 50000 : 200, static_cast<uint8_t>(130 + i)));
        std::vector<WaveImage> waves;
        for (int i = 0; i < 8; i++) waves.push_back({NAMES[i], 0, 0, data[i]});
        ASSERT_TRUE(startsoundharness(11025, false, {{"WAVES.ZRQ", wavebankfile(waves)}}));
        ASSERT_EQ(wavecount, 8);
    }
    void TearDown() override { stopsoundharness(); }
    // The wave the sound of `slot` plays, by its level.
    static int playingwave(int slot) {
        const int channel = handlechannel(soundslots[slot]);
        if (channel < 0 || mixchannels[channel].data == nullptr) return -1;
        return mixchannels[channel].data[0] - 130;
    }
};

TEST_F(PlaySound, ANameSelectsTheLastWaveItBeginsWithCaseFolded) {
    struct Case {
        const char* name;
        int wave;  // -1: none
    } const cases[] = {
        {"hurt", 2},              // "HURT2" is the last beginning with "hurt"
        {"hurt.", 0},             {"HURTB", 1},  {"hurt2", 2},
        {"A[B", 3},               {"a{", 3},     // "{" folds to "[" on both sides
        {"{x", 4},                {"|", -1},     // "|" does not fold to "\"
        {"abcdefghijklmnopq", 5}, // only 16 characters are compared
        {"hurtx", -1},            {"zzz", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(findwave(c.name), c.wave) << c.name;
    // An empty name matches the table's last, empty entry, which plays nothing.
    EXPECT_EQ(findwave(""), WAVELIMIT - 1);
    playsound("", 4096, 256);
    renderaudio(1);
    for (int slot = 0; slot < SOUNDSLOTCOUNT; slot++) EXPECT_EQ(soundslots[slot], -1);

    playsound("hurt", 4096, 256);
    renderaudio(1);
    EXPECT_EQ(playingwave(0), 2);
}

TEST_F(PlaySound, PitchGivesTheFrequencyTruncatedAndVolumesAboveFullPlayFull) {
    struct Case {
        int32_t pitch, frequency;
    } const cases[] = {{4096, 11025}, {4097, 11027}, {8192, 22050}, {3000, 8074}, {1, 2}, {3, 8}};
    for (const Case& c : cases) {
        playsound("long", c.pitch, 256);
        renderaudio(0);
        const int channel = handlechannel(soundslots[0]);
        ASSERT_GE(channel, 0);
        EXPECT_EQ(mixchannels[channel].frequency, c.frequency) << c.pitch;
        EXPECT_EQ(mixchannels[channel].volume, 255);
        channelstop(soundslots[0]);
        renderaudio(0);
    }
    // The chat sound: 63 * 63 >> 1 = 1984 reaches the channel as full volume.
    playsoundmix("long", 4096, 63, 63);
    const std::vector<int16_t> loud = renderaudio(1);
    EXPECT_EQ(loud[0], ((137 - 128) * 256 * 255) >> 9);
    channelstop(soundslots[0]);
    playsoundmix("long", 4096, -3, 5);  // (-15) >> 1 = -8: silent
    EXPECT_EQ(renderaudio(1)[0], 0);
}

TEST_F(PlaySound, TheSeventeenthSoundReplacesTheFurthestPlayedOutsideSlotZero) {
    // Positions count samples: slot 3's sound, at twice the rate, is past slot 1's though it
    // started later; slot 0's is furthest of all but slot 0 is kept.
    for (int k = 0; k < SOUNDSLOTCOUNT; k++) {
        playsound("long", k == 3 ? 8192 : 4096, 256);
        renderaudio(10);
    }
    const std::vector<int32_t> before(soundslots, soundslots + SOUNDSLOTCOUNT);
    for (int k = 0; k < SOUNDSLOTCOUNT; k++) ASSERT_TRUE(channelisplaying(before[k])) << k;
    EXPECT_EQ(channelposition(before[3]), 2 * 130);
    playsound("hurt.", 4096, 256);
    renderaudio(1);
    for (int k = 0; k < SOUNDSLOTCOUNT; k++) {
        if (k != 3) {
            EXPECT_EQ(soundslots[k], before[k]) << k;
        }
    }
    EXPECT_FALSE(channelisplaying(before[3]));
    EXPECT_EQ(playingwave(3), 0);
}

TEST_F(PlaySound, WithEveryOtherSoundJustStartedSlotZeroIsReplaced) {
    for (int k = 0; k < SOUNDSLOTCOUNT; k++) playsound("long", 4096, 256);
    const int32_t first = soundslots[0];
    playsound("hurt.", 4096, 256);
    EXPECT_NE(soundslots[0], first);
    renderaudio(1);
    EXPECT_EQ(playingwave(0), 0);
}

TEST_F(PlaySound, WhileTheSoundIsOffNothingIsQueued) {
    stopsoundharness();
    const uint32_t queued = commandswritten.load();
    playsound("hurt", 4096, 256);
    playsoundmix("hurt", 4096, 63, 63);
    EXPECT_EQ(commandswritten.load(), queued);
}

}  // namespace
