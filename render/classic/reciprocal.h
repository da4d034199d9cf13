// Reciprocals without a division, through the reciprocal table.
#pragma once

#include <cstdint>

// Approximately 2^30 / x: x as a float 2^e * (1 + f) (rounded to nearest); the top 11 bits of
// f select table entry m = 2^41 / (m + 2048), shifted right by e mod 32; all bits inverted for
// a negative x.
int32_t fastreciprocal(int32_t x);
// The same from a float's own bits, with the shift reduced by `shiftless`.
int32_t floatreciprocal(float value, int32_t shiftless);
