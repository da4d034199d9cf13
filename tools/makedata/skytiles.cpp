// Sky backdrops: tile 89 is one of two panels around the horizon (a day sky with mountains),
// tile 93 one of eight (a night sky with stars); each wraps seamlessly across its width.
#include <cmath>
#include <numbers>

#include "tools/makedata/palettedesign.h"
#include "tools/makedata/texturepatterns.h"
#include "tools/makedata/tileset.h"

namespace {

constexpr int SKYWIDTH = 256;
constexpr int SKYHEIGHT = 128;

// Ridge height at column x: sines whose periods divide the width, so the ridge wraps.
int ridge(int x, int base, int seed) {
    const double t = x * 2.0 * std::numbers::pi / SKYWIDTH;
    return base + static_cast<int>(std::lround(7.0 * std::sin(t * 2 + seed) + 4.0 * std::sin(t * 5 + seed * 2) +
                                               2.0 * std::sin(t * 11 + seed * 3)));
}

Canvas daysky() {
    Canvas canvas(SKYWIDTH, SKYHEIGHT, 0);
    for (int x = 0; x < SKYWIDTH; x++) {
        const int far = ridge(x, 88, 1), near = ridge(x, 102, 4);
        for (int y = 0; y < SKYHEIGHT; y++) {
            const int cloud = fractalnoise(x, y * 2 % SKYHEIGHT, 32, SKYWIDTH, SKYHEIGHT, 89);
            uint8_t colour = rampcolour(RAMP_BLUE, 12 + y / 8);
            if (cloud > 150 && y < 80) colour = rampcolour(RAMP_GREY, 20 + (cloud - 150) / 10);
            if (y >= far) colour = rampcolour(RAMP_VIOLET, 9 - (y - far) / 6 + (fractalnoise(x, y, 8, SKYWIDTH, SKYHEIGHT, 3) - 128) / 50);
            if (y >= far && y < far + 3) colour = rampcolour(RAMP_GREY, 26);  // snow on the far crests
            if (y >= near) colour = rampcolour(RAMP_GREEN, 7 - (y - near) / 5 + (fractalnoise(x, y, 8, SKYWIDTH, SKYHEIGHT, 4) - 128) / 40);
            canvas.set(x, y, colour);
        }
    }
    return canvas;
}

Canvas nightsky() {
    Canvas canvas(SKYWIDTH, SKYHEIGHT, 0);
    for (int x = 0; x < SKYWIDTH; x++) {
        const int hills = ridge(x, 108, 7);
        for (int y = 0; y < SKYHEIGHT; y++) {
            const int haze = fractalnoise(x, y, 32, SKYWIDTH, SKYHEIGHT, 93);
            uint8_t colour = rampcolour(RAMP_BLUE, 2 + y / 16 + (haze > 170 ? (haze - 170) / 16 : 0));
            const int star = latticehash(x, y, 930);
            if (star > 252 && y < 96) colour = rampcolour(RAMP_GREY, 20 + (star - 252) * 3);
            if (y >= hills) colour = rampcolour(RAMP_GREY, 1);
            canvas.set(x, y, colour);
        }
    }
    for (int dx = -9; dx <= 9; dx++)
        for (int dy = -9; dy <= 9; dy++) {
            const int d = dx * dx + dy * dy, shadow = (dx - 4) * (dx - 4) + (dy + 2) * (dy + 2);
            if (d <= 81 && shadow > 64) canvas.set(180 + dx, 30 + dy, rampcolour(RAMP_GOLD, 28 - d / 20));
        }
    return canvas;
}

}  // namespace

void drawskytiles(TileSet& tiles) {
    puttile(tiles, 89, daysky());
    puttile(tiles, 93, nightsky());
}
