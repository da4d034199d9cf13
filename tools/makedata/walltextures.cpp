// Wall textures: bricks, stone, wood, metal, trims and doors.
#include <cmath>
#include <numbers>

#include "tools/makedata/palettedesign.h"
#include "tools/makedata/texturepatterns.h"
#include "tools/makedata/tilenumbers.h"
#include "tools/makedata/tileset.h"

namespace {

// Paints the wall and door pictures into fresh canvases and stores them in the tile set under
// their tile numbers. The helpers return finished canvases by value, and drawwalltextures passes
// them to puttile. Within a helper, later passes paint over or shift the levels of earlier ones,
// so base fills come first and bevels, frames and fittings last. No state is kept between
// textures; variety comes from the seeds, which are the tile number or 100 plus it, apart from the
// extra moss noise.
Canvas bricks(int w, int h, const BrickStyle& style) {
    Canvas canvas(w, h, 0);
    drawbricks(canvas, style);
    return canvas;
}

Canvas stones(int w, int h, int cells, int ramp, int base, int mortarramp, int mortarlevel, int seed) {
    Canvas canvas(w, h, 0);
    drawstones(canvas, cells, ramp, base, mortarramp, mortarlevel, seed);
    return canvas;
}

// Stone blocks with moss creeping down from the top of each block.
Canvas mossystone() {
    // The block height of 16 must match the y % 16 below, or the moss would no longer start at the
    // block tops.
    Canvas canvas = bricks(64, 64, {32, 16, RAMP_GREY, 14, 3, RAMP_GREY, 5, 35});
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            // The threshold gets harder to pass further down a block: its first row needs noise
            // above 110, row 3 above 122, row 4 above 166 and row 15 above 210.
            const int moss = fractalnoise(x, y, 16, 64, 64, 77) + ((y % 16) < 4 ? 40 : 0) - (y % 16) * 4;
            if (moss > 150) canvas.set(x, y, rampcolour(RAMP_GREEN, 8 + (moss - 150) / 8));
        }
    return canvas;
}

Canvas pillar() {
    Canvas canvas(32, 64, 0);
    for (int x = 0; x < 32; x++) {
        // A round shaft lit from the left: brightness follows the cosine across the shaft.
        const double across = (x + 0.5) / 32.0 * 2.0 - 1.0;
        // Sampling at pixel centres keeps across inside ±0.97, so the root is never taken of a
        // negative number. The second term moves the highlight left of centre: light is 10 at x =
        // 0, peaks at 21 near x = 12 and drops to 0 at x = 31.
        const int light = static_cast<int>(std::lround(20.0 * std::sqrt(1.0 - across * across) - across * 5.0));
        for (int y = 0; y < 64; y++) {
            // Integer division truncates toward zero, so noise within 39 of 128 leaves the level
            // alone and only stronger swings show as grain.
            const int n = (fractalnoise(x, y, 8, 32, 64, 36) - 128) / 40;
            int level = 4 + light + n;
            if (x % 8 == 0) level -= 3;  // flutes
            canvas.set(x, y, rampcolour(RAMP_BROWN, level));
        }
    }
    // Runs after the shaft is painted because it shifts levels already on the canvas: the top two
    // rows by 5, the bottom two by -5.
    for (int y : {0, 1, 62, 63})
        for (int x = 0; x < 32; x++) shiftlevel(canvas, x, y, y < 2 ? 5 : -5);
    return canvas;
}

Canvas goldtrim() {
    Canvas canvas(64, 16, 0);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 16; y++) {
            // One wave takes 16 pixels, so four fit the width and the ornament continues across a
            // repeat. It swings by 3, which keeps the lines below within rows 4 to 12, clear of
            // the edge rows. At x = 4, rows 10 and 11 are bright and row 12 is their shadow.
            const int wave = static_cast<int>(std::lround(3.0 * std::sin(x * std::numbers::pi / 8.0)));
            int level = 18 + (fractalnoise(x, y, 4, 64, 16, 38) - 128) / 40;
            if (y == 0 || y == 15) level = 26;
            else if (y == 1 || y == 14) level = 8;
            else if (y == 8 + wave || y == 7 + wave) level = 28;
            else if (y == 9 + wave) level = 10;
            canvas.set(x, y, rampcolour(RAMP_GOLD, level));
        }
    return canvas;
}

Canvas techwall() {
    Canvas canvas(64, 64, 0);
    drawplates(canvas, 2, 2, RAMP_GREY, 12, 39);
    // Two vertical pipes with a highlight down one side.
    for (int pipe : {12, 44})
        for (int dx = -4; dx <= 4; dx++)
            for (int y = 0; y < 64; y++) {
                // Squaring dx rounds the pipe, and the extra 4 darkens its right half: the level
                // is 20 on the axis, 19 one pixel left and 15 one pixel right. Every 16th row is 6
                // darker, as a joint.
                const int level = 20 - dx * dx - (dx > 0 ? 4 : 0) + ((y % 16 == 0) ? -6 : 0);
                canvas.set(pipe + dx, y, rampcolour(RAMP_BLUE, level));
            }
    // The panel fills columns 26 to 37, in the gap between the pipes, which end at column 16 and
    // restart at 40. Every third diagonal is dark.
    for (int y = 20; y < 28; y++)
        for (int x = 26; x < 38; x++) canvas.set(x, y, rampcolour(RAMP_GOLD, (x + y) % 3 ? 24 : 12));
    return canvas;
}

Canvas trimpanel() {
    Canvas canvas(48, 64, 0);
    noisefill(canvas, RAMP_BROWN, 10, 3, 16, 40);
    bevelrect(canvas, 0, 0, 47, 63, 3, 5);
    bevelrect(canvas, 8, 8, 39, 55, 2, -4);
    // Four bars of four rows with four-row gaps, centred with 20 columns free on either side.
    for (int y = 16; y < 48; y += 8) fillrect(canvas, 20, y, 27, y + 3, rampcolour(RAMP_GOLD, 20));
    return canvas;
}

// A wide mural: a sun over hills in tiles framed by gold.
Canvas mural() {
    Canvas canvas(96, 64, 0);
    for (int x = 0; x < 96; x++)
        for (int y = 0; y < 64; y++) {
            // The skyline runs between rows 34 and 46 and repeats every 48 pixels, so two waves
            // fit and the left and right edges meet.
            const int hill = 40 + static_cast<int>(std::lround(6.0 * std::sin(x * std::numbers::pi / 24.0)));
            uint8_t colour;
            if (y > hill) colour = rampcolour(RAMP_GREEN, 8 + (y - hill) / 3);
            else colour = rampcolour(RAMP_BLUE, 22 - y / 5);
            const int dx = x - 60, dy = y - 22;
            // A disc of radius 9 that fades from level 27 at its centre to 21 at the rim. It ends
            // above the highest hill row.
            if (dx * dx + dy * dy < 81) colour = rampcolour(RAMP_GOLD, 27 - (dx * dx + dy * dy) / 12);
            // Comes after sky, hill and sun so that the grout cuts through all of them.
            if (x % 8 == 0 || y % 8 == 0) colour = rampcolour(RAMP_GREY, 6);  // tile grout
            canvas.set(x, y, colour);
        }
    framerect(canvas, 0, 0, 95, 63, rampcolour(RAMP_GOLD, 24));
    framerect(canvas, 1, 1, 94, 62, rampcolour(RAMP_GOLD, 12));
    return canvas;
}

Canvas crate() {
    Canvas canvas(64, 64, 0);
    drawplanks(canvas, 4, RAMP_BROWN, 15, 44);
    for (int i = 0; i < 64; i++)
        for (int t = -2; t <= 2; t++) {
            canvas.set(i, i + t, rampcolour(RAMP_BROWN, 20 - t * 2));
        }
    // Drawn after the diagonal brace so the frame covers its ends. The outermost ring is a dark
    // outline at level 4; the next five step from 18 down to 14.
    for (int border = 0; border < 6; border++) framerect(canvas, border, border, 63 - border, 63 - border,
                                                         rampcolour(RAMP_BROWN, border == 0 ? 4 : 19 - border));
    return canvas;
}

Canvas hazardstripes() {
    Canvas canvas(64, 32, 0);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 32; y++) {
            // A gold and a grey band together span 16 pixels, which divides both 64 and 32, so the
            // diagonals line up when the tile repeats.
            const bool band = ((x + y) / 8) % 2 == 0;
            const int n = (fractalnoise(x, y, 8, 64, 32, 56) - 128) / 40;
            canvas.set(x, y, band ? rampcolour(RAMP_GOLD, 22 + n) : rampcolour(RAMP_GREY, 4 + n));
        }
    bevelrect(canvas, 0, 0, 63, 31, 2, 4);
    return canvas;
}

// A door leaf: plates with a window slot and bolts (metal) or boards with iron bands (wood).
Canvas metaldoor() {
    Canvas canvas(64, 128, 0);
    drawplates(canvas, 1, 2, RAMP_BLUE, 12, 57);
    fillrect(canvas, 24, 16, 39, 23, rampcolour(RAMP_GOLD, 26));
    // The bevel lies one pixel outside the window on each side, leaving the gold fill untouched.
    bevelrect(canvas, 23, 15, 40, 24, 1, -6);
    // The striped band straddles row 64, the middle of the door, where the upper and lower plates
    // meet.
    for (int y = 60; y < 68; y++)
        for (int x = 0; x < 64; x++) canvas.set(x, y, rampcolour(((x + y) / 6) % 2 ? RAMP_GOLD : RAMP_GREY, ((x + y) / 6) % 2 ? 20 : 5));
    return canvas;
}

Canvas wooddoor() {
    Canvas canvas(64, 128, 0);
    drawplanks(canvas, 4, RAMP_BROWN, 13, 58);
    for (int band : {16, 108})
        for (int y = band; y < band + 6; y++)
            for (int x = 0; x < 64; x++) canvas.set(x, y, rampcolour(RAMP_GREY, y == band ? 14 : 7 + (x % 16 == 3 ? 8 : 0)));
    fillcircle(canvas, 50, 64, 4, rampcolour(RAMP_GOLD, 22));
    // The small bright spot sits one pixel up and left of the knob's centre, so it must follow the
    // larger circle.
    fillcircle(canvas, 49, 63, 1, rampcolour(RAMP_GOLD, 30));
    return canvas;
}

}  // namespace

void drawwalltextures(TileSet& tiles) {
    puttile(tiles, TILE_GREYBRICK, bricks(64, 64, {32, 16, RAMP_GREY, 15, 3, RAMP_GREY, 6, 100}));
    puttile(tiles, TILE_REDBRICK, bricks(64, 64, {16, 8, RAMP_RED, 13, 3, RAMP_GREY, 9, 101}));
    Canvas planks(64, 64, 0);
    drawplanks(planks, 4, RAMP_BROWN, 14, 102);
    puttile(tiles, TILE_PLANKS, planks);
    Canvas plates(64, 64, 0);
    drawplates(plates, 2, 2, RAMP_BLUE, 11, 106);
    puttile(tiles, TILE_BLUEPLATES, plates);
    puttile(tiles, TILE_MOSSYSTONE, mossystone());
    puttile(tiles, TILE_PILLAR, pillar());
    puttile(tiles, TILE_GOLDTRIM, goldtrim());
    puttile(tiles, TILE_TECHWALL, techwall());
    puttile(tiles, TILE_TRIMPANEL, trimpanel());
    puttile(tiles, TILE_MURAL, mural());
    puttile(tiles, TILE_VIOLETSTONE, stones(64, 64, 4, RAMP_VIOLET, 10, RAMP_GREY, 3, 142));
    puttile(tiles, TILE_CRATE, crate());
    puttile(tiles, TILE_ICEBLOCKS, stones(64, 64, 4, RAMP_BLUE, 20, RAMP_BLUE, 8, 147));
    puttile(tiles, TILE_SANDSTONE, bricks(128, 64, {64, 32, RAMP_BROWN, 17, 2, RAMP_BROWN, 8, 150}));
    puttile(tiles, TILE_DARKBRICK, bricks(64, 64, {16, 8, RAMP_GREY, 8, 2, RAMP_GREY, 2, 152}));
    // Unlike the other brick styles here, the mortar is brighter than the bricks, 20 against 14,
    // which gives pale grout.
    puttile(tiles, TILE_TEALTILES, bricks(64, 64, {16, 16, RAMP_PLAYER, 14, 2, RAMP_GREY, 20, 153}));
    puttile(tiles, TILE_CAVEROCK, stones(128, 128, 6, RAMP_BROWN, 9, RAMP_GREY, 3, 155));
    puttile(tiles, TILE_HAZARD, hazardstripes());
    puttile(tiles, TILE_METALDOOR, metaldoor());
    puttile(tiles, TILE_WOODDOOR, wooddoor());
}
