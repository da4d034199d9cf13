// Sky backdrops: tile 89 is one of two panels around the horizon (a day sky with mountains),
// tile 93 one of eight (a night sky with stars and hills); each wraps seamlessly across its width.
//
// The renderer puts a sky tile's middle row on the horizon and steps one texel per row at
// 320 × 200 (one per 2.4 rows at 640 × 480): a full view reaches 100 texels from the horizon to
// its edge, and looking fully up or down moves the horizon by another 100. A rolled view is
// drawn with a narrower field into a square and turned onto the screen, which reaches about 310
// texels. The tiles are 1024 texels tall so that no view reaches past either end and wraps the
// ground into the sky; the rows above the horizon are sky, the rows below the land running
// toward the viewer.
//
// Around the circle the day sky spans 512 texels and the night sky 2048, so on screen a day texel
// is about twice as wide as it is tall and a night texel about half as wide: shapes that should
// look round are drawn stretched the other way.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "tools/makedata/palettedesign.h"
#include "tools/makedata/texturepatterns.h"
#include "tools/makedata/tileset.h"

namespace {

constexpr int SKYWIDTH = 256;
constexpr int SKYHEIGHT = 1024;
constexpr int HORIZONROW = SKYHEIGHT / 2;

// A wave with `count` whole periods across the width, so that it wraps.
double wave(int x, int count, double phase) {
    return std::sin(x * count * 2.0 * std::numbers::pi / SKYWIDTH + phase);
}

// A ridge with sharpened crests: the absolute value of a wave turned upside down.
double peaks(int x, int count, double phase) { return 1.0 - std::abs(wave(x, count, phase)); }

// Height above the horizon of a skyline made of the given waves (texels, rounded).
struct Wave {
    int count;
    double amplitude, phase;
    bool sharp;
};
int skyline(int x, int base, std::initializer_list<Wave> waves) {
    double height = base;
    for (const Wave& w : waves) height += w.amplitude * (w.sharp ? peaks(x, w.count, w.phase) : wave(x, w.count, w.phase));
    return static_cast<int>(std::lround(height));
}

// Ramp level of a smooth gradient with the steps broken up by a small ordered dither, so that
// the bands between levels do not show as straight lines.
int ditheredlevel(int x, int y, double level) {
    static constexpr int ORDER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const double threshold = (ORDER[y & 3][x & 3] + 0.5) / 16.0;
    const double whole = std::floor(level);
    return static_cast<int>(whole) + (level - whole > threshold ? 1 : 0);
}

// The crest of the day sky's mountain range above the horizon.
int mountainline(int x) {
    return skyline(x, 12, {{3, 14, 1.0, true}, {5, 10, 0.3, true}, {11, 5, 2.0, true}, {23, 2, 0.7, false}});
}

Canvas daysky() {
    Canvas canvas(SKYWIDTH, SKYHEIGHT, 0);
    for (int x = 0; x < SKYWIDTH; x++) {
        // Snow-capped mountains far off, forested hills in front of them, both standing on the
        // horizon; their feet vanish into the haze of the valley below.
        const int mountains = mountainline(x);
        const int hills = skyline(x, 10, {{3, 5, 4.0, false}, {5, 4, 1.3, false}, {13, 2, 0.4, false}});
        for (int y = 0; y < SKYHEIGHT; y++) {
            const int above = HORIZONROW - y;  // texels above the horizon; negative below it
            uint8_t colour = 0;
            if (above > hills && above > mountains) {
                // Deep blue overhead paling toward a hazy horizon, with flat clouds drifting in
                // the middle heights.
                colour = rampcolour(RAMP_BLUE, ditheredlevel(x, y, 27.0 - std::min(above, 220) / 14.0));
                const int cloud = fractalnoise(x, (y * 2) % SKYHEIGHT, 32, SKYWIDTH, SKYHEIGHT, 89);
                const int fade = above < 70 ? (70 - above) : (above > 180 ? (above - 180) * 2 : 0);
                if (cloud - fade > 150) colour = rampcolour(RAMP_GREY, 21 + (cloud - fade - 150) / 10 - (above < 40 ? 2 : 0));
            } else if (above > hills) {
                // The mountains: blue with distance, lit from the left, snow above a ragged
                // snow line, paler toward their feet where the air thickens.
                const int rock = fractalnoise(x, y, 8, SKYWIDTH, SKYHEIGHT, 3) - 128;
                const int light = std::clamp(mountainline(x + 2) - mountainline(x - 2), -6, 6);
                const int depth = mountains - above;
                colour = rampcolour(RAMP_VIOLET, 10 + light / 2 - depth / 8 + rock / 48 + (above < 16 ? (16 - above) / 3 : 0));
                const int snowline = 30 + rock / 10;
                if (above > snowline) colour = rampcolour(RAMP_GREY, 25 + light / 2 + rock / 60);
            } else if (above >= -6) {
                // Wooded hills along the horizon, darker at their crests.
                const int trees = fractalnoise(x, y, 4, SKYWIDTH, SKYHEIGHT, 4) - 128;
                colour = rampcolour(RAMP_GREEN, 8 + (hills - above) / 6 + trees / 24);
            } else {
                // The valley floor running toward the viewer: meadows and darker woods, with the
                // texture growing coarser as the land comes nearer.
                const int near = -above;
                const int cell = near < 60 ? 4 : (near < 140 ? 8 : 16);
                const int land = fractalnoise(x, y, cell, SKYWIDTH, SKYHEIGHT, 5) - 128;
                const int woods = fractalnoise(x, y * 3 % SKYHEIGHT, 32, SKYWIDTH, SKYHEIGHT, 6);
                colour = rampcolour(RAMP_GREEN, 11 + land / 20 - std::min(near, 200) / 50);
                if (woods > 160) colour = rampcolour(RAMP_GREEN, 5 + land / 30);
                if (near < 12) colour = rampcolour(RAMP_GREEN, 12 + land / 32);  // haze over the distance
            }
            canvas.set(x, y, colour);
        }
    }
    return canvas;
}

Canvas nightsky() {
    Canvas canvas(SKYWIDTH, SKYHEIGHT, 0);
    for (int x = 0; x < SKYWIDTH; x++) {
        const int hills = skyline(x, 11, {{1, 5, 7.0, false}, {2, 4, 1.2, false}, {3, 3, 0.5, false}, {5, 1, 2.2, false}});
        for (int y = 0; y < SKYHEIGHT; y++) {
            const int above = HORIZONROW - y;
            uint8_t colour = 0;
            if (above > hills) {
                // Near black overhead, a faint glow along the horizon, a band of haze across the
                // sky and stars everywhere above the glow. The tile repeats eight times around,
                // so nothing in it may be unique, like a moon.
                const int haze = fractalnoise(x, y, 32, SKYWIDTH, SKYHEIGHT, 93);
                const int band = std::abs(above - 130 - static_cast<int>(40 * wave(x, 1, 0.8)));
                double level = 2.0 + std::max(0, 60 - above) / 10.0;
                if (band < 40 && haze > 120) level += (haze - 120) / 40.0 * (40 - band) / 40.0;
                colour = rampcolour(RAMP_BLUE, ditheredlevel(x, y, level));
                const int star = latticehash(x, y, 930);
                if (above > 16 && star > 252) colour = rampcolour(RAMP_GREY, 16 + (star - 252) * 3 + (band < 30 ? 3 : 0));
                if (above > 16 && star == 255 && latticehash(x, y, 931) > 192) colour = rampcolour(RAMP_GOLD, 26);
            } else if (above >= -4) {
                // Hills in silhouette, a few windows lit on their slopes.
                colour = rampcolour(RAMP_BLUE, 1);
                const int window = latticehash(x, y, 932);
                if (hills - above > 3 && window > 252) colour = rampcolour(RAMP_GOLD, 22);
            } else {
                // Dark land below the hills, the faintest texture of fields and woods.
                const int land = fractalnoise(x, y, 8, SKYWIDTH, SKYHEIGHT, 94) - 128;
                colour = rampcolour(RAMP_GREEN, ditheredlevel(x, y, 1.0 + land / 48.0 + std::min(-above, 64) / 32.0));
            }
            canvas.set(x, y, colour);
        }
    }
    return canvas;
}

}  // namespace

void drawskytiles(TileSet& tiles) {
    puttile(tiles, 89, daysky());
    puttile(tiles, 93, nightsky());
}
