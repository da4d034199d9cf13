// Masked and translucent texture columns.
#include "render/classic/maskedcolumns.h"

#include <algorithm>
#include <bit>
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
inline void putpixel(uint8_t* dest, uint8_t texel, const uint8_t* shade, const uint8_t* table) {
    if constexpr (Blend == MaskedBlend::none) {
        *dest = shade[texel];
    } else {
        *dest = blendpixel<Blend == MaskedBlend::reverse>(table, *dest, shade[texel]);
    }
}

// Every row, with the texel rows past the end skipped or repeated.
template <MaskedBlend Blend>
void drawcheckedrows(uint8_t* dest, std::ptrdiff_t pitch, int32_t count, uint32_t position, uint32_t step,
                     int32_t shift, const uint8_t* texels, uint32_t height, bool repeat, const uint8_t* shade,
                     const uint8_t* table) {
    for (int32_t i = 0; i < count; i++, position += step, dest += pitch) {
        uint32_t row = position >> shift;
        if (row >= height) {
            if (!repeat) continue;
            row %= height;
        }
        const uint8_t texel = texels[row];
        if (texel != 255) putpixel<Blend>(dest, texel, shade, table);
    }
}

// The first texel row from `row` on (at most `height`) that is opaque when `clear`, else
// transparent: eight texels at a time, the first byte that ends the run found from its bits.
inline uint32_t runend(const uint8_t* texels, uint32_t row, uint32_t height, bool clear) {
    constexpr uint64_t LOWBITS = 0x0101010101010101, HIGHBITS = 0x8080808080808080;
    // Bytes of `eight` (little-endian) that end the run: in a clear run the opaque ones, whose
    // inverted bytes are not zero; in an opaque run the transparent ones, whose inverted bytes
    // are zero, the lowest of them marked exactly by the zero-byte test (higher marks may be false).
    auto endsin = [clear](uint64_t eight) {
        const uint64_t inverted = ~eight;
        return clear ? inverted : (inverted - LOWBITS) & eight & HIGHBITS;
    };
    auto firstend = [](uint64_t ends) { return static_cast<uint32_t>(std::countr_zero(ends)) / 8; };
    for (; row + 8 <= height; row += 8) {
        uint64_t eight = 0;
        std::memcpy(&eight, texels + row, 8);
        const uint64_t ends = endsin(eight);
        if (ends != 0) return row + firstend(ends);
    }
    if (row >= height) return height;
    if (height < 8) {
        while (row < height && (texels[row] == 255) == clear) row++;
        return row;
    }
    // The last eight texels of the column, those before `row` shifted out; the bytes shifted in
    // past the end read as transparent, ending an opaque run at the end.
    uint64_t eight = 0;
    std::memcpy(&eight, texels + height - 8, 8);
    eight = ~(~eight >> (8 * (row + 8 - height)));
    const uint64_t ends = endsin(eight);
    if (ends == 0) return height;
    return std::min(row + firstend(ends), height);
}

// The n rows of a stretch of the column from dest downward, every texel drawn; with `Tested`
// the transparent ones are left out.
template <MaskedBlend Blend, bool Tested>
inline void drawstretchrows(uint8_t* dest, std::ptrdiff_t pitch, int32_t n, uint32_t p, uint32_t step, int32_t shift,
                            const uint8_t* texels, const uint8_t* shade, const uint8_t* table) {
    auto put = [shade, table](uint8_t* d, uint8_t texel) {
        if (!Tested || texel != 255) putpixel<Blend>(d, texel, shade, table);
    };
    if (shift < 16) {
        for (uint8_t* const end = dest + n * pitch; dest != end; dest += pitch, p += step) put(dest, texels[p >> shift]);
        return;
    }
    // Four rows a step, the texel rows read from the low halves of the lanes; the last one to
    // three rows from the lanes of one more step.
    Lanes lanes = {p, p + step, p + 2 * step, p + 3 * step};
    const uint32_t step4 = 4 * step;
    const Lanes steps = {step4, step4, step4, step4};
    const std::ptrdiff_t pitch3 = 3 * pitch;
    for (uint8_t* const quadsend = dest + (n & ~3) * pitch; dest != quadsend; dest += 4 * pitch) {
        const auto texelrows = reinterpret_cast<HalfLanes>(lanes >> shift);
        lanes += steps;
        put(dest, texels[texelrows[0]]);
        put(dest + pitch, texels[texelrows[2]]);
        put(dest + 2 * pitch, texels[texelrows[4]]);
        put(dest + pitch3, texels[texelrows[6]]);
    }
    if ((n & 3) == 0) return;
    const auto texelrows = reinterpret_cast<HalfLanes>(lanes >> shift);
    switch (n & 3) {
        case 3:
            put(dest + 2 * pitch, texels[texelrows[4]]);
            [[fallthrough]];
        case 2:
            put(dest + pitch, texels[texelrows[2]]);
            [[fallthrough]];
        default:
            put(dest, texels[texelrows[0]]);
            break;
    }
}

// Rows whose texel rows all lie inside the column and grow by less than one a row: the column
// is walked by runs of transparent and of opaque texels, the transparent runs skipped whole
// and the opaque ones drawn without testing each texel.
template <MaskedBlend Blend>
void drawrunrows(uint8_t* dest, std::ptrdiff_t pitch, int32_t count, uint32_t position, uint32_t step,
                 int32_t shift, const uint8_t* texels, uint32_t height, const uint8_t* shade, const uint8_t* table) {
    for (int32_t i = 0; i < count;) {
        const uint32_t p = position + static_cast<uint32_t>(i) * step;
        const uint32_t row = p >> shift;
        const bool clear = texels[row] == 255;
        const uint32_t end = runend(texels, row + 1, height, clear);
        // The first row whose texel row reaches `end`.
        const int64_t distance = (int64_t{end} << shift) - position;
        const auto next = static_cast<int32_t>(std::min<int64_t>((distance + step - 1) / step, count));
        if (!clear) drawstretchrows<Blend, false>(dest + i * pitch, pitch, next - i, p, step, shift, texels, shade, table);
        i = next;
    }
}

// The rows of one column. A position walks up through 2^32 once per pass down the texture
// column; in each pass the rows whose texel rows lie inside the column form one stretch, found
// first, so that its rows need no test against the column's height: walked by runs when the
// column grows by less than a texel a row, else texel by texel. Columns stepping upward or
// repeated without filling the whole position range are drawn row by row.
template <MaskedBlend Blend>
void drawcolumnrows(uint8_t* dest, std::ptrdiff_t pitch, int32_t count, uint32_t position, uint32_t step,
                    int32_t shift, const uint8_t* texels, uint32_t height, bool repeat, const uint8_t* shade,
                    const uint8_t* table) {
    constexpr int64_t PASS = int64_t{1} << 32;
    const int64_t span = std::min(int64_t{height} << shift, PASS);  // the valid part of a pass
    if (step == 0 || static_cast<int32_t>(step) < 0 || (repeat && span < PASS)) {
        drawcheckedrows<Blend>(dest, pitch, count, position, step, shift, texels, height, repeat, shade, table);
        return;
    }
    const auto rows = static_cast<uint32_t>(span >> shift);
    const bool byruns = step < (uint32_t{1} << shift);
    const int64_t reach = position + int64_t{count} * step;
    for (int64_t start = 0; start < reach; start += PASS) {
        const int64_t first = std::max<int64_t>((start - position + step - 1) / step, 0);
        const int64_t last = std::min<int64_t>((start + span - position + step - 1) / step, count);
        if (first >= last) continue;
        const uint32_t at = position + static_cast<uint32_t>(first) * step;
        const auto n = static_cast<int32_t>(last - first);
        if (byruns) {
            drawrunrows<Blend>(dest + first * pitch, pitch, n, at, step, shift, texels, rows, shade, table);
        } else {
            drawstretchrows<Blend, true>(dest + first * pitch, pitch, n, at, step, shift, texels, shade, table);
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
    const std::ptrdiff_t pitch = pixelbatch.pitch;  // the tile's own row step while drawing into a tile
    const uint8_t* table = blendtable;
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
                drawcolumnrows<MaskedBlend::none>(dest, pitch, y2 - y1, position, step, shift, columntexels, height, repeat, shade, table);
                break;
            case MaskedBlend::normal:
                drawcolumnrows<MaskedBlend::normal>(dest, pitch, y2 - y1, position, step, shift, columntexels, height, repeat, shade, table);
                break;
            case MaskedBlend::reverse:
                drawcolumnrows<MaskedBlend::reverse>(dest, pitch, y2 - y1, position, step, shift, columntexels, height, repeat, shade, table);
                break;
        }
    }
    callgameservice();
}
