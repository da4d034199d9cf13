// The music ring between the decoder and the mixer.
#include "sound/musicbuffer.h"

// Holds the ring and its two running frame counters; written minus read, in unsigned arithmetic,
// is the fill, so it stays right when a counter wraps.
int16_t musicbuffer[MUSICBUFFERFRAMES * 2];
std::atomic<uint32_t> musicframeswritten{0};
std::atomic<uint32_t> musicframesread{0};

uint32_t musicbufferspace() {
    return MUSICBUFFERFRAMES - (musicframeswritten.load(std::memory_order_relaxed) -
                                musicframesread.load(std::memory_order_acquire));
}

void emptymusicbuffer() {
    musicframeswritten.store(musicframesread.load(std::memory_order_acquire), std::memory_order_release);
}
