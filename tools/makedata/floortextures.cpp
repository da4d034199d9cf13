// Floor and ceiling textures.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <algorithm>

#include "tools/makedata/palettedesign.h"
#include "tools/makedata/texturepatterns.h"
#include "tools/makedata/tilenumbers.h"
#include "tools/makedata/tileset.h"

namespace {

Canvas noisy(int w, int h, int ramp, int base, int contrast, int cell, int seed) {
    Canvas canvas(w, h, 0);
    noisefill(canvas, ramp, base, contrast, cell, seed);
    // The speckles use the next seed so that they do not follow the pattern of the noise beneath
    // them.
    speckle(canvas, 1, seed + 1);
    return canvas;
}

Canvas checker() {
    Canvas canvas(64, 64, 0);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            const bool light = ((x / 32) + (y / 32)) % 2 == 0;
            // Centres the noise on 0 and scales it down to a few levels: a value of 200 gives 2,
            // and 100 gives 0 because the division drops the fraction.
            const int n = (fractalnoise(x, y, 16, 64, 64, 8) - 128) / 32;
            uint8_t colour = light ? rampcolour(RAMP_GREY, 22 + n) : rampcolour(RAMP_RED, 9 + n);
            // The joint is drawn on the left and top edges of each square only, so it stays one
            // pixel wide where two tiles meet.
            if (x % 32 == 0 || y % 32 == 0) colour = rampcolour(RAMP_GREY, 5);
            canvas.set(x, y, colour);
        }
    return canvas;
}

Canvas grass() {
    Canvas canvas = noisy(64, 64, RAMP_GREEN, 12, 6, 16, 9);
    for (int i = 0; i < 90; i++) {
        // Dividing the hash by 4 brings a byte into 0 to 63. A blade at row 63 has its darker
        // lower pixel on row 64, which setwrapped brings round to row 0 to keep the tile seamless.
        const int x = latticehash(i, 0, 90) / 4, y = latticehash(i, 1, 90) / 4;
        canvas.setwrapped(x, y, rampcolour(RAMP_GREEN, 20));
        canvas.setwrapped(x, y + 1, rampcolour(RAMP_GREEN, 16));
    }
    return canvas;
}

Canvas plaster() {
    Canvas canvas = noisy(64, 64, RAMP_GREY, 20, 2, 32, 12);
    // A hairline crack wandering across.
    int y = 20;
    for (int x = 0; x < 64; x++) {
        // The remainder less one moves the crack by -1, 0 or 1 row per column, so it stays
        // connected. setwrapped handles a crack that wanders off the top or bottom.
        y += (latticehash(x, 0, 112) % 3) - 1;
        canvas.setwrapped(x, y, rampcolour(RAMP_GREY, 12));
    }
    return canvas;
}

Canvas beams() {
    Canvas canvas(64, 64, 0);
    drawplanks(canvas, 2, RAMP_BROWN, 11, 13);
    // A beam eight rows high across the planks: level 18 on its top row for the light, 3 on its
    // bottom row for the shadow and 9 between.
    for (int x = 0; x < 64; x++)
        for (int y = 28; y < 36; y++) canvas.set(x, y, rampcolour(RAMP_BROWN, y == 28 ? 18 : (y == 35 ? 3 : 9)));
    return canvas;
}

Canvas floorgrate() {
    Canvas canvas(64, 64, 0);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            // Bars two pixels wide, every 8 columns and every 16 rows. Their first pixel is
            // lighter than the second, and the holes are nearly black. Both spacings divide 64, so
            // the grate continues across tiles.
            const bool bar = x % 8 < 2 || y % 16 < 2;
            canvas.set(x, y, bar ? rampcolour(RAMP_GREY, x % 8 == 0 || y % 16 == 0 ? 18 : 12) : rampcolour(RAMP_GREY, 2));
        }
    return canvas;
}

Canvas slabs() {
    Canvas canvas(64, 64, 0);
    drawbricks(canvas, {32, 32, RAMP_GREY, 16, 2, RAMP_GREY, 7, 24});
    return canvas;
}

Canvas marble() {
    Canvas canvas(64, 64, 0);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            const int turbulence = fractalnoise(x, y, 32, 64, 64, 25);
            // x + y advances the sine by a full turn every 64 pixels, so the veins meet at the
            // tile edges; the noise, tiled at 64 as well, bends them.
            const double vein = std::sin((x + y) * std::numbers::pi / 32.0 + turbulence / 20.0);
            // A vein is the narrow band where the sine is near 0, drawn ten levels darker. The
            // remaining noise adds a cloudiness of a few levels.
            const int level = 24 - static_cast<int>(std::lround(std::abs(vein) < 0.15 ? 10 : 0)) +
                              (turbulence - 128) / 40;
            canvas.set(x, y, rampcolour(RAMP_GREY, level));
        }
    return canvas;
}

Canvas hextech() {
    Canvas canvas(64, 64, 0);
    noisefill(canvas, RAMP_BLUE, 8, 2, 16, 26);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            // Offset rows of diamonds approximate a honeycomb at this size.
            const int cx = (x + ((y / 16) % 2) * 8) % 16, cy = y % 16;
            // The sum of the two distances is constant along a diamond: 7 draws its outline, as at
            // cx = 8, cy = 1, and less than 2 marks a small dot in its centre.
            if (std::abs(cx - 8) + std::abs(cy - 8) == 7) canvas.set(x, y, rampcolour(RAMP_PLAYER, 20));
            if (std::abs(cx - 8) + std::abs(cy - 8) < 2) canvas.set(x, y, rampcolour(RAMP_PLAYER, 26));
        }
    return canvas;
}

Canvas carpet() {
    Canvas canvas = noisy(64, 64, RAMP_RED, 9, 2, 8, 27);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            const int dx = std::abs(x - 32), dy = std::abs(y - 32);
            // The border is tested first and so wins over the pattern; it is three pixels wide on
            // all sides, 0 to 2 and 61 to 63. The medallion is a two-pixel diamond outline with a
            // filled one in the middle.
            if (x < 3 || y < 3 || x > 60 || y > 60) canvas.set(x, y, rampcolour(RAMP_GOLD, 18));
            else if (dx + dy == 20 || dx + dy == 21) canvas.set(x, y, rampcolour(RAMP_GOLD, 22));
            else if (dx + dy < 6) canvas.set(x, y, rampcolour(RAMP_GOLD, 14));
        }
    return canvas;
}

Canvas lightpanel() {
    Canvas canvas(64, 64, 0);
    drawplates(canvas, 1, 1, RAMP_GREY, 10, 43);
    for (int x = 12; x < 52; x++)
        for (int y = 12; y < 52; y++) {
            // Distance to the nearest side of the 40-pixel light: 0 at its rim. The level climbs
            // from 20 to 30 over ten pixels and stays there, so the middle is evenly bright.
            const int edge = std::min(std::min(x - 12, 51 - x), std::min(y - 12, 51 - y));
            canvas.set(x, y, rampcolour(RAMP_GOLD, 20 + std::min(edge, 10)));
        }
    return canvas;
}

Canvas rooftiles() {
    Canvas canvas(64, 64, 0);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            // Every other row is shifted by half a tile's width. With eight rows the stagger also
            // matches when the texture repeats.
            const int row = y / 8, shift = (row % 2) * 8;
            const int cx = (x + shift) % 16 - 8, cy = y % 8;
            // Each roof tile darkens downwards and towards its sides, where cx = -8 takes off 64 /
            // 12 = 5 levels. The last row is then set to 3 regardless, as the shadow under the
            // edge.
            int level = 16 - cy - (cx * cx) / 12 + (fractalnoise(x, y, 8, 64, 64, 46) - 128) / 40;
            if (cy == 7) level = 3;
            canvas.set(x, y, rampcolour(RAMP_RED, level));
        }
    return canvas;
}

Canvas cobble() {
    Canvas canvas(128, 128, 0);
    drawstones(canvas, 8, RAMP_GREY, 14, RAMP_BROWN, 4, 11);
    return canvas;
}

// The pool surface, in the player ramp the game's ripple animation works in (192..223).
Canvas pool() {
    Canvas canvas(128, 128, 0);
    noisefill(canvas, RAMP_PLAYER, 14, 7, 32, 34);
    // Adds crests to the noise already drawn, six levels brighter where a second noise is above
    // 200. Tripling y flattens them into wide ripples, and the remainder by 128 keeps the top and
    // bottom edges matching.
    for (int x = 0; x < 128; x++)
        for (int y = 0; y < 128; y++)
            if (tilednoise(x, y * 3 % 128, 16, 128, 128, 35) > 200) shiftlevel(canvas, x, y, 6);
    return canvas;
}

}  // namespace

void drawfloortextures(TileSet& tiles) {
    puttile(tiles, 34, pool());
    puttile(tiles, TILE_CHECKER, checker());
    puttile(tiles, TILE_GRASS, grass());
    puttile(tiles, TILE_DIRT, noisy(64, 64, RAMP_BROWN, 11, 5, 16, 10));
    puttile(tiles, TILE_COBBLE, cobble());
    puttile(tiles, TILE_PLASTER, plaster());
    puttile(tiles, TILE_BEAMS, beams());
    puttile(tiles, TILE_FLOORGRATE, floorgrate());
    puttile(tiles, TILE_SLABS, slabs());
    puttile(tiles, TILE_MARBLE, marble());
    puttile(tiles, TILE_HEXTECH, hextech());
    puttile(tiles, TILE_CARPET, carpet());
    puttile(tiles, TILE_LIGHTPANEL, lightpanel());
    puttile(tiles, TILE_SAND, noisy(64, 64, RAMP_GOLD, 13, 4, 32, 45));
    puttile(tiles, TILE_ROOFTILES, rooftiles());
}
