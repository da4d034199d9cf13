// Which sector holds a point.
#pragma once

#include <cstdint>

// 1 when (x, y) is inside the sector's loops by crossing parity, 0 when outside, -1 for a
// sector outside 0 .. sectortotal - 1. A point on an edge is decided by the sign rules of
// the crossing test, with no tolerance.
int pointinsector(int32_t x, int32_t y, int sector);

// Makes `sector` the sector holding (x, y): it stays when it already does, then its
// neighbours through its walls are tried in wall order, then every sector from the highest
// index down; -1 when no sector holds the point.
void locatesector(int32_t x, int32_t y, int16_t &sector);
