// Masked and translucent texture columns.
#include "render/classic/maskedcolumns.h"

#include <algorithm>

#include "geometry/fixedpoint.h"
#include "render/classic/camera.h"
#include "render/classic/maskedclip.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/surface.h"
#include "render/classic/tileuse.h"
#include "system/frame.h"
#include "world/engine.h"
#include "world/palette.h"
#include "world/tiles.h"

namespace {

template <MaskedBlend Blend>
void drawcolumnrows(uint8_t* dest, int32_t count, uint32_t position, uint32_t step, int32_t shift,
                    const uint8_t* texels, uint32_t height, bool repeat, const uint8_t* shade) {
    const int32_t pitch = pixelbatch.pitch;  // the tile's own row step while drawing into a tile
    for (int32_t i = 0; i < count; i++, position += step, dest += pitch) {
        uint32_t row = position >> shift;
        if (row >= height) {
            if (!repeat) continue;
            row %= height;
        }
        const uint8_t texel = texels[row];
        if (texel == 255) continue;
        if constexpr (Blend == MaskedBlend::none) {
            *dest = shade[texel];
        } else {
            *dest = blendpixel<Blend == MaskedBlend::reverse>(blendtable, *dest, shade[texel]);
        }
    }
}

}  // namespace

void drawmaskedcolumns(int32_t x0, int32_t x1, const int32_t* scales, const int32_t* texels,
                       bool repeat, MaskedBlend blend) {
    const int32_t tile = validtile(surfacetile);
    const int32_t width = tilewidth[tile], height = tileheight[tile];
    if (width <= 0 || height <= 0 || x0 > x1 || frameorigin == nullptr) return;
    if (tilepixels[tile] == nullptr) fetchtile(tile);
    marktileused(tile);
    const uint8_t* pixels = tilepixels[tile];
    const uint8_t* shades = lookuptables[shadedpalette(surfacepalette)];
    if (pixels == nullptr || shades == nullptr || (blend != MaskedBlend::none && blendtable == nullptr)) return;
    const int32_t shift = clampshift(surfaceshift);
    for (int32_t x = x0; x <= x1; x++) {
        const int32_t y1 = std::max<int32_t>(itemtop[x], 0);
        const int32_t y2 = std::min<int32_t>(itembottom[x], viewheight);
        if (y1 >= y2) continue;
        int32_t level = (mulscale16(scales[x], surfacevisibility) >> 8) + surfaceshade;
        level = std::clamp<int32_t>(level, 0, shadecount - 1);
        const uint8_t* shade = shades + level * 256;
        int32_t column = texels[x] + (repeat ? surfacepanx : 0);
        if (repeat) {
            column = ((column % width) + width) % width;
        } else if (column < 0 || column >= width) {
            continue;
        }
        const uint8_t* columntexels = pixels + int64_t{column} * height;
        const uint32_t step = static_cast<uint32_t>(scales[x]) * static_cast<uint32_t>(surfaceyscale);
        const uint32_t position =
            static_cast<uint32_t>(y1 - horizon + 1) * step + static_cast<uint32_t>(surfacezoffset);
        uint8_t* dest = frameorigin + rowoffsets[y1] + x;
        switch (blend) {
            case MaskedBlend::none:
                drawcolumnrows<MaskedBlend::none>(dest, y2 - y1, position, step, shift, columntexels, height, repeat, shade);
                break;
            case MaskedBlend::normal:
                drawcolumnrows<MaskedBlend::normal>(dest, y2 - y1, position, step, shift, columntexels, height, repeat, shade);
                break;
            case MaskedBlend::reverse:
                drawcolumnrows<MaskedBlend::reverse>(dest, y2 - y1, position, step, shift, columntexels, height, repeat, shade);
                break;
        }
    }
    callgameservice();
}
