// Ball and glow shading; the generator may use floating point, the engine never sees it.
#include "tools/makedata/shading.h"

#include <algorithm>
#include <cmath>

#include "tools/makedata/palettedesign.h"

void shadedball(Canvas& canvas, int cx, int cy, int rx, int ry, int ramp, int low, int high) {
    if (rx <= 0 || ry <= 0) return;
    const double lx = -0.45, ly = -0.55, lz = 0.70;
    for (int dx = -rx; dx <= rx; dx++)
        for (int dy = -ry; dy <= ry; dy++) {
            // The extra half keeps the outermost pixels inside the ball: with rx = 4, dx = 4 gives
            // 4 / 4.5 = 0.89, so the ends of both axes are drawn.
            const double nx = (dx + 0.0) / (rx + 0.5), ny = (dy + 0.0) / (ry + 0.5);
            const double r2 = nx * nx + ny * ny;
            if (r2 > 1.0) continue;
            const double nz = std::sqrt(1.0 - r2);
            const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
            // For a viewer straight ahead, 2 * diffuse * nz - lz is the forward part of the
            // reflected light. The power of 12 narrows it to a small highlight.
            const double specular = std::pow(std::max(0.0, 2 * diffuse * nz - lz), 12.0);
            // The cap at 1 keeps the level from passing high. At the centre diffuse is 0.7 and the
            // value about 0.75, so levels 4 to 24 give 19.
            const double value = std::min(1.0, 0.15 + 0.85 * diffuse + 0.5 * specular);
            canvas.set(cx + dx, cy + dy, rampcolour(ramp, low + static_cast<int>(std::lround(value * (high - low)))));
        }
}

void glow(Canvas& canvas, int cx, int cy, int radius, int ramp, int low, int high) {
    for (int dx = -radius; dx <= radius; dx++)
        for (int dy = -radius; dy <= radius; dy++) {
            const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy)) / radius;
            if (d > 1.0) continue;
            // Squaring makes the light drop quickly near the centre: halfway out the value is
            // 0.25, so levels 0 to 20 give 5.
            const double value = (1.0 - d) * (1.0 - d);
            canvas.set(cx + dx, cy + dy, rampcolour(ramp, low + static_cast<int>(std::lround(value * (high - low)))));
        }
}

void outline(Canvas& canvas, uint8_t colour) {
    // Neighbours are read from a copy, so pixels already recoloured cannot affect later tests.
    Canvas original = canvas;
    for (int x = 0; x < canvas.width; x++)
        for (int y = 0; y < canvas.height; y++) {
            if (original.get(x, y) == TRANSPARENT) continue;
            // A pixel on the canvas border counts as an edge at once, which also keeps the
            // neighbour reads below inside the canvas.
            bool edge = x == 0 || y == 0 || x == canvas.width - 1 || y == canvas.height - 1;
            for (int o = 0; o < 4 && !edge; o++) {
                // The four values of o step right, left, down and up; diagonal neighbours do not
                // count.
                const int nx = x + (o == 0) - (o == 1), ny = y + (o == 2) - (o == 3);
                edge = original.get(nx, ny) == TRANSPARENT;
            }
            if (edge) canvas.set(x, y, colour);
        }
}
