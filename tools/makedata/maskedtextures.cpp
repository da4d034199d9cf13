// Textures with transparent texels for masked walls, and glass for translucent ones.
#include <cstdlib>

#include "tools/makedata/palettedesign.h"
#include "tools/makedata/texturepatterns.h"
#include "tools/makedata/tilenumbers.h"
#include "tools/makedata/tileset.h"

namespace {

// The upright bars repeat every 16 texels and the three rails are drawn over them, so a rail
// covers the bars where they cross.
Canvas bars() {
    Canvas canvas(64, 64, TRANSPARENT);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            const int bx = x % 16;
            // Columns 6 to 9 of each 16 get levels 18, 14, 10 and 6, which makes a flat strip look
            // round and lit from the left.
            if (bx >= 6 && bx <= 9) canvas.set(x, y, rampcolour(RAMP_GREY, 18 - (bx - 6) * 4));
            if (y < 4 || (y >= 30 && y < 34) || y >= 60) canvas.set(x, y, rampcolour(RAMP_GREY, (y % 4) < 2 ? 16 : 8));
        }
    return canvas;
}

Canvas chainfence() {
    Canvas canvas(64, 64, TRANSPARENT);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            // Adding 64 keeps the left side of % from going negative: x = 0, y = 1 gives 63 % 16 =
            // 15, where -1 % 16 would be -1. The period 16 divides 64, so the wires meet across
            // the tile's borders.
            const int a = (x + y) % 16, b = (x - y + 64) % 16;
            if (a == 0 || b == 0) canvas.set(x, y, rampcolour(RAMP_GREY, 20));
            else if (a == 1 || b == 1) canvas.set(x, y, rampcolour(RAMP_GREY, 10));
        }
    return canvas;
}

// Leaded glass: cells of four colours; meant for translucent walls, so nothing is transparent.
Canvas stainedglass() {
    Canvas canvas(64, 64, 0);
    constexpr int RAMPS[4] = {RAMP_RED, RAMP_BLUE, RAMP_GOLD, RAMP_GREEN};
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            // Cells are numbered 0 to 15 by row, so all texels of a cell hash to the same ramp: x
            // = 20, y = 35 lies in cell 1 + 2 * 4 = 9.
            const int cell = (x / 16) + (y / 16) * 4;
            const int dx = std::abs(x % 16 - 8), dy = std::abs(y % 16 - 8);
            const int ramp = RAMPS[latticehash(cell, 0, 30) % 4];
            uint8_t colour = rampcolour(ramp, 18 + (fractalnoise(x, y, 8, 64, 64, 30) - 128) / 30);
            // The lead lines replace the glass colour on the cell borders and on a diagonal across
            // each corner: at (2, 4) inside a cell, dx + dy is 6 + 4 = 10.
            if (x % 16 == 0 || y % 16 == 0 || dx + dy == 10) colour = rampcolour(RAMP_GREY, 3);
            canvas.set(x, y, colour);
        }
    return canvas;
}

Canvas vines() {
    Canvas canvas(64, 64, TRANSPARENT);
    for (int strand = 0; strand < 7; strand++) {
        int x = strand * 9 + (latticehash(strand, 0, 31) % 6);
        // The length is 30 to 63 rows, so a strand hangs from the top and y never leaves the
        // canvas.
        const int length = 30 + (latticehash(strand, 1, 31) % 34);
        for (int y = 0; y < length; y++) {
            // One hash decides whether the strand shifts in this row and another picks the side.
            // The drift can carry x past the border, which is why the stem is drawn with
            // setwrapped.
            if (latticehash(strand, y, 32) < 40) x += (latticehash(strand, y, 33) & 1) ? 1 : -1;
            canvas.setwrapped(x, y, rampcolour(RAMP_GREEN, 10));
            if (y % 5 == 2) {
                fillellipse(canvas, x + 2, y, 2, 1, rampcolour(RAMP_GREEN, 16 + strand % 3 * 2));
                canvas.set(x + 3, y - 1, rampcolour(RAMP_GREEN, 22));
            }
        }
    }
    return canvas;
}

Canvas glasspane() {
    Canvas canvas(64, 64, 0);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            // The value is constant along diagonals, and 11 to 15 form the bright streak: x = 12,
            // y = 0 gives 76 % 64 = 12. Adding 64 before subtracting y keeps it positive.
            const int shine = (x + 64 - y) % 64;
            canvas.set(x, y, rampcolour(RAMP_BLUE, shine > 10 && shine < 16 ? 26 : 16));
        }
    framerect(canvas, 0, 0, 63, 63, rampcolour(RAMP_GREY, 10));
    return canvas;
}

Canvas lattice() {
    Canvas canvas(64, 64, TRANSPARENT);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            // Slats are three texels wide every 16, with the first texel lighter as a lit edge.
            // The broken corner is cut afterwards, since cutting first would let the slats fill it
            // again.
            const int cx = x % 16, cy = y % 16;
            if (cx < 3 || cy < 3) canvas.set(x, y, rampcolour(RAMP_BROWN, cx == 0 || cy == 0 ? 20 : 12));
        }
    // A broken corner.
    for (int x = 40; x < 64; x++)
        for (int y = 40; y < 64; y++)
            if ((x - 40) + (y - 40) > 20 + latticehash(x, y, 33) % 6) canvas.set(x, y, TRANSPARENT);
    return canvas;
}

}  // namespace

void drawmaskedtextures(TileSet& tiles) {
    puttile(tiles, TILE_BARS, bars());
    puttile(tiles, TILE_CHAINFENCE, chainfence());
    puttile(tiles, TILE_STAINEDGLASS, stainedglass());
    puttile(tiles, TILE_VINES, vines());
    puttile(tiles, TILE_GLASSPANE, glasspane());
    puttile(tiles, TILE_LATTICE, lattice());
}
