// Pattern generators; every one tiles seamlessly across the canvas edges.
#include "tools/makedata/texturepatterns.h"

#include <algorithm>
#include <climits>

#include "tools/makedata/palettedesign.h"

// Computes a ramp level for each texel from hashed or smooth noise around a base level, then
// stores the matching palette colour. Everything depends only on coordinates and seed, so the same
// arguments repeat the same picture. Noise calls get the canvas size, and cell indices are wrapped
// before hashing, so shapes cut by one edge continue at the opposite one. Fills overwrite the
// canvas, so relief and speckle, which adjust what is already there, come after them.
void noisefill(Canvas& canvas, int ramp, int base, int contrast, int cell, int seed) {
    for (int x = 0; x < canvas.width; x++)
        for (int y = 0; y < canvas.height; y++) {
            const int n = fractalnoise(x, y, cell, canvas.width, canvas.height, seed) - 128;
            canvas.set(x, y, rampcolour(ramp, base + n * contrast / 96));
        }
}

void speckle(Canvas& canvas, int amount, int seed) {
    for (int x = 0; x < canvas.width; x++)
        for (int y = 0; y < canvas.height; y++) {
            const int h = latticehash(x, y, seed);
            // Scales the hash to 0 to 2 * amount, centred on zero by the subtraction below. With
            // amount 1, hash 201 gives 603 >> 8 = 2, so the texel moves up one level. Even hashes
            // leave their texel alone.
            const int shift = (h * (2 * amount + 1)) >> 8;
            if (h & 1) shiftlevel(canvas, x, y, shift - amount);
        }
}

void drawbricks(Canvas& canvas, const BrickStyle& style) {
    // Brick sizes must divide the canvas, or bottom rows stay undrawn and the sides do not meet.
    // An even row count keeps the half-brick stagger across the top and bottom edges.
    const int rows = canvas.height / style.brickheight;
    for (int row = 0; row < rows; row++) {
        const int shift = (row & 1) ? style.brickwidth / 2 : 0;
        for (int x = 0; x < canvas.width; x++) {
            // The modulo gives both halves of a brick cut by the side edge one hash. At width 64,
            // brick width 16 and shift 8, x = 60 gives 68 / 16 = 4, wrapped to column 0, as at x =
            // 0.
            const int column = ((x + shift) / style.brickwidth) % (canvas.width / style.brickwidth);
            const int inbrick = (x + shift) % style.brickwidth;
            const int level = style.base +
                              ((latticehash(column, row, style.seed) * (2 * style.spread + 1)) >> 8) -
                              style.spread;
            for (int y = row * style.brickheight; y < (row + 1) * style.brickheight; y++) {
                const int iny = y - row * style.brickheight;
                const int n = fractalnoise(x, y, 8, canvas.width, canvas.height, style.seed + 7) - 128;
                uint8_t colour;
                // Order matters at the corners: mortar wins over the light top and left edges,
                // which win over the shaded inner edges.
                if (iny == style.brickheight - 1 || inbrick == style.brickwidth - 1)
                    colour = rampcolour(style.mortarramp, style.mortarlevel + n / 48);
                else if (iny == 0 || inbrick == 0)
                    colour = rampcolour(style.ramp, level + 3 + n / 40);
                else if (iny == style.brickheight - 2 || inbrick == style.brickwidth - 2)
                    colour = rampcolour(style.ramp, level - 4 + n / 40);
                else
                    colour = rampcolour(style.ramp, level + n / 24);
                canvas.setwrapped(x, y, colour);
            }
        }
    }
    speckle(canvas, 1, style.seed + 3);
}

void drawplanks(Canvas& canvas, int boards, int ramp, int base, int seed) {
    const int boardwidth = canvas.width / boards;
    for (int x = 0; x < canvas.width; x++) {
        const int board = x / boardwidth, inboard = x % boardwidth;
        const int boardlevel = base + ((latticehash(board, 0, seed) * 7) >> 8) - 3;
        // Each board's joint sits at its own height.
        const int joint = (latticehash(board, 1, seed) * canvas.height) >> 8;
        for (int y = 0; y < canvas.height; y++) {
            // Grain: noise stretched along the board.
            const int grain = tilednoise(x * 4 % canvas.width, y, 16, canvas.width, canvas.height, seed + 5) - 128;
            // Grain samples x four times as fast as y, so its 16-texel cells come out 4 wide and
            // 16 high.
            int level = boardlevel + grain / 20 + (tilednoise(x, y, 4, canvas.width, canvas.height, seed) - 128) / 64;
            if (inboard == 0) level -= 9;
            else if (inboard == 1) level += 3;
            else if (inboard == boardwidth - 1) level -= 4;
            if (y == joint) level -= 8;
            if (y == (joint + 1) % canvas.height) level += 2;
            // Adding the height before the modulo keeps the row above a joint nearer than 4 to the
            // top from going negative. The nail level replaces the board's shading instead of
            // adding to it.
            if ((y == (joint + 4) % canvas.height || y == (joint + canvas.height - 4) % canvas.height) &&
                inboard == boardwidth / 2)
                level = 4;  // nails
            canvas.set(x, y, rampcolour(ramp, level));
        }
    }
}

void drawplates(Canvas& canvas, int across, int down, int ramp, int base, int seed) {
    noisefill(canvas, ramp, base, 3, 16, seed);
    speckle(canvas, 1, seed + 1);
    const int pw = canvas.width / across, ph = canvas.height / down;
    for (int i = 0; i < across; i++)
        for (int j = 0; j < down; j++) {
            const int x0 = i * pw, y0 = j * ph, x1 = x0 + pw - 1, y1 = y0 + ph - 1;
            bevelrect(canvas, x0, y0, x1, y1, 2, 4);
            for (int corner = 0; corner < 4; corner++) {
                // Bit 0 of the corner picks right, bit 1 bottom. Each rivet is 2 × 2 texels, lit
                // at top left and dark at bottom right.
                const int rx = (corner & 1) ? x1 - 4 : x0 + 4, ry = (corner & 2) ? y1 - 4 : y0 + 4;
                canvas.set(rx, ry, rampcolour(ramp, base + 10));
                canvas.set(rx + 1, ry + 1, rampcolour(ramp, base - 8));
                canvas.set(rx + 1, ry, rampcolour(ramp, base + 2));
                canvas.set(rx, ry + 1, rampcolour(ramp, base + 2));
            }
        }
}

void drawstones(Canvas& canvas, int cells, int ramp, int base, int mortarramp, int mortarlevel, int seed) {
    const int cw = canvas.width / cells, ch = canvas.height / cells;
    for (int x = 0; x < canvas.width; x++)
        for (int y = 0; y < canvas.height; y++) {
            const int gx = x / cw, gy = y / ch;
            int best = INT_MAX, second = INT_MAX, bestcell = 0;
            for (int ox = -1; ox <= 1; ox++)
                for (int oy = -1; oy <= 1; oy++) {
                    const int cx = gx + ox, cy = gy + oy;
                    const int wx = (cx + cells) % cells, wy = (cy + cells) % cells;
                    // The hash uses the wrapped cell but the position the unwrapped one, so a
                    // neighbour past the edge is the same site moved by a full canvas. With 4
                    // cells, cx = 4 hashes as cell 0 yet lies to the right of cell 3.
                    const int sx = cx * cw + ((latticehash(wx, wy, seed) * cw) >> 8);
                    const int sy = cy * ch + ((latticehash(wx, wy, seed + 1) * ch) >> 8);
                    const int d = (sx - x) * (sx - x) + (sy - y) * (sy - y);
                    if (d < best) {
                        // The old nearest site must move to second before best is overwritten.
                        second = best;
                        best = d;
                        bestcell = wy * cells + wx;
                    } else if (d < second) {
                        second = d;
                    }
                }
            // Distance to the border between the two nearest sites, scaled: small near mortar.
            const int edge = second - best;
            const int n = fractalnoise(x, y, 8, canvas.width, canvas.height, seed + 2) - 128;
            uint8_t colour;
            // A difference of squared distances equals twice the site spacing times the distance
            // to the border. For sites cw apart, cw * 2 means mortar within 1 texel of the border,
            // and the rim's cw * 5 means 2.5.
            if (edge < cw * 2)
                colour = rampcolour(mortarramp, mortarlevel + n / 40);
            else {
                const int stonelevel = base + ((latticehash(bestcell, 9, seed) * 9) >> 8) - 4;
                const int rim = edge < cw * 5 ? -3 : 0;
                colour = rampcolour(ramp, stonelevel + rim + n / 24);
            }
            canvas.set(x, y, colour);
        }
    speckle(canvas, 1, seed + 4);
}
