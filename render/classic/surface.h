// The surface being drawn: tile, panning, shading and vertical texture mapping, shared by the
// wall, plane and masked drawing.
#pragma once

#include <cstdint>

extern int32_t surfaceflags;       // flags of the wall, plane or sprite being drawn
extern int16_t surfacetile;        // tile to draw, after animation
extern int32_t surfacepanx, surfacepany;  // panning, 0..255
extern int32_t surfaceshade;       // signed shade
extern int32_t surfacevisibility;  // distance shading, scaled by the sector's visrange
extern int32_t surfacepalette;     // palette whose shade table is used
extern int16_t surfaceshift;       // 32 - k: the top k bits of the vertical position pick the row
extern int32_t surfaceyscale;      // vertical texture step per unit of columnscale
extern int32_t surfacezoffset;     // vertical texture position at the horizon row

// 32 - k, with k = ceil(log2(height)) from the tile's size bits (1 for heights below 2).
int16_t tilesurfaceshift(int32_t tile);
// The visibility of a sector's surfaces: `visibility` scaled by (visrange + 16) & 255 / 16.
int32_t sectorvisibility(int32_t visibility, uint8_t visrange);
// The palette itself when it has a shade table, else 0.
int32_t shadedpalette(int32_t palette);
