// Animated textures: consecutive tiles whose first carries the animation in its attribute word.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "tools/makedata/palettedesign.h"
#include "tools/makedata/texturepatterns.h"
#include "tools/makedata/tilenumbers.h"
#include "tools/makedata/tileset.h"

namespace {

constexpr int FRAMES = 4;

// Lava: two noise layers drifting against each other; bright where they meet.
Canvas lava(int frame) {
    Canvas canvas(64, 64, 0);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            const int a = fractalnoise((x + frame * 16) % 64, y, 16, 64, 64, 16);
            const int b = fractalnoise(x, (y + frame * 16) % 64, 16, 64, 64, 17);
            const int heat = 255 - std::abs(a - b) * 3;
            canvas.set(x, y, heat > 160 ? rampcolour(RAMP_GOLD, 16 + (heat - 160) / 7)
                                        : rampcolour(RAMP_RED, 6 + heat / 14));
        }
    return canvas;
}

// Flowing water: wavy crests over drifting noise, scrolled down a quarter of the tile per frame
// so that the four frames loop without a jump.
Canvas water(int frame) {
    Canvas canvas(64, 64, 0);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            const int flowing = (y + 64 - frame * 16) % 64;
            const int drift = fractalnoise(x, flowing, 16, 64, 64, 21) - 128;
            const double phase = (flowing * 3 + drift / 6.0 + 4.0 * std::sin(x * std::numbers::pi / 16.0)) *
                                 std::numbers::pi / 32.0;
            const double crest = std::sin(phase);
            int level = 11 + static_cast<int>(std::lround(crest * 4.0)) + drift / 24;
            if (crest > 0.92) level += 8;
            canvas.set(x, y, rampcolour(RAMP_BLUE, level));
        }
    return canvas;
}

// A console of lamps; each frame lights a different set.
Canvas console(int frame) {
    Canvas canvas(64, 64, 0);
    drawplates(canvas, 1, 1, RAMP_GREY, 8, 60);
    fillrect(canvas, 8, 8, 55, 30, rampcolour(RAMP_PLAYER, 3));
    for (int i = 0; i < 48; i++) {
        const int x = 8 + (i % 48);
        const int h = (latticehash(i, frame, 61) % 18) + 2;
        for (int y = 30 - h; y <= 30; y++) canvas.set(x, y, rampcolour(RAMP_PLAYER, 14 + (30 - y) / 2));
    }
    for (int lamp = 0; lamp < 6; lamp++) {
        const bool lit = ((lamp + frame) % 3) == 0;
        const int ramp = lamp % 2 ? RAMP_RED : RAMP_GREEN;
        fillcircle(canvas, 12 + lamp * 8, 44, 3, rampcolour(ramp, lit ? 28 : 8));
    }
    bevelrect(canvas, 8, 8, 55, 30, 1, -5);
    return canvas;
}

void putanimation(TileSet& tiles, int first, int type, int speed, Canvas (*draw)(int)) {
    for (int frame = 0; frame < FRAMES; frame++)
        puttile(tiles, first + frame, draw(frame),
                frame == 0 ? tileattribute(FRAMES - 1, type, 0, 0, speed) : 0);
}

}  // namespace

void drawanimatedtextures(TileSet& tiles) {
    putanimation(tiles, TILE_LAVA, ANIM_FORWARD, 4, lava);
    putanimation(tiles, TILE_WATERFLOW, ANIM_FORWARD, 3, water);
    putanimation(tiles, TILE_CONSOLE, ANIM_OSCILLATE, 5, console);
}
