// The 16 output channels: what the mixer plays on each, what it reports back, and the game
// thread's record of the sounds it started.
#pragma once

#include <atomic>
#include <cstdint>

constexpr int CHANNELLIMIT = 16;

// Owned by the mixer thread.
struct MixChannel {
    const uint8_t* data;  // the sample's bytes; null when the channel is idle
    int32_t length;
    int32_t loopstart;
    int32_t loopend;      // 0 = not looped
    uint64_t position;    // in samples, 32 fractional bits
    uint64_t step;        // position advance per output frame, 32 fractional bits
    int32_t frequency;    // Hz
    int32_t volume;       // 0..255
    uint32_t serial;      // the use of the channel this sound belongs to
    bool paused;
};
extern MixChannel mixchannels[CHANNELLIMIT];

// The mixer's word on each channel after every block it renders: the serial of the sound it
// last held (bits 32..63), bit 31 set once that sound has ended, and its whole-sample position.
extern std::atomic<uint64_t> channelreports[CHANNELLIMIT];
constexpr uint64_t CHANNELENDED = uint64_t{1} << 31;

// Owned by the game thread: the serial of the latest sound started on each channel, and whether
// the game still counts it as playing (false once stopped or never started).
extern uint32_t channelserials[CHANNELLIMIT];
extern bool channelstarted[CHANNELLIMIT];

// A channel handle names the channel and the use of it, so that a handle kept after its sound
// ended or was replaced no longer reaches the channel's new sound.
constexpr int32_t CHANNELSERIALMASK = 0x7FFFFFF;
inline int32_t channelhandle(int channel, uint32_t serial) {
    return static_cast<int32_t>((serial & CHANNELSERIALMASK) << 4) | channel;
}

// The channel a handle names while it is still that channel's latest use, else -1.
int handlechannel(int32_t handle);

// Every channel idle, on both sides; only while no mixer runs.
void resetchannels();
