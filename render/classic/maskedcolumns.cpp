// Masked and translucent texture columns.
#include "render/classic/maskedcolumns.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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
inline void putpixel(uint8_t* dest, uint8_t texel, const uint8_t* shade) {
    if constexpr (Blend == MaskedBlend::none) {
        *dest = shade[texel];
    } else {
        *dest = blendpixel<Blend == MaskedBlend::reverse>(blendtable, *dest, shade[texel]);
    }
}

// Every row, with the texel rows past the end skipped or repeated.
template <MaskedBlend Blend>
void drawcheckedrows(uint8_t* dest, int32_t pitch, int32_t count, uint32_t position, uint32_t step,
                     int32_t shift, const uint8_t* texels, uint32_t height, bool repeat, const uint8_t* shade) {
    for (int32_t i = 0; i < count; i++, position += step, dest += pitch) {
        uint32_t row = position >> shift;
        if (row >= height) {
            if (!repeat) continue;
            row %= height;
        }
        const uint8_t texel = texels[row];
        if (texel != 255) putpixel<Blend>(dest, texel, shade);
    }
}

// The first texel row from `row` on (at most `height`) that is opaque when `clear`, else
// transparent: eight texels at a time through the long runs.
uint32_t runend(const uint8_t* texels, uint32_t row, uint32_t height, bool clear) {
    if (!clear) {
        const void* found = row < height ? std::memchr(texels + row, 255, height - row) : nullptr;
        return found != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(found) - texels) : height;
    }
    for (uint64_t eight = 0; row + 8 <= height; row += 8) {
        std::memcpy(&eight, texels + row, 8);
        if (eight != ~uint64_t{0}) break;
    }
    while (row < height && texels[row] == 255) row++;
    return row;
}

// Rows whose texel rows all lie inside the column and grow by less than one a row: the column
// is walked by runs of transparent and of opaque texels, the transparent runs skipped whole
// and the opaque ones drawn without testing each texel.
template <MaskedBlend Blend>
void drawrunrows(uint8_t* dest, int32_t pitch, int32_t count, uint32_t position, uint32_t step,
                 int32_t shift, const uint8_t* texels, uint32_t height, const uint8_t* shade) {
    for (int32_t i = 0; i < count;) {
        uint32_t p = position + static_cast<uint32_t>(i) * step;
        uint32_t row = p >> shift;
        const bool clear = texels[row] == 255;
        const uint32_t end = runend(texels, row + 1, height, clear);
        // The first row whose texel row reaches `end`.
        const int64_t distance = (int64_t{end} << shift) - position;
        const int64_t next = std::min<int64_t>((distance + step - 1) / step, count);
        if (!clear) {
            uint8_t* d = dest + static_cast<std::ptrdiff_t>(i) * pitch;
            int32_t k = i;
            if (shift >= 16) {
                // Four rows a step, the texel rows read from the low halves of the lanes.
                Lanes lanes = {p, p + step, p + 2 * step, p + 3 * step};
                const uint32_t step4 = 4 * step;
                const Lanes steps = {step4, step4, step4, step4};
                for (; k + 4 <= next; k += 4, d += 4 * pitch) {
                    const auto texelrows = reinterpret_cast<HalfLanes>(lanes >> shift);
                    lanes += steps;
                    putpixel<Blend>(d, texels[texelrows[0]], shade);
                    putpixel<Blend>(d + pitch, texels[texelrows[2]], shade);
                    putpixel<Blend>(d + 2 * pitch, texels[texelrows[4]], shade);
                    putpixel<Blend>(d + 3 * pitch, texels[texelrows[6]], shade);
                }
                p = lanes[0];
            }
            for (; k < next; k++, p += step, d += pitch) putpixel<Blend>(d, texels[p >> shift], shade);
        }
        i = static_cast<int32_t>(next);
    }
}

// The rows of one column. A position walks up through 2^32 once per pass down the texture
// column; in each pass the rows whose texel rows lie inside the column form one stretch, found
// first, so that its rows need no test against the column's height. Columns shrunk to less
// than a row a texel, stepping upward, or repeated without filling the whole position range
// are drawn row by row.
template <MaskedBlend Blend>
void drawcolumnrows(uint8_t* dest, int32_t pitch, int32_t count, uint32_t position, uint32_t step,
                    int32_t shift, const uint8_t* texels, uint32_t height, bool repeat, const uint8_t* shade) {
    constexpr int64_t PASS = int64_t{1} << 32;
    const int64_t span = std::min(int64_t{height} << shift, PASS);  // the valid part of a pass
    if (step == 0 || static_cast<int32_t>(step) < 0 || step >= (uint32_t{1} << shift) || (repeat && span < PASS)) {
        drawcheckedrows<Blend>(dest, pitch, count, position, step, shift, texels, height, repeat, shade);
        return;
    }
    const auto rows = static_cast<uint32_t>(span >> shift);
    const int64_t reach = position + int64_t{count} * step;
    for (int64_t start = 0; start < reach; start += PASS) {
        const int64_t first = std::max<int64_t>((start - position + step - 1) / step, 0);
        const int64_t last = std::min<int64_t>((start + span - position + step - 1) / step, count);
        if (first >= last) continue;
        drawrunrows<Blend>(dest + static_cast<std::ptrdiff_t>(first) * pitch, pitch, static_cast<int32_t>(last - first),
                           position + static_cast<uint32_t>(first) * step, step, shift, texels, rows, shade);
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
    const int32_t pitch = pixelbatch.pitch;  // the tile's own row step while drawing into a tile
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
                drawcolumnrows<MaskedBlend::none>(dest, pitch, y2 - y1, position, step, shift, columntexels, height, repeat, shade);
                break;
            case MaskedBlend::normal:
                drawcolumnrows<MaskedBlend::normal>(dest, pitch, y2 - y1, position, step, shift, columntexels, height, repeat, shade);
                break;
            case MaskedBlend::reverse:
                drawcolumnrows<MaskedBlend::reverse>(dest, pitch, y2 - y1, position, step, shift, columntexels, height, repeat, shade);
                break;
        }
    }
    callgameservice();
}
