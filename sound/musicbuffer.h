// The decoded music waiting for the mixer: a ring of stereo 16-bit frames at the stream's own
// rate, filled by the game thread and emptied by the mixer, without locks.
#pragma once

#include <atomic>
#include <cstdint>

constexpr uint32_t MUSICBUFFERFRAMES = 65536;  // a power of two; about 1.5 s at 44100 Hz
extern int16_t musicbuffer[MUSICBUFFERFRAMES * 2];
extern std::atomic<uint32_t> musicframeswritten;  // advanced only by the game thread
extern std::atomic<uint32_t> musicframesread;     // advanced only by the mixer

// Frames the game thread may still write.
uint32_t musicbufferspace();

// Game thread: appends one frame; the caller checked the space.
inline void putmusicframe(int16_t left, int16_t right, uint32_t index) {
    const uint32_t slot = index & (MUSICBUFFERFRAMES - 1);
    musicbuffer[2 * slot] = left;
    musicbuffer[2 * slot + 1] = right;
}

// Drops everything buffered; only while no mixer runs.
void emptymusicbuffer();
