// Reciprocals from the reciprocal table.
#include "render/classic/reciprocal.h"

#include <bit>

#include "world/tables.h"

int32_t floatreciprocal(float value, int32_t shiftless) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const int32_t entry = reciprocaltable[(bits >> 12) & 2047];
    const int32_t exponent = static_cast<int32_t>((bits >> 23) & 255) - 127;
    const int32_t result = entry >> ((exponent - shiftless) & 31);
    return (bits >> 31) != 0 ? ~result : result;
}

int32_t fastreciprocal(int32_t x) { return floatreciprocal(static_cast<float>(x), 0); }
