// Starting and stopping the sound output: the device, the wave bank and the channel slots.
#pragma once

#include <cstdint>

extern bool soundon;  // the output started; every sound call is silent while it is off
extern bool musicon;  // the "music" setting as soundstart was given it

constexpr int32_t SOUNDRATEMIN = 6000;  // Hz
constexpr int32_t SOUNDRATEMAX = 48000;
constexpr char WAVEBANKNAME[] = "WAVES.ZRQ";

// Starts the output once (later calls do nothing while it is on): the rate is held to
// 6000..48000 Hz, then the device opens, the wave bank loads and all channel slots become free.
// No device, or one that refuses to open, leaves the sound off with a message; the game never
// waits on audio. The first flag is accepted and has no effect.
void soundstart(int32_t unused, int32_t music, int32_t samplerate);

// Closes the music and the output when the sound is on; the sound is off afterwards.
void soundstop();
