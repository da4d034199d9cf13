// Pushing a body out of the walls it overlaps.
#pragma once

#include <cstdint>

constexpr int PUSHLIMIT = 32;  // the push that exhausts the budget moves the body but fails

// Pushes the body at (x, y) in `sector`, in 8-unit steps along each wall's normal, out of
// every wall whose square of half-size `bodyradius` - 4 it overlaps from the front: solid
// walls, walls whose flags meet the mask's low half, and portals whose step or ceiling is out
// of reach at height z. Passes alternate between walking the walls forward and backward
// until one pass pushes nothing. 0 when free; -1 when PUSHLIMIT pushes did not free it (the
// sector is then as it was before the last push) or the sector is invalid.
int pushclear(int32_t &x, int32_t &y, int32_t z, int16_t &sector, int32_t bodyradius,
              int32_t headroom, int32_t footroom, uint32_t clipmask);
