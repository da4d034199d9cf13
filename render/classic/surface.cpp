// The surface being drawn.
#include "render/classic/surface.h"

#include "geometry/fixedpoint.h"
#include "world/palette.h"
#include "world/tiles.h"

// Keeps the current surface's drawing state in globals and derives its shift, visibility and
// palette from the tables.
int32_t surfaceflags;
int16_t surfacetile;
int32_t surfacepanx, surfacepany;
int32_t surfaceshade;
int32_t surfacevisibility;
int32_t surfacepalette;
int16_t surfaceshift;
int32_t surfaceyscale;
int32_t surfacezoffset;

int16_t tilesurfaceshift(int32_t tile) {
    int32_t k = tilesizebits[tile] >> 4;
    // With size bits 6 and height 100, 64 differs from 100, so k becomes 7 and the result is 25.
    if ((1 << k) != tileheight[tile]) k++;
    return static_cast<int16_t>(32 - k);
}

int32_t sectorvisibility(int32_t visibility, uint8_t visrange) {
    if (visrange == 0) return visibility;
    // A visrange of 16 doubles the visibility, while 240 wraps to a factor of 0.
    return mulscale4(visibility, (visrange + 16) & 255);
}

int32_t shadedpalette(int32_t palette) {
    return palette >= 0 && palette < LOOKUPLIMIT && lookuptables[palette] != nullptr ? palette : 0;
}
