// When a portal stops a body: a step too high to climb or a ceiling too low to pass.
#pragma once

#include <cstdint>

constexpr int32_t STEPHEIGHT = 256;  // rises and drops of up to this much never block

// Whether the portal `wall` of `sector` blocks a body at height z, judged at (px, py): the
// other floor more than STEPHEIGHT higher and not sky while z is below its top less
// `footroom`, or the other ceiling more than STEPHEIGHT lower and not sky while z is above
// its underside plus `headroom`.
bool portalblocksbody(int sector, int wall, int32_t px, int32_t py, int32_t z, int32_t headroom,
                      int32_t footroom);
