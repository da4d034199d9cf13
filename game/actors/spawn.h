// Making the sprites that actors and weapons leave behind them.
#pragma once

#include <cstdint>

// A new sprite of `status` in `sector` at (x, y, z) showing `tile`: every other field 0 (no
// owner: `ownerid` -1), its previous position its position, seen on the map where its sector is.
// -1 when the sprite lists are full or the sector or status is not one.
int spawnsprite(int sector, int status, int32_t x, int32_t y, int32_t z, int16_t tile);

// A flash (status 5) at (x, y, z): tile 105, shade -4, clip radius 32, scale 64 x 64, timer 31.
int spawnflash(int sector, int32_t x, int32_t y, int32_t z);
