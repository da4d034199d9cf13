// The tile of a floor or ceiling: animated, marked as drawn, made resident, and the
// power-of-two size that the span routines address inside it.
#pragma once

#include <cstdint>

struct PlaneTileRec {
    int32_t tile;           // the tile drawn, after animation
    const uint8_t* pixels;  // resident pixels
    int32_t xbits, ybits;   // the spans address 2^xbits columns of 2^ybits texels
};

// Fills `plane` for a plane's tile number (numbers outside the tile range draw tile 0). The
// tile counts as drawn even when it has no pixels. Without `markanimated` (flat planes) the
// plane's own tile is marked and must have pixels before it is animated; with it (sloped
// planes) the animation frame is marked and judged. Returns false when there is nothing to draw.
bool prepareplanetile(int32_t tile, bool markanimated, PlaneTileRec& plane);

// A left shift by `shift` that wraps in 32 bits; a negative shift moves right instead.
inline int32_t shiftwrapped(int32_t value, int32_t shift) {
    if (shift < 0) return value >> (shift < -31 ? 31 : -shift);
    return static_cast<int32_t>(static_cast<uint32_t>(value) << (shift > 31 ? 31 : shift));
}
// a * b wrapping in 32 bits.
inline int32_t mulwrapped(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
