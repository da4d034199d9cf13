// The world's pseudo-random generator; identical on every machine of a network game.
#pragma once

#include <cstdint>

extern uint32_t randomseed;  // state of `nextrandom`; the game sets it to 17 when a map starts

// Advances the seed (seed * 27584621 + 1, wrapping in 32 bits) and returns its top 16 bits.
int32_t nextrandom();
