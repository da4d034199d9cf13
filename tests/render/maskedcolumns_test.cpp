// Masked and translucent columns against a row-by-row reading of their contract, over tiles of
// many heights whose columns hold runs of transparent texels of every length.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "geometry/fixedpoint.h"
#include "render/classic/camera.h"
#include "render/classic/maskedclip.h"
#include "render/classic/maskedcolumns.h"
#include "render/classic/pixelbatch.h"
#include "render/classic/surface.h"
#include "render/classic/view.h"
#include "system/frame.h"
#include "tests/support/renderharness.h"
#include "world/palette.h"
#include "world/tiles.h"

namespace {

constexpr int WIDTH = 48, HEIGHT = 160, PITCH = 53;
constexpr int16_t TILE = 90;

// The texels of the tile under test, column by column; settile reads them through `texelat`.
std::vector<uint8_t> tiletexels;
int tileheightnow = 1;
uint8_t texelat(int x, int y) { return tiletexels[x * tileheightnow + y]; }

// Each row: texel row = position >> shift; rows past the tile's height are skipped, or wrap
// when the surface repeats; texel 255 leaves the pixel; others are shaded, and blended when
// asked. Columns outside the tile are skipped unless the surface repeats.
void referencecolumns(std::vector<uint8_t>& frame, int x0, int x1, const int32_t* scales, const int32_t* texels,
                      bool repeat, MaskedBlend blend) {
    const int width = tilewidth[TILE], height = tileheight[TILE];
    const int shift = clampshift(surfaceshift);
    for (int x = x0; x <= x1; x++) {
        const int y1 = std::max<int>(itemtop[x], 0), y2 = std::min<int>(itembottom[x], viewheight);
        if (y1 >= y2) continue;
        const int level = std::clamp((mulscale16(scales[x], surfacevisibility) >> 8) + surfaceshade, 0, shadecount - 1);
        const uint8_t* shade = lookuptables[0] + level * 256;
        int column = texels[x] + (repeat ? surfacepanx : 0);
        if (repeat) {
            column = ((column % width) + width) % width;
        } else if (column < 0 || column >= width) {
            continue;
        }
        const uint32_t step = static_cast<uint32_t>(scales[x]) * static_cast<uint32_t>(surfaceyscale);
        uint32_t position = static_cast<uint32_t>(y1 - horizon + 1) * step + static_cast<uint32_t>(surfacezoffset);
        for (int y = y1; y < y2; y++, position += step) {
            uint32_t row = position >> shift;
            if (row >= static_cast<uint32_t>(height)) {
                if (!repeat) continue;
                row %= height;
            }
            const uint8_t texel = tiletexels[column * height + row];
            if (texel == 255) continue;
            uint8_t& pixel = frame[y * PITCH + x];
            const uint8_t fresh = shade[texel];
            pixel = blend == MaskedBlend::none     ? fresh
                    : blend == MaskedBlend::normal ? blendtable[pixel * 256 + fresh]
                                                   : blendtable[fresh * 256 + pixel];
        }
    }
}

TEST(MaskedColumns, MatchARowByRowReference) {
    RenderHarness harness(WIDTH, HEIGHT, PITCH);
    setviewwindow(0, 0, WIDTH - 1, HEIGHT - 1);
    lockframe();
    frameorigin = framebase;
    setframepitch(PITCH);
    std::mt19937 random(2024);
    auto between = [&](int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t>(low, high)(random); };
    const int heights[] = {1, 3, 7, 8, 9, 15, 16, 17, 37, 64, 100, 128, 200};
    for (int trial = 0; trial < 400; trial++) {
        const int height = heights[trial % std::size(heights)], width = static_cast<int>(between(1, 6));
        // Runs of transparent and opaque texels from one texel to longer than the column.
        tileheightnow = height;
        tiletexels.assign(static_cast<size_t>(width) * height, 0);
        const int longest = static_cast<int>(between(1, 24));
        for (int c = 0; c < width; c++) {
            bool clear = between(0, 1) == 1;
            for (int y = 0; y < height;) {
                const int run = static_cast<int>(between(1, longest));
                for (int r = 0; r < run && y < height; r++, y++) {
                    tiletexels[c * height + y] = clear ? 255 : static_cast<uint8_t>(between(0, 254));
                }
                clear = !clear;
            }
        }
        harness.settile(TILE, width, height, texelat);

        surfacetile = TILE;
        surfaceshift = static_cast<int16_t>(tilesurfaceshift(TILE) - between(0, 2));
        surfaceyscale = 1;
        surfacezoffset = static_cast<int32_t>(between(INT32_MIN, INT32_MAX));
        surfacevisibility = static_cast<int32_t>(between(0, 1 << 12));
        surfaceshade = static_cast<int32_t>(between(-4, 8));
        surfacepanx = static_cast<int32_t>(between(0, 255));
        horizon = static_cast<int32_t>(between(-50, HEIGHT + 50));
        const bool repeat = trial % 3 == 0;
        const auto blend = static_cast<MaskedBlend>(trial % 7 == 1 ? 1 : (trial % 7 == 2 ? 2 : 0));
        // Per column: less than a texel a row (walked by runs), a texel or more a row, or
        // upward; item rows anywhere, also outside the view.
        const int64_t texel = int64_t{1} << clampshift(surfaceshift);
        std::vector<int32_t> scales(WIDTH), texels(WIDTH);
        for (int x = 0; x < WIDTH; x++) {
            const int kind = static_cast<int>(between(0, 9));
            const int64_t step = kind < 6 ? between(1, texel - 1) : (kind < 9 ? between(texel, INT32_MAX) : between(INT32_MIN, -1));
            scales[x] = static_cast<int32_t>(step);
            texels[x] = static_cast<int32_t>(between(-2, width + 1));
            itemtop[x] = static_cast<int16_t>(between(-10, HEIGHT));
            itembottom[x] = static_cast<int16_t>(between(itemtop[x], HEIGHT + 10));
        }
        for (uint8_t& pixel : harness.frame) pixel = static_cast<uint8_t>(between(0, 255));
        std::vector<uint8_t> expected = harness.frame;
        const int x0 = static_cast<int>(between(0, WIDTH - 1)), x1 = static_cast<int>(between(x0, WIDTH - 1));
        referencecolumns(expected, x0, x1, scales.data(), texels.data(), repeat, blend);
        drawmaskedcolumns(x0, x1, scales.data(), texels.data(), repeat, blend);
        ASSERT_EQ(harness.frame, expected) << "trial " << trial << ", height " << height;
    }
    unlockframe();
    frameorigin = nullptr;
}

}  // namespace
