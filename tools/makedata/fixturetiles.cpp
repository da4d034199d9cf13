// Tiles the game acts on: switches, the fountain, mirrors, the bumper and the target wall.
#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "tools/makedata/palettedesign.h"
#include "tools/makedata/shading.h"
#include "tools/makedata/texturepatterns.h"
#include "tools/makedata/tileset.h"

namespace {

// A rounded metal plate on a transparent ground, the base of every switch.
Canvas switchplate() {
    Canvas canvas(32, 32, TRANSPARENT);
    for (int x = 2; x < 30; x++)
        for (int y = 2; y < 30; y++) {
            // Distance beyond the inner square from 5 to 26, and 0 inside it. The test against 9
            // then rounds the corners with radius 3: (2, 5) gives 9 and is kept, (2, 2) gives 18
            // and stays transparent.
            const int cx = std::max(0, std::max(5 - x, x - 26)), cy = std::max(0, std::max(5 - y, y - 26));
            if (cx * cx + cy * cy <= 9) canvas.set(x, y, rampcolour(RAMP_GREY, 12 + (latticehash(x, y, 15) & 1)));
        }
    bevelrect(canvas, 2, 2, 29, 29, 2, 5);
    outline(canvas, rampcolour(RAMP_GREY, 2));
    // Bit 0 of corner picks the column and bit 1 the row, which puts a rivet in each of the four
    // corners. They come after the bevel and outline so that neither draws over them.
    for (int corner = 0; corner < 4; corner++)
        fillcircle(canvas, corner & 1 ? 25 : 6, corner & 2 ? 25 : 6, 1, rampcolour(RAMP_GREY, 22));
    return canvas;
}

// A heart emblem, dark when the one-shot switch is unused and lit (a health pickup) after.
Canvas heart(bool lit) {
    // The lit heart floats on a transparent ground, while the dark one sits on the switch plate.
    Canvas canvas = lit ? Canvas(32, 32, TRANSPARENT) : switchplate();
    const int low = lit ? 12 : 4, high = lit ? 30 : 12;
    shadedball(canvas, 11, 12, 6, 6, RAMP_RED, low, high);
    shadedball(canvas, 20, 12, 6, 6, RAMP_RED, low, high);
    for (int y = 13; y <= 27; y++) {
        // The point below the two lobes: half falls from 11 at row 13 to 1 at row 25. At 0 the
        // column loop is empty, so rows 26 and 27 draw nothing.
        const int half = (27 - y) * 11 / 14;
        // In rows 13 to 15 pixels that are already red are left alone, which keeps the shading of
        // the lobes and fills just the gaps. The mask 0xE0 strips the level from a colour, so it
        // relies on ramps of 32 colours that start at multiples of 32.
        for (int x = 16 - half; x <= 15 + half; x++)
            if (y > 15 || (canvas.get(x, y) & 0xE0) != RAMP_RED)
                canvas.set(x, y, rampcolour(RAMP_RED, low + (high - low) * (28 - y) / 22));
    }
    if (lit) {
        fillrect(canvas, 14, 10, 17, 21, rampcolour(RAMP_GREY, 28));
        fillrect(canvas, 10, 14, 21, 17, rampcolour(RAMP_GREY, 28));
        outline(canvas, rampcolour(RAMP_RED, 3));
    }
    return canvas;
}

Canvas lever(bool up) {
    Canvas canvas = switchplate();
    fillrect(canvas, 13, 8, 18, 23, rampcolour(RAMP_GREY, 4));
    // The lever turns about row 16: its knob is 7 rows above when up and 6 below when down. A
    // light and a dark line side by side make the stick look round, and the knob drawn last covers
    // its end.
    const int knoby = up ? 9 : 22;
    drawline(canvas, 15, 16, 15, knoby, rampcolour(RAMP_GREY, 20));
    drawline(canvas, 16, 16, 16, knoby, rampcolour(RAMP_GREY, 14));
    shadedball(canvas, 15, knoby, 3, 3, up ? RAMP_GREEN : RAMP_RED, 8, 28);
    return canvas;
}

Canvas button(bool pressed) {
    Canvas canvas = switchplate();
    // The dark disc is two pixels larger in radius than the cap, so it remains visible as a groove
    // around it.
    fillcircle(canvas, 15, 15, 9, rampcolour(RAMP_GREY, 5));
    shadedball(canvas, 15, 15, 7, 7, pressed ? RAMP_GOLD : RAMP_BLUE, pressed ? 14 : 6, pressed ? 30 : 20);
    return canvas;
}

// The target wall: a stone panel with a painted bull's-eye; a hit pastes the flash over it.
Canvas targetwall() {
    Canvas canvas(64, 64, 0);
    drawbricks(canvas, {32, 32, RAMP_GREY, 14, 1, RAMP_GREY, 6, 48});
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            // Dividing by 4 gives rings four pixels wide, red for distances 0 to 3 and pale for 4
            // to 7, out to 23. From 24 on the brickwork stays. The red brightens towards the
            // centre, from 15 at distance 19 to 21 at distance 1.
            const int d = static_cast<int>(std::lround(std::hypot(x - 31.5, y - 31.5)));
            if (d < 24 && (d / 4) % 2 == 0) canvas.set(x, y, rampcolour(RAMP_RED, 14 + (24 - d) / 3));
            if (d < 24 && (d / 4) % 2 == 1) canvas.set(x, y, rampcolour(RAMP_GREY, 24));
        }
    return canvas;
}

// Stone wall with a spout and basin; the running version has a stream into the basin.
Canvas fountain(bool running) {
    Canvas canvas(64, 64, 0);
    // Stones, spout and basin are drawn identically for both versions, so when one tile replaces
    // the other just the water changes.
    drawbricks(canvas, {32, 16, RAMP_GREY, 16, 2, RAMP_GREY, 7, 90});
    shadedball(canvas, 32, 18, 9, 8, RAMP_GOLD, 6, 26);
    fillrect(canvas, 29, 21, 35, 24, rampcolour(RAMP_GOLD, 4));
    fillellipse(canvas, 32, 52, 24, 8, rampcolour(RAMP_GREY, 9));
    fillellipse(canvas, 32, 50, 20, 4, rampcolour(RAMP_BLUE, 18));
    // The front of the basin covers the lower parts of both ellipses from row 52 down, so that the
    // rim and water look as if seen from slightly above.
    fillrect(canvas, 8, 52, 55, 63, rampcolour(RAMP_GREY, 11));
    bevelrect(canvas, 8, 52, 55, 63, 1, 5);
    if (running) {
        // The stream is five pixels wide and moves one pixel right at row 36 and another at row
        // 48. The term (x + y) % 3 cycles through levels 20, 23 and 26 to form slanting ripples.
        for (int y = 24; y < 50; y++)
            for (int x = 30; x <= 34; x++)
                canvas.set(x + (y - 24) / 12, y, rampcolour(RAMP_BLUE, 20 + ((x + y) % 3) * 3));
        // Twelve droplets scattered over columns 22 to 41 and rows 44 to 49, where the stream
        // meets the water. The hash depends on nothing but i and fixed seeds, so each run draws
        // the same ones.
        for (int i = 0; i < 12; i++)
            canvas.set(22 + latticehash(i, 0, 91) % 20, 44 + latticehash(i, 1, 91) % 6, rampcolour(RAMP_BLUE, 28));
    }
    return canvas;
}

Canvas mirror() {
    Canvas canvas(64, 64, 0);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            // Diagonal glints four pixels wide. Their period of 32 divides the tile size, so they
            // continue across the edges of repeated tiles.
            const int streak = (x + y) % 32;
            canvas.set(x, y, rampcolour(RAMP_BLUE, streak < 4 ? 26 : 18 - (y / 16)));
        }
    // Four nested one-pixel frames darken inwards, at levels 24, 20, 16 and 12, so that the border
    // looks sloped.
    for (int border = 0; border < 4; border++)
        framerect(canvas, border, border, 63 - border, 63 - border, rampcolour(RAMP_GOLD, 24 - border * 4));
    return canvas;
}

Canvas floormirror() {
    Canvas canvas(64, 64, 0);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            // Diamond-shaped distance from the centre: the level falls from 22 in the middle to 14
            // at the corner (0, 0), with steep thin streaks six levels brighter.
            const int d = std::abs(x - 32) + std::abs(y - 32);
            canvas.set(x, y, rampcolour(RAMP_GREY, 22 - d / 8 + ((x * 3 + y) % 16 == 0 ? 6 : 0)));
        }
    framerect(canvas, 0, 0, 63, 63, rampcolour(RAMP_GREY, 8));
    return canvas;
}

// A spring bumper: a striped drum seen from the front, on a transparent ground.
Canvas bumper() {
    Canvas canvas(64, 64, TRANSPARENT);
    shadedball(canvas, 32, 32, 28, 28, RAMP_RED, 6, 28);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            // The distance is cut to a whole number, so each comparison selects a ring one pixel
            // wide. The hub drawn afterwards has radius 6 and stays inside the inner ring.
            const int d = static_cast<int>(std::hypot(x - 31.5, y - 31.5));
            if (canvas.get(x, y) != TRANSPARENT && (d == 10 || d == 20)) canvas.set(x, y, rampcolour(RAMP_GOLD, 26));
        }
    shadedball(canvas, 32, 32, 6, 6, RAMP_GOLD, 10, 30);
    outline(canvas, rampcolour(RAMP_RED, 2));
    return canvas;
}

}  // namespace

void drawfixturetiles(TileSet& tiles) {
    puttile(tiles, 15, heart(false));
    puttile(tiles, 78, heart(true));
    puttile(tiles, 66, lever(true));
    puttile(tiles, 69, lever(false));
    puttile(tiles, 146, button(false));
    puttile(tiles, 147, button(true));
    puttile(tiles, 48, targetwall());
    puttile(tiles, 90, fountain(false));
    puttile(tiles, 91, fountain(true));
    puttile(tiles, 165, mirror());
    puttile(tiles, 166, floormirror());
    // The bumper alone is placed as a standing sprite; the other fixtures go in as plain tiles.
    putstandingsprite(tiles, 162, bumper());
}
