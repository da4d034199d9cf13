// The living things: the player (in the player ramp, which the game recolours per player),
// the monster, the pod, the creature that hatches from it, and the dead player.
#include <algorithm>
#include <cstdlib>

#include "tools/makedata/palettedesign.h"
#include "tools/makedata/shading.h"
#include "tools/makedata/tileset.h"

namespace {

// A limb: a thick line of shaded discs from (x0, y0) to (x1, y1).
void limb(Canvas& canvas, int x0, int y0, int x1, int y1, int radius, int ramp, int low, int high) {
    // The larger of the two axis distances is the step count, so neighbouring discs lie at most
    // one pixel apart on either axis and the limb has no gaps. The leg from (25, 40) to (22, 61)
    // takes 21 steps, and x moves left by one at steps 7, 14 and 21.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; i++) {
        // When both ends coincide, steps is 0; the test avoids a division by zero and the loop
        // still draws a single disc. At i == steps the division is exact, so the last disc sits
        // right on (x1, y1).
        const int x = x0 + (steps ? (x1 - x0) * i / steps : 0), y = y0 + (steps ? (y1 - y0) * i / steps : 0);
        shadedball(canvas, x, y, radius, radius, ramp, low, high);
    }
}

// Painted from back to front: whatever is drawn later covers what is there, so the limbs come
// before the torso and the belt and visor come after the parts they sit on.
Canvas player() {
    Canvas canvas(64, 64, TRANSPARENT);
    limb(canvas, 25, 40, 22, 61, 4, RAMP_GREY, 3, 12);     // legs
    limb(canvas, 38, 40, 41, 61, 4, RAMP_GREY, 3, 12);
    fillrect(canvas, 18, 60, 27, 63, rampcolour(RAMP_BROWN, 6));  // boots
    fillrect(canvas, 36, 60, 45, 63, rampcolour(RAMP_BROWN, 6));
    limb(canvas, 19, 22, 12, 40, 3, RAMP_PLAYER, 6, 22);   // arms
    limb(canvas, 44, 22, 51, 40, 3, RAMP_PLAYER, 6, 22);
    // The torso spans rows 16 to 44, so it hides the rounded tops of the legs at row 40 and
    // overlaps the shoulders at row 22.
    shadedball(canvas, 31, 30, 13, 14, RAMP_PLAYER, 6, 26);  // torso
    fillrect(canvas, 20, 40, 43, 43, rampcolour(RAMP_BROWN, 8));  // belt
    fillrect(canvas, 29, 40, 34, 43, rampcolour(RAMP_GOLD, 24));
    shadedball(canvas, 31, 10, 8, 9, RAMP_PLAYER, 8, 28);  // helmet
    fillrect(canvas, 25, 8, 37, 12, rampcolour(RAMP_GOLD, 20));  // visor
    fillrect(canvas, 26, 9, 29, 10, rampcolour(RAMP_GOLD, 30));
    // The outline comes last, when the silhouette is complete. Its colour is from the player ramp,
    // so it is recoloured together with the suit.
    outline(canvas, rampcolour(RAMP_PLAYER, 1));
    return canvas;
}

Canvas deadplayer() {
    // Half the height of the standing player, because the body lies along the ground. The pool is
    // painted first so that the body rests on top of it.
    Canvas canvas(64, 32, TRANSPARENT);
    fillellipse(canvas, 32, 27, 30, 4, rampcolour(RAMP_RED, 5));  // pool of blood
    limb(canvas, 40, 25, 60, 27, 3, RAMP_GREY, 3, 11);
    shadedball(canvas, 28, 23, 14, 6, RAMP_PLAYER, 4, 20);
    shadedball(canvas, 9, 24, 6, 5, RAMP_PLAYER, 6, 22);
    fillrect(canvas, 5, 23, 11, 25, rampcolour(RAMP_GOLD, 14));
    outline(canvas, rampcolour(RAMP_PLAYER, 1));
    return canvas;
}

// The monster: a squat horned beast with one big eye and a toothy mouth.
Canvas monster() {
    Canvas canvas(64, 64, TRANSPARENT);
    limb(canvas, 18, 46, 14, 60, 6, RAMP_VIOLET, 3, 14);
    limb(canvas, 45, 46, 49, 60, 6, RAMP_VIOLET, 3, 14);
    limb(canvas, 16, 10, 8, 2, 3, RAMP_GREY, 14, 28);   // horns
    limb(canvas, 47, 10, 55, 2, 3, RAMP_GREY, 14, 28);
    // The body is drawn over the legs and the bases of the horns, which therefore seem to grow out
    // of it; the eye, mouth and arms follow because they lie in front.
    shadedball(canvas, 31, 32, 24, 22, RAMP_VIOLET, 4, 24);
    shadedball(canvas, 31, 24, 10, 9, RAMP_GREY, 14, 30);      // eye
    shadedball(canvas, 32, 25, 5, 5, RAMP_RED, 8, 26);
    fillcircle(canvas, 32, 25, 2, rampcolour(RAMP_GREY, 0));
    fillellipse(canvas, 31, 43, 13, 5, rampcolour(RAMP_RED, 3));  // mouth
    for (int tooth = 0; tooth < 6; tooth++) {
        // Six teeth, four pixels apart, at x = 21, 25 and so on to 41, within the mouth's span of
        // 18 to 44. Each is four rows high, and (y - 39) / 2 gives 0, 0, 1, 1, so the lower half
        // leans one pixel to the right.
        const int x = 21 + tooth * 4;
        for (int y = 39; y < 43; y++) canvas.set(x + (y - 39) / 2, y, rampcolour(RAMP_GREY, 26));
    }
    limb(canvas, 9, 30, 2, 44, 4, RAMP_VIOLET, 4, 18);   // arms with claws
    limb(canvas, 54, 30, 61, 44, 4, RAMP_VIOLET, 4, 18);
    outline(canvas, rampcolour(RAMP_VIOLET, 0));
    return canvas;
}

Canvas pod() {
    Canvas canvas(32, 32, TRANSPARENT);
    shadedball(canvas, 16, 17, 11, 14, RAMP_GREEN, 4, 26);
    // Five ribs, starting at rows 6, 11, 16, 21 and 26, each falling two rows from left to right.
    for (int y = 6; y < 30; y += 5) drawline(canvas, 9, y, 23, y + 2, rampcolour(RAMP_GREEN, 6));
    fillcircle(canvas, 12, 10, 1, rampcolour(RAMP_GOLD, 28));
    outline(canvas, rampcolour(RAMP_GREEN, 1));
    return canvas;
}

Canvas creature() {
    Canvas canvas(32, 32, TRANSPARENT);
    // The legs start at x = 10, 16 and 22 and end at 4, 14 and 24, so they splay outwards. The
    // body drawn next reaches down to row 27 and covers their tops at row 22.
    for (int leg = 0; leg < 3; leg++) {
        limb(canvas, 10 + leg * 6, 22, 4 + leg * 10, 30, 1, RAMP_GREEN, 4, 14);
    }
    shadedball(canvas, 16, 18, 12, 9, RAMP_GREEN, 6, 26);
    shadedball(canvas, 11, 14, 3, 3, RAMP_GOLD, 14, 30);
    shadedball(canvas, 21, 14, 3, 3, RAMP_GOLD, 14, 30);
    canvas.set(11, 14, rampcolour(RAMP_GREY, 0));
    canvas.set(21, 14, rampcolour(RAMP_GREY, 0));
    drawline(canvas, 12, 22, 20, 22, rampcolour(RAMP_RED, 6));
    outline(canvas, rampcolour(RAMP_GREEN, 1));
    return canvas;
}

}  // namespace

void drawcreaturetiles(TileSet& tiles) {
    // Tiles 114 and 115 are also named in definitions.cpp as PODTILE and CREATURETILE, so a change
    // of number here has to be made there too.
    putstandingsprite(tiles, 120, player());
    putstandingsprite(tiles, 113, deadplayer());
    putstandingsprite(tiles, 110, monster());
    putstandingsprite(tiles, 114, pod());
    putstandingsprite(tiles, 115, creature());
}
