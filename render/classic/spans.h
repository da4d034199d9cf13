// Horizontal spans of power-of-two textures: opaque flat spans, masked and translucent spans.
#pragma once

#include <cstdint>

extern uint32_t spanstepu, spanstepv;  // per-pixel change of the span coordinates u and v
extern const uint8_t* spanshade;       // shade row of masked and translucent spans

// Texture of 2^xbits columns of 2^ybits texels for `drawflatspan`.
void setflatspan(int32_t xbits, int32_t ybits, const uint8_t* texture);
// Shade table (all levels) of `drawflatspan`.
void setflatspanshade(const uint8_t* table);
// The steps are read from `spanstepu`/`spanstepv` at every call, so there is nothing to load;
// kept for callers written for routines that latch them.
void setflatspansteps();
void setmaskedspanbits(int32_t xbits, int32_t ybits);
void settransspanbits(int32_t xbits, int32_t ybits);

// count - 1 + 1 pixels from `rightmost` leftward: pixel = shade[shadeoffset + texel] with
// texel = texture[((u >> (32 - xbits)) << ybits) + (v >> (32 - ybits))]; after each pixel
// u -= spanstepu and v -= spanstepv.
void drawflatspan(int32_t countminus1, int32_t unused, int32_t shadeoffset, uint32_t v,
                  uint32_t u, uint8_t* rightmost);
// (count << 16) >> 16 pixels from `leftmost` rightward, texels addressed as above, 255 left
// unchanged, shaded through `spanshade`; u += spanstepu and v += spanstepv per pixel.
void drawmaskedspan(const uint8_t* texture, uint32_t u, int32_t countshifted, int32_t unused,
                    uint32_t v, uint8_t* leftmost);
// As `drawmaskedspan`, blending with the frame through the translucency table.
void drawtransspan(const uint8_t* texture, uint32_t u, int32_t countshifted, int32_t unused,
                   uint32_t v, uint8_t* leftmost);
