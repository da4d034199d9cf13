// The masked pass through the polygonal back ends: sprites of the three alignments, masked
// walls, and 2D tiles.
#pragma once

#include <cstdint>

// Draws sortedsprites[index] of the masked pass.
void polydrawsprite(int32_t index);
// Draws entry `index` of maskedwalls.
void polydrawmaskedwall(int32_t index);
// Draws a 2D tile whose corners (texels (0, 0), (w, 0), (w, h), (0, h)) lie at the screen
// points x, y, clipped to the inclusive rectangle left..right, top..bottom.
void polydrawtile2d(const double* x, const double* y, int32_t tile, int32_t shade, int32_t palette, uint8_t flags,
                    int32_t left, int32_t top, int32_t right, int32_t bottom);
