// Warps: sending a body from one warp sector to the next of its group.
#pragma once

#include <cstdint>

// Moves a position in a warp sector to the next warp sector (cyclically, in list order) with
// the same `secondarytag`: the average of its wall points, 8192 above its floor, facing the
// midpoint of its last wall that has a sector behind it. Nothing changes when the sector is
// not a listed warp sector.
void warpobject(int32_t &x, int32_t &y, int32_t &z, int16_t &angle, int16_t &sector);

// Warps the sprite's position, angle and sector; its previous position becomes the new one so
// that drawing does not slide it across the map, and it is seen on the map where its new
// sector is.
void sendthroughwarp(int sprite);
