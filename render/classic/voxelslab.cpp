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
    const int32_t pitch = pixelbatch.voxelpitch;
    const uint8_t* shade = pixelbatch.voxelshade;
    int32_t r = 0;
    if constexpr (Width == 1) {
        // Four rows a step; each colour index is the high half of its lane.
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
    for (; r < count; r++) {
        const uint8_t colour = shade[run[position >> 16]];
        std::memset(dest, colour, Width);
        position += step;
        dest += pitch;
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
