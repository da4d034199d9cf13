// Line of sight: whether a straight segment between two points passes only through open space.
#pragma once

#include <cstdint>

// 1 when the segment from (x1, y1, z1) in sector1 to (x2, y2, z2) reaches sector2 through
// portals without meeting a solid wall, a wall with flag bit 5, or a floor or ceiling at a
// crossing; 0 otherwise. Two points at the same x and y see each other only in one sector.
int lineofsight(int32_t x1, int32_t y1, int32_t z1, int sector1, int32_t x2, int32_t y2, int32_t z2,
                int sector2);
