// The sound library for the sound fuzzers: on the dummy device, mixed only when the fuzzer asks.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "sound/device.h"
#include "sound/library.h"

// Starts the library at `rate`; false when it cannot start.
inline bool startsilentsound(int32_t rate) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    mixbycaller = true;
    return soundlibraryinit(rate);
}
