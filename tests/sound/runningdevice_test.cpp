// The sound on a running device: SDL's audio thread mixes while the game thread starts effects,
// restarts slots and keeps the music supplied, as in the game. The sounds end and free their
// channels, and the music is consumed. (Built with ThreadSanitizer this shows the two threads
// share nothing unguarded.)
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "sound/device.h"
#include "sound/library.h"
#include "sound/music.h"
#include "sound/musicbuffer.h"
#include "sound/playsound.h"
#include "tests/support/soundharness.h"
#include "tools/builder/oggwriter.h"

namespace {

constexpr int32_t RATE = 22050;

std::vector<uint8_t> shorttone() {
    std::vector<float> samples(RATE / 4);
    for (size_t i = 0; i < samples.size(); i++) samples[i] = 0.5f * std::sin(0.1f * static_cast<float>(i));
    return encodeoggvorbis(samples.data(), static_cast<int64_t>(samples.size()), 1, RATE, 0.4f, 5);
}

bool anyslotplaying() {
    for (const int32_t handle : soundslots)
        if (channelisplaying(handle)) return true;
    return false;
}

TEST(RunningDevice, EffectsStartedWhileTheDeviceMixesEndAndTheMusicIsConsumed) {
    const std::vector<uint8_t> beep = levelwave(400, 170), hum = levelwave(4000, 90);
    const std::vector<WaveImage> waves = {{"beep.wav", 0, 0, beep}, {"hum.wav", 0, 0, hum}};
    ASSERT_TRUE(startsoundharness(RATE, true, {{"WAVES.ZRQ", wavebankfile(waves)}, {"neatsong.ogg", shorttone()}}));
    musicopen("neatsong.ogg");
    musicplay();
    ASSERT_TRUE(musicplaying);
    const uint32_t readatstart = musicframesread.load();
    SDL_PauseAudioDevice(audiodevice, 0);

    // More sounds than slots, so that slots are taken over while their sounds still play.
    for (int k = 0; k < 120; k++) {
        playsound(k % 3 == 0 ? "hum" : "beep", 3000 + 40 * k, 64 + k);
        musicupdate();
        if (k % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int wait = 0; wait < 300 && musicframesread.load() == readatstart; wait++) {
        musicupdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(musicframesread.load(), readatstart);
    musicstop();
    // The longest wave lasts under half a second at the lowest pitch used.
    for (int wait = 0; wait < 300 && anyslotplaying(); wait++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(anyslotplaying());
    stopsoundharness();
}

}  // namespace
