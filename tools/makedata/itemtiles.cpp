// Pickups, projectiles and effects.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "tools/makedata/palettedesign.h"
#include "tools/makedata/shading.h"
#include "tools/makedata/tileset.h"

namespace {

// Paints each picture in code on its own transparent canvas and hands it to the tile set under a
// fixed tile number. The drawing functions share no state; each returns a finished Canvas, and
// drawitemtiles at the end calls them and picks the number. Within a picture the order of calls
// matters, because later shapes cover earlier ones and the outline has to follow the shapes it
// surrounds. Positions are whole pixels with y growing downward, so row 31 is the bottom of a
// 32-row picture.
Canvas vial() {
    Canvas canvas(32, 32, TRANSPARENT);
    fillrect(canvas, 14, 8, 17, 13, rampcolour(RAMP_GREY, 18));
    fillrect(canvas, 13, 6, 18, 8, rampcolour(RAMP_BROWN, 12));
    shadedball(canvas, 15, 22, 8, 8, RAMP_RED, 8, 28);
    fillrect(canvas, 10, 19, 20, 20, rampcolour(RAMP_GREY, 26));
    outline(canvas, rampcolour(RAMP_GREY, 2));
    return canvas;
}

// A first-aid case; `ramp` tells the sizes apart (big red, middle gold).
Canvas medkit(int ramp, int size) {
    Canvas canvas(32, 32, TRANSPARENT);
    // The case is 2 * size wide, centred between columns 15 and 16, and stands on the bottom row.
    // Size 13 gives columns 3 to 28 and rows 12 to 31; size 10 gives columns 6 to 25 and rows 16
    // to 31. A size above 16 would run off the canvas.
    const int x0 = 16 - size, x1 = 15 + size, y0 = 31 - size * 3 / 2, y1 = 31;
    fillrect(canvas, x0, y0, x1, y1, rampcolour(RAMP_GREY, 24));
    bevelrect(canvas, x0, y0, x1, y1, 2, 4);
    fillrect(canvas, 12, y0 - 3, 19, y0 - 1, rampcolour(RAMP_GREY, 10));
    // The cross scales with the case: size 13 gives cy 21 and arm 6, so the upright covers columns
    // 13 to 18 and rows 15 to 27, and the crossbar columns 9 to 22 and rows 19 to 23.
    const int cy = (y0 + y1) / 2, arm = size / 2;
    fillrect(canvas, 15 - arm / 3, cy - arm, 16 + arm / 3, cy + arm, rampcolour(ramp, 18));
    fillrect(canvas, 15 - arm, cy - arm / 3, 16 + arm, cy + arm / 3, rampcolour(ramp, 18));
    outline(canvas, rampcolour(RAMP_GREY, 3));
    return canvas;
}

Canvas debris() {
    Canvas canvas(16, 16, TRANSPARENT);
    shadedball(canvas, 7, 8, 6, 4, RAMP_GREEN, 4, 20);
    shadedball(canvas, 10, 10, 3, 3, RAMP_RED, 6, 22);
    outline(canvas, rampcolour(RAMP_GREEN, 1));
    return canvas;
}

Canvas orb(int size, int ramp, int low, int high) {
    Canvas canvas(size, size, TRANSPARENT);
    // The glow goes down first and the solid core over it. Size 16 gives a glow of radius 7 around
    // (8, 8) and a core of radius 4, whose shading starts six levels below the glow's brightest.
    glow(canvas, size / 2, size / 2, size / 2 - 1, ramp, low, high);
    shadedball(canvas, size / 2, size / 2, size / 4, size / 4, ramp, high - 6, RAMPTOP);
    return canvas;
}

Canvas grenade() {
    Canvas canvas(16, 16, TRANSPARENT);
    shadedball(canvas, 8, 9, 6, 6, RAMP_GREEN, 3, 20);
    fillrect(canvas, 7, 1, 9, 3, rampcolour(RAMP_GREY, 18));
    drawline(canvas, 3, 9, 13, 9, rampcolour(RAMP_GREEN, 4));
    outline(canvas, rampcolour(RAMP_GREY, 1));
    return canvas;
}

Canvas seeker() {
    Canvas canvas(16, 16, TRANSPARENT);
    glow(canvas, 8, 8, 7, RAMP_PLAYER, 6, 24);
    for (int i = 0; i < 4; i++) {
        // The spikes are a quarter turn apart, and the 0.4 radians tilt them off the pixel axes.
        // The first ends at (14, 11) and the second at (5, 14).
        const double a = i * std::numbers::pi / 2 + 0.4;
        drawline(canvas, 8, 8, 8 + static_cast<int>(std::lround(7 * std::cos(a))),
                 8 + static_cast<int>(std::lround(7 * std::sin(a))), rampcolour(RAMP_PLAYER, 28));
    }
    // Drawn last to cover the point where the four spikes meet.
    shadedball(canvas, 8, 8, 3, 3, RAMP_GREY, 20, 30);
    return canvas;
}

// Ammunition boxes; the band colour and the symbol tell the three kinds apart.
Canvas ammobox(int ramp, int symbol) {
    Canvas canvas(32, 32, TRANSPARENT);
    fillrect(canvas, 3, 12, 28, 31, rampcolour(RAMP_BROWN, 12));
    bevelrect(canvas, 3, 12, 28, 31, 2, 5);
    fillrect(canvas, 3, 18, 28, 23, rampcolour(ramp, 18));
    // The symbol stands above the lid, whose top edge is row 12. A value other than 0 or 1 draws
    // the shells.
    switch (symbol) {
    case 0:  // bouncing grenades: three balls on the lid
        for (int i = 0; i < 3; i++) shadedball(canvas, 9 + i * 7, 9, 3, 3, RAMP_GREEN, 6, 24);
        break;
    case 1:  // seekers: a star
        for (int i = 0; i < 8; i++) {
            const double a = i * std::numbers::pi / 4;
            drawline(canvas, 16, 7, 16 + static_cast<int>(std::lround(5 * std::cos(a))),
                     7 + static_cast<int>(std::lround(5 * std::sin(a))), rampcolour(RAMP_PLAYER, 26));
        }
        break;
    default:  // large projectiles: two shells
        for (int i = 0; i < 2; i++) {
            fillrect(canvas, 11 + i * 8, 4, 14 + i * 8, 11, rampcolour(RAMP_GOLD, 22));
            fillrect(canvas, 11 + i * 8, 2, 14 + i * 8, 3, rampcolour(RAMP_RED, 18));
        }
        break;
    }
    outline(canvas, rampcolour(RAMP_GREY, 2));
    return canvas;
}

// The flight pickup: a pair of wings around a small gem.
Canvas wings() {
    Canvas canvas(32, 32, TRANSPARENT);
    for (int side = -1; side <= 1; side += 2)
        for (int feather = 0; feather < 5; feather++) {
            const int x0 = 16 + side * 3, y0 = 16;
            // Feather 0 is the longest and highest, reaching column 30 and row 6 on the right;
            // feather 4 ends at column 26 and row 22. The second line, one row lower and eight
            // levels darker, gives each feather a shaded underside.
            const int x1 = 16 + side * (14 - feather), y1 = 6 + feather * 4;
            drawline(canvas, x0, y0, x1, y1, rampcolour(RAMP_GREY, 28 - feather * 2));
            drawline(canvas, x0, y0 + 1, x1, y1 + 1, rampcolour(RAMP_GREY, 20 - feather * 2));
        }
    // The gem comes after the feathers because it hides their roots at columns 13 and 19.
    shadedball(canvas, 16, 17, 4, 5, RAMP_BLUE, 10, 30);
    outline(canvas, rampcolour(RAMP_BLUE, 2));
    return canvas;
}

// The flash: a star burst. 64 × 64 so that the target wall composite takes it whole.
Canvas flash() {
    Canvas canvas(64, 64, TRANSPARENT);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            // The centre of a 64-pixel square lies between pixels 31 and 32, so 31.5 keeps the
            // burst centred.
            const double dx = x - 31.5, dy = y - 31.5;
            const double angle = std::atan2(dy, dx), distance = std::hypot(dx, dy);
            // The cosine term makes eight rays, and the sine term makes their lengths uneven. The
            // reach cannot pass 14 + 14 + 3 = 31 pixels, so no ray is clipped by the canvas edge.
            const double reach = 14.0 + 14.0 * std::pow(std::abs(std::cos(angle * 4)), 6.0) +
                                 3.0 * std::sin(angle * 7);
            if (distance < reach) {
                // The level falls from about 30 at the centre to 0 at the rim. Where core and rays
                // meet, at 0.4 of the reach, it is 18: the core then uses 24 + 3 = 27 and the rays
                // 8 + 18 = 26, so no hard ring shows.
                const int level = static_cast<int>(std::lround(30.0 * (1.0 - distance / reach)));
                canvas.set(x, y, distance < reach * 0.4 ? rampcolour(RAMP_GOLD, 24 + level / 5)
                                                         : rampcolour(RAMP_GOLD, 8 + level));
            }
        }
    return canvas;
}

// Splash frames: a ring of drops thrown up from the surface, rising, spreading and falling.
Canvas splash(int frame) {
    Canvas canvas(32, 32, TRANSPARENT);
    // Both tables are indexed by frame, which must be 0 to 3. RISE is the height of the middle
    // drop above row 28, and SPREAD is the sideways distance of the outermost drops.
    static constexpr int RISE[4] = {6, 14, 18, 12};
    static constexpr int SPREAD[4] = {4, 7, 10, 13};
    fillellipse(canvas, 16, 29, 4 + frame * 3, 2, rampcolour(RAMP_BLUE, 14));
    fillellipse(canvas, 16, 29, 2 + frame * 3, 1, rampcolour(RAMP_BLUE, 24));
    for (int drop = -3; drop <= 3; drop++) {
        const int x = 16 + drop * SPREAD[frame] / 3;
        // Outer drops hang lower by the square of their number, more so in later frames. In frame
        // 0 the outermost drop on the right is at (20, 25) and the middle one at (16, 22); in
        // frame 3 they are at (29, 28) and (16, 16).
        const int y = 28 - RISE[frame] + drop * drop * (frame + 1) / 3;
        if (frame < 2) drawline(canvas, 16 + drop, 28, x, y, rampcolour(RAMP_BLUE, 18));
        shadedball(canvas, x, y, frame == 3 ? 1 : 2, 2, RAMP_BLUE, 12, 30);
    }
    // This central column spans from row 28 up to the middle drop, rows 10 to 28 in frame 2. The
    // last frame has none, leaving only falling drops.
    if (frame < 3) fillellipse(canvas, 16, 28 - RISE[frame] / 2, 2, RISE[frame] / 2, rampcolour(RAMP_BLUE, 20));
    return canvas;
}

Canvas fireball() {
    Canvas canvas(32, 32, TRANSPARENT);
    glow(canvas, 16, 16, 15, RAMP_RED, 6, 26);
    // The smaller gold glow has to come second, so that the red one stays visible as a rim around
    // it.
    glow(canvas, 16, 16, 9, RAMP_GOLD, 16, 30);
    return canvas;
}

}  // namespace

void drawitemtiles(TileSet& tiles) {
    putstandingsprite(tiles, 76, vial());
    putstandingsprite(tiles, 77, medkit(RAMP_RED, 13));
    putstandingsprite(tiles, 79, medkit(RAMP_GOLD, 10));
    puttile(tiles, 83, debris());
    puttile(tiles, 98, orb(16, RAMP_GOLD, 10, 28));
    puttile(tiles, 100, grenade());
    putstandingsprite(tiles, 101, ammobox(RAMP_GREEN, 0));
    puttile(tiles, 105, flash());
    // The four frames take the consecutive tiles 106 to 109 in order.
    for (int frame = 0; frame < 4; frame++) putstandingsprite(tiles, 106 + frame, splash(frame));
    putstandingsprite(tiles, 148, wings());
    puttile(tiles, 167, seeker());
    putstandingsprite(tiles, 168, ammobox(RAMP_PLAYER, 1));
    puttile(tiles, 169, fireball());
    putstandingsprite(tiles, 171, ammobox(RAMP_RED, 2));
}
