// Perspective-correct vertical strips of sloped planes, drawn upward.
#pragma once

#include <cstdint>

// Set by the sloped-plane drawing before each strip.
extern int32_t slopeufactor, slopevfactor;  // texture change per unit of reciprocal depth
extern int32_t slopedepth;                  // depth numerator at the strip's bottom pixel
extern int32_t slopedepthstep;              // change of the depth numerator per row

// bits = xbits + 256 * ybits of a 2^xbits x 2^ybits texture; pitch is the row step (negative to
// draw upward). Takes `slopedepthstep` as a float for the strips that follow.
void setslopedspan(int32_t bits, const uint8_t* texture, int32_t pitch);

// count pixels from dest (the strip's bottom pixel) upward. The texture position is exact every
// 8 pixels, from the reciprocal of the linearly changing depth, and linear in between. Pixel j
// takes shades[-j][texel]: shades points at the bottom row's entry of a per-row table of shade
// rows. r = fastreciprocal(slopedepth >> 3).
void drawslopedspan(uint8_t* dest, int32_t r, const uint8_t* const* shades, int32_t count,
                    uint32_t u, uint32_t v);
