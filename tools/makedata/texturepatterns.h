// Pattern generators shared by the texture files: noise fills, bricks, planks, panels, stones.
#pragma once

#include "tools/makedata/canvas.h"

// Fills with ramp levels base ± contrast driven by fractal noise of the given coarse cell size.
void noisefill(Canvas& canvas, int ramp, int base, int contrast, int cell, int seed);
// Adds fine speckle: each pixel shifts by -amount..amount levels from a hash.
void speckle(Canvas& canvas, int amount, int seed);

struct BrickStyle {
    int brickwidth, brickheight;
    int ramp, base, spread;  // per-brick level base ± spread
    int mortarramp, mortarlevel;
    int seed;
};
void drawbricks(Canvas& canvas, const BrickStyle& style);

// Boards running vertically, `boards` across the width, with grain and dark seams.
void drawplanks(Canvas& canvas, int boards, int ramp, int base, int seed);
// Riveted metal plates: a grid of `across` × `down` plates.
void drawplates(Canvas& canvas, int across, int down, int ramp, int base, int seed);
// Irregular stones from a wrapped cell pattern with `cells` × `cells` sites.
void drawstones(Canvas& canvas, int cells, int ramp, int base, int mortarramp, int mortarlevel, int seed);
