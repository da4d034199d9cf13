// Voxel slabs: rectangles whose rows step through one run of voxel colours.
#pragma once

#include <cstdint>

void setvoxelslab(int32_t pitch, const uint8_t* shade);
// width x count pixels from dest; row r is shade[run[(position + r * step) >> 16]] in every
// column of the rectangle.
void drawvoxelslab(int32_t width, uint32_t position, int32_t count, uint32_t step,
                   const uint8_t* run, uint8_t* dest);
