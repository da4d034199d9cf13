// Voxel slabs: rectangles whose rows step through one run of voxel colours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/classic/pixelbatch.h"

void setvoxelslab(int32_t pitch, const uint8_t* shade);
// width x count pixels from dest; row r is shade[run[(position + r * step) >> 16]] in every
// column of the rectangle.
void drawvoxelslab(int32_t width, uint32_t position, int32_t count, uint32_t step,
                   const uint8_t* run, uint8_t* dest);

// The same for a slab one pixel wide, inline for the models, which clip their slabs column by
// column and so draw one for every screen column of every slab. Four rows a step, each colour
// index the high half of its lane.
inline void drawvoxelslabcolumn(uint32_t position, int32_t count, uint32_t step, const uint8_t* run, uint8_t* dest) {
    const std::ptrdiff_t pitch = pixelbatch.voxelpitch;
    const uint8_t* shade = pixelbatch.voxelshade;
    int32_t r = 0;
    if (count >= 4) {
        Lanes lanes = {position, position + step, position + 2 * step, position + 3 * step};
        const uint32_t step4 = 4 * step;
        const Lanes steps = {step4, step4, step4, step4};
        for (; r + 4 <= count; r += 4, dest += 4 * pitch) {
            const auto halves = reinterpret_cast<HalfLanes>(lanes);
            lanes += steps;
            dest[0] = shade[run[halves[1]]];
            dest[pitch] = shade[run[halves[3]]];
            dest[2 * pitch] = shade[run[halves[5]]];
            dest[3 * pitch] = shade[run[halves[7]]];
        }
        position = lanes[0];
    }
    for (; r < count; r++, position += step, dest += pitch) *dest = shade[run[position >> 16]];
}
