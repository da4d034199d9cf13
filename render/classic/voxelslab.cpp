// Voxel slab routine.
#include "render/classic/voxelslab.h"

#include <cstring>

#include "render/classic/pixelbatch.h"

void setvoxelslab(int32_t pitch, const uint8_t* shade) {
    pixelbatch.voxelpitch = pitch;
    pixelbatch.voxelshade = shade;
}

namespace {

// Rows of a fixed-width piece; the width is a template argument so that the stores unroll.
template <int Width>
void slabpiece(uint32_t position, int32_t count, uint32_t step, const uint8_t* run, uint8_t* dest) {
    if constexpr (Width == 1) {
        drawvoxelslabcolumn(position, count, step, run, dest);
    } else {
        const int32_t pitch = pixelbatch.voxelpitch;
        const uint8_t* shade = pixelbatch.voxelshade;
        for (int32_t r = 0; r < count; r++) {
            const uint8_t colour = shade[run[position >> 16]];
            std::memset(dest, colour, Width);
            position += step;
            dest += pitch;
        }
    }
}

}  // namespace

void drawvoxelslab(int32_t width, uint32_t position, int32_t count, uint32_t step,
                   const uint8_t* run, uint8_t* dest) {
    // Split into 1-, 2- and 4-pixel pieces aligned on their own size.
    while (width > 0) {
        const uintptr_t address = reinterpret_cast<uintptr_t>(dest);
        if ((address & 1) != 0 || width == 1) {
            slabpiece<1>(position, count, step, run, dest);
            dest += 1;
            width -= 1;
        } else if ((address & 2) != 0 || width < 4) {
            slabpiece<2>(position, count, step, run, dest);
            dest += 2;
            width -= 2;
        } else {
            slabpiece<4>(position, count, step, run, dest);
            dest += 4;
            width -= 4;
        }
    }
}
