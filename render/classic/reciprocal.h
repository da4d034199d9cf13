// Reciprocals without a division, through the reciprocal table.
#pragma once

#include <bit>
#include <cstdint>

#include "world/tables.h"

// Approximately 2^30 / x: x as a float 2^e * (1 + f) (rounded to nearest); the top 11 bits of
// f select table entry m = 2^41 / (m + 2048), shifted right by e mod 32; all bits inverted for
// a negative x.
int32_t fastreciprocal(int32_t x);
// The same from a float's own bits, with the shift reduced by `shiftless`; inline, since the
// sloped strips take one every eight pixels.
inline int32_t floatreciprocal(float value, int32_t shiftless) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const int32_t entry = reciprocaltable[(bits >> 12) & 2047];
    const int32_t exponent = static_cast<int32_t>((bits >> 23) & 255) - 127;
    const int32_t result = entry >> ((exponent - shiftless) & 31);
    return (bits >> 31) != 0 ? ~result : result;
}
