// The network game's check that every machine computed the same world.
#pragma once

#include <cstdint>

// Non-zero when the last comparison of this machine's sync bytes with the master's found a
// difference; the screen shows "OUT OF SYNC!" while it is set.
extern int32_t syncerrorflag;
