// The world's pseudo-random generator.
#include "geometry/random.h"

uint32_t randomseed = 17;

int32_t nextrandom() {
    randomseed = randomseed * 27584621u + 1u;
    return static_cast<int32_t>(randomseed >> 16);
}
