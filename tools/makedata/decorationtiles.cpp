// Decorations: crystals, plants, lamps, banners, a tree, a barrel, torches, a floor emblem and a
// wall sign. Tiles 3, 4, 5 and 7 suit translucent sprites: the game makes them solid up close.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "tools/makedata/palettedesign.h"
#include "tools/makedata/shading.h"
#include "tools/makedata/texturepatterns.h"
#include "tools/makedata/tilenumbers.h"
#include "tools/makedata/tileset.h"

namespace {

Canvas crystal() {
    Canvas canvas(32, 64, TRANSPARENT);
    for (int shard = 0; shard < 3; shard++) {
        // The shards stand at x = 10, 16 and 22 with their tips at rows 6, 4 and 26; the middle
        // one is raised by 12 and is one pixel narrower on each side. A later shard overlaps the
        // one before it.
        const int cx = 10 + shard * 6, top = 6 + shard * 10 - (shard == 1 ? 12 : 0), half = 5 - shard % 2;
        for (int y = std::max(0, top); y < 64; y++) {
            // The point widens by one pixel on each side every two rows until it reaches half. For
            // the first shard that is full width at row 16, ten rows below its tip.
            const int w = std::min(half, (y - top) / 2);
            // Columns left of the axis are ten levels brighter, which gives a lit and a shaded
            // face with a sharp edge between them. The level also rises slowly towards the foot
            // and falls away from the axis.
            for (int dx = -w; dx <= w; dx++)
                canvas.set(cx + dx, y, rampcolour(RAMP_VIOLET, 14 + (dx < 0 ? 10 : 0) + (y - top) / 12 - std::abs(dx)));
        }
    }
    outline(canvas, rampcolour(RAMP_VIOLET, 4));
    return canvas;
}

Canvas fern() {
    Canvas canvas(64, 64, TRANSPARENT);
    for (int frond = 0; frond < 9; frond++) {
        // The nine fronds fan out from 18 to 162 degrees in steps of 18; frond 4 points straight
        // up.
        const double angle = std::numbers::pi * (0.1 + 0.8 * frond / 8.0);
        const int length = 40 + latticehash(frond, 0, 4) % 14;
        for (int i = 0; i < length; i++) {
            // The droop grows with the square of the distance, so a frond leaves the root almost
            // straight and bends over at the end: 40 pixels out it hangs 10 pixels lower.
            const double droop = i * i / 160.0;
            const int x = 32 + static_cast<int>(std::lround(-std::cos(angle) * i));
            const int y = 63 - static_cast<int>(std::lround(std::sin(angle) * i - droop));
            canvas.set(x, y, rampcolour(RAMP_GREEN, 8));
            canvas.set(x, y - 1, rampcolour(RAMP_GREEN, 10));
            // Leaflets grow from every second step and leave the first few pixels of the stem
            // bare.
            if (i > 3 && i % 2 == 0) {
                // Leaflets shorten towards the tip but never below 2 pixels: on a frond of 40 they
                // are 9 long at i = 4 and 2 long from i = 30 on. The right one is four levels
                // brighter than the left, and frond % 3 * 3 adds 0, 3 or 6 so that neighbouring
                // fronds differ.
                const int leaf = std::max(2, (length - i) / 4);
                drawline(canvas, x, y, x - leaf, y - leaf, rampcolour(RAMP_GREEN, 14 + frond % 3 * 3));
                drawline(canvas, x, y, x + leaf, y - leaf, rampcolour(RAMP_GREEN, 18 + frond % 3 * 3));
            }
        }
    }
    return canvas;
}

Canvas lamp() {
    Canvas canvas(32, 64, TRANSPARENT);
    fillrect(canvas, 14, 20, 17, 63, rampcolour(RAMP_GREY, 8));
    fillrect(canvas, 8, 60, 23, 63, rampcolour(RAMP_GREY, 10));
    // Drawn after the post, whose top at row 20 lies within the light's reach of 12 pixels around
    // row 12, so the light covers the joint.
    glow(canvas, 15, 12, 12, RAMP_GOLD, 10, 30);
    return canvas;
}

Canvas banner() {
    Canvas canvas(32, 64, TRANSPARENT);
    fillrect(canvas, 0, 0, 31, 3, rampcolour(RAMP_BROWN, 14));
    for (int x = 3; x < 29; x++) {
        // The hem hangs lower towards the sides, and every fourth column is cut back to 56 to make
        // a fringe: x = 3 ends at 62, x = 4 at 56, and the middle at 56.
        const int bottom = 56 + std::abs(x - 16) / 2 * ((x % 4) ? 1 : 0);
        for (int y = 4; y < bottom; y++) canvas.set(x, y, rampcolour(RAMP_RED, 14 + ((x / 4) % 2) * 3));
    }
    // Two loops make a diamond: this one widens from 1 pixel at row 20 to 19 at row 29, and the
    // next narrows from 19 at row 30 to 1 at row 39 in a darker gold.
    for (int y = 0; y < 10; y++) drawline(canvas, 16 - y, 20 + y, 16 + y, 20 + y, rampcolour(RAMP_GOLD, 24));
    for (int y = 0; y < 10; y++) drawline(canvas, 16 - (9 - y), 30 + y, 16 + (9 - y), 30 + y, rampcolour(RAMP_GOLD, 20));
    return canvas;
}

Canvas tree() {
    Canvas canvas(64, 128, TRANSPARENT);
    for (int y = 50; y < 128; y++) {
        // The trunk is 11 pixels wide down to row 113 and then flares into the roots: at row 127
        // half is 5 + 7 = 12, which makes 25 pixels.
        const int half = 5 + (y > 112 ? (y - 112) / 2 : 0);
        // The level drops by one per column to the right, so the light comes from the left. Where
        // y + dx * 3 is a multiple of 7 the bark is four levels darker, which gives slanting
        // cracks.
        for (int dx = -half; dx <= half; dx++)
            canvas.set(32 + dx, y, rampcolour(RAMP_BROWN, 10 - dx + ((y + dx * 3) % 7 == 0 ? -4 : 0)));
    }
    // The crown: clumps placed on rings so that it fills a rounded outline, darker underneath.
    for (int blob = 0; blob < 22; blob++) {
        // A turn of 2.4 radians is close to the golden angle, so successive clumps never line up
        // and spread evenly. Their distance cycles through 8, 14, 20 and 26, and x is stretched by
        // a quarter to make the crown wider than tall.
        const double angle = blob * 2.4, reach = 8.0 + (blob % 4) * 6.0;
        const int x = 32 + static_cast<int>(std::lround(std::cos(angle) * reach * 1.25));
        const int y = 34 + static_cast<int>(std::lround(std::sin(angle) * reach));
        // Clumps centred below row 40 start three levels darker. They are drawn after the trunk
        // and so hide its flat top at row 50.
        shadedball(canvas, x, y, 10, 9, RAMP_GREEN, 3 + (y > 40 ? 0 : 3), 22);
    }
    outline(canvas, rampcolour(RAMP_GREEN, 1));
    return canvas;
}

Canvas barrel() {
    Canvas canvas(32, 48, TRANSPARENT);
    for (int x = 3; x < 29; x++) {
        // Runs from about -0.96 at the left stave to 0.96 at the right one. The square root is the
        // profile of a cylinder and the last term moves the light to the left: light is 8 at x =
        // 3, about 14 in the middle and 0 at x = 28.
        const double across = (x - 15.5) / 13.0;
        const int light = static_cast<int>(std::lround(14 * std::sqrt(std::max(0.0, 1 - across * across)) - across * 4));
        for (int y = 2; y < 48; y++) {
            int level = 4 + light;
            // Both comparisons are strict, so each hoop is three rows high: 9 to 11 and 39 to 41.
            const bool hoop = (y > 8 && y < 12) || (y > 38 && y < 42);
            canvas.set(x, y, hoop ? rampcolour(RAMP_GREY, level + 2) : rampcolour(RAMP_BROWN, level));
        }
    }
    // The lid goes over the finished staves, which would otherwise end in a straight edge at row
    // 2.
    fillellipse(canvas, 15, 3, 12, 2, rampcolour(RAMP_BROWN, 8));
    outline(canvas, rampcolour(RAMP_BROWN, 1));
    return canvas;
}

Canvas torch(int frame) {
    Canvas canvas(16, 48, TRANSPARENT);
    fillrect(canvas, 6, 20, 9, 47, rampcolour(RAMP_BROWN, 8));
    fillrect(canvas, 4, 18, 11, 21, rampcolour(RAMP_GREY, 12));
    for (int y = 0; y < 18; y++) {
        // 2.1 radians is about a third of a full turn, so the three frames are evenly spaced
        // phases of one wave and the flame sways without a jump when they repeat.
        const int sway = static_cast<int>(std::lround(1.5 * std::sin(y * 0.5 + frame * 2.1)));
        // The flame widens downwards and closes again over the cup: half is 0 at row 0, 3 at row
        // 14, then 3, 2 and 1 for rows 15 to 17.
        const int half = std::max(0, (y * 5) / 18 - (y > 14 ? (y - 14) : 0));
        // The middle is gold from row 7 down and the rim stays red: with half = 3, the columns -1
        // to 1 are gold. The flame is set two rows lower, so its last rows overlap the cup.
        for (int dx = -half; dx <= half; dx++)
            canvas.set(8 + dx + sway, y + 2, std::abs(dx) < half / 2 + 1 && y > 6 ? rampcolour(RAMP_GOLD, 28)
                                                                                  : rampcolour(RAMP_RED, 20 + y / 3));
    }
    return canvas;
}

// Lies on the floor as a floor-aligned sprite: a compass rose.
Canvas emblem() {
    Canvas canvas(64, 64, TRANSPARENT);
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 64; y++) {
            // The centre lies between pixels 31 and 32, which makes the rose symmetrical on an
            // even-sized canvas.
            const double dx = x - 31.5, dy = y - 31.5, d = std::hypot(dx, dy);
            if (d < 30 && d > 27) canvas.set(x, y, rampcolour(RAMP_GOLD, 20));
            const double a = std::atan2(dy, dx);
            // The eighth power turns the four peaks of |cos 2a| into narrow points, one every 90
            // degrees, that vanish on the diagonals. They end at 26, just inside the ring that
            // starts at 27. The sign of cos 2a makes the horizontal pair gold and the vertical
            // pair red.
            const double point = 26.0 * std::pow(std::abs(std::cos(a * 2)), 8.0);
            if (d < point) canvas.set(x, y, rampcolour(std::cos(a * 2) > 0 ? RAMP_GOLD : RAMP_RED, 24 - static_cast<int>(d / 3)));
        }
    return canvas;
}

// Hangs on a wall as a wall-aligned sprite: an arrow sign.
Canvas sign() {
    Canvas canvas(64, 32, TRANSPARENT);
    fillrect(canvas, 2, 4, 61, 27, rampcolour(RAMP_BROWN, 14));
    bevelrect(canvas, 2, 4, 61, 27, 2, 5);
    fillrect(canvas, 10, 13, 40, 18, rampcolour(RAMP_GOLD, 24));
    // The arrowhead is a row of shrinking vertical lines, 20 pixels high at x = 40 and 2 at x =
    // 49, centred like the shaft on the line between rows 15 and 16.
    for (int i = 0; i < 10; i++) drawline(canvas, 40 + i, 6 + i, 40 + i, 25 - i, rampcolour(RAMP_GOLD, 24));
    outline(canvas, rampcolour(RAMP_BROWN, 2));
    return canvas;
}

}  // namespace

void drawdecorationtiles(TileSet& tiles) {
    putstandingsprite(tiles, TILE_CRYSTAL, crystal());
    putstandingsprite(tiles, TILE_FERN, fern());
    putstandingsprite(tiles, TILE_LAMP, lamp());
    putstandingsprite(tiles, TILE_BANNER, banner());
    putstandingsprite(tiles, TILE_TREE, tree());
    putstandingsprite(tiles, TILE_BARREL, barrel());
    for (int frame = 0; frame < 3; frame++) putstandingsprite(tiles, TILE_TORCH + frame, torch(frame));
    // The animation is set on the first frame alone, and the other two must follow it on
    // consecutive tile numbers. Or-ing it in after the loop keeps the bits the tile already has.
    tiles[TILE_TORCH].attrib |= tileattribute(2, ANIM_OSCILLATE, 0, 0, 3);
    puttile(tiles, TILE_EMBLEM, emblem());
    puttile(tiles, TILE_SIGN, sign());
}
