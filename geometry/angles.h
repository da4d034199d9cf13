// Angles of vectors and rotation of points; 2048 angle units to a turn, 0 along +x, 512 along +y.
#pragma once

#include <cstdint>

// The angle 0..2047 of the vector (dx, dy) from the arctangent table; (0, 0) gives 0, and
// the axes and diagonals give their exact angles.
int32_t vectorangle(int32_t dx, int32_t dy);

// (x, y) rotated about (pivotx, pivoty) by `angle` (any value; taken modulo 2048) with the
// sine table's 14-bit fractions.
void rotatearound(int32_t pivotx, int32_t pivoty, int32_t x, int32_t y, int32_t angle,
                  int32_t &outx, int32_t &outy);
