// Floor and ceiling heights at a point, and the neighbouring sector at the next height.
#pragma once

#include <cstdint>

// z of the sector's ceiling or floor at (x, y). A plane without its sloped flag, or one
// whose first wall has no length, is flat at its stored height; a sloped plane rises by its
// slope (1/4096 per unit) across the sector's first wall.
int32_t ceilingheightat(int sector, int32_t x, int32_t y);
int32_t floorheightat(int sector, int32_t x, int32_t y);
void sectorheightsat(int sector, int32_t x, int32_t y, int32_t &ceilingz, int32_t &floorz);

constexpr int HEIGHT_FLOORS = 1;     // `which`: compare floor heights (otherwise ceilings)
constexpr int HEIGHT_NEXTBELOW = 1;  // `direction`: next greater z (otherwise next smaller z)

// The sector across one of `sector`'s walls whose floor (or ceiling) is the nearest height
// strictly below (greater z) or strictly above (smaller z) `referencez`. Stored heights are
// compared, even for sloped planes; among equal heights the first wall's neighbour wins.
// -1 when no neighbour qualifies or `sector` is not in use.
int neighbourheight(int sector, int32_t referencez, int which, int direction);
