// Drawing primitives and integer noise for the generated art.
#include "tools/makedata/canvas.h"

#include <algorithm>
#include <cstdlib>

#include "tools/makedata/palettedesign.h"

// Draws shapes and repeatable noise into grids of palette indices. The shape functions write
// through Canvas::set, which drops pixels outside the grid, so a shape may hang over an edge. The
// noise is layered: latticehash gives one value per lattice point, tilednoise interpolates between
// four of them, and fractalnoise averages tilednoise at ever finer spacings. bevelrect recolours
// what is already drawn by way of shiftlevel, so it has to run after the fills it is meant to
// shade.
Canvas::Canvas(int w, int h, uint8_t fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

void Canvas::set(int x, int y, uint8_t colour) {
    if (inside(x, y)) pixels[static_cast<size_t>(x) * height + y] = colour;
}

void Canvas::setwrapped(int x, int y, uint8_t colour) {
    // A C++ remainder keeps the sign of its dividend, so the size is added before a second
    // remainder: with width 64, x = -1 gives -1, then 63.
    x = ((x % width) + width) % width;
    y = ((y % height) + height) % height;
    pixels[static_cast<size_t>(x) * height + y] = colour;
}

void fillrect(Canvas& canvas, int x0, int y0, int x1, int y1, uint8_t colour) {
    for (int x = x0; x <= x1; x++)
        for (int y = y0; y <= y1; y++) canvas.set(x, y, colour);
}

void framerect(Canvas& canvas, int x0, int y0, int x1, int y1, uint8_t colour) {
    for (int x = x0; x <= x1; x++) {
        canvas.set(x, y0, colour);
        canvas.set(x, y1, colour);
    }
    for (int y = y0; y <= y1; y++) {
        canvas.set(x0, y, colour);
        canvas.set(x1, y, colour);
    }
}

void fillcircle(Canvas& canvas, int cx, int cy, int radius, uint8_t colour) {
    fillellipse(canvas, cx, cy, radius, radius, colour);
}

void fillellipse(Canvas& canvas, int cx, int cy, int rx, int ry, uint8_t colour) {
    if (rx <= 0 || ry <= 0) return;
    // The ellipse equation is multiplied out by rx² × ry² to stay in integers; 64 bits leave room
    // for these fourth-power products.
    const int64_t limit = static_cast<int64_t>(rx) * rx * ry * ry;
    for (int dx = -rx; dx <= rx; dx++)
        for (int dy = -ry; dy <= ry; dy++)
            if (static_cast<int64_t>(dx) * dx * ry * ry + static_cast<int64_t>(dy) * dy * rx * rx <= limit)
                canvas.set(cx + dx, cy + dy, colour);
}

void drawline(Canvas& canvas, int x0, int y0, int x1, int y1, uint8_t colour) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (true) {
        canvas.set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the error from before either step, so one pass can move diagonally. From
        // (0, 0) to (3, 1) this sets (0, 0), (1, 0), (2, 1) and (3, 1).
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x0 += sx;
        }
        if (doubled <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

int latticehash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<int>(h & 255);
}

int tilednoise(int x, int y, int cell, int width, int height, int seed) {
    const int columns = std::max(1, width / cell), rows = std::max(1, height / cell);
    const int gx = x / cell, gy = y / cell;
    const int fx = (x % cell) * 256 / cell, fy = (y % cell) * 256 / cell;
    // Smoothstep weights keep the lattice from showing as straight creases.
    const int wx = fx * fx * (768 - 2 * fx) / 65536, wy = fy * fy * (768 - 2 * fy) / 65536;
    // Corners past the last column or row reuse the first: with cell 16 and width 64, x = 60
    // blends lattice columns 3 and 0, which closes the seam.
    auto corner = [&](int cx, int cy) { return latticehash(cx % columns, cy % rows, seed); };
    const int top = corner(gx, gy) * (256 - wx) + corner(gx + 1, gy) * wx;
    const int bottom = corner(gx, gy + 1) * (256 - wx) + corner(gx + 1, gy + 1) * wx;
    return (top * (256 - wy) + bottom * wy) >> 16;
}

int fractalnoise(int x, int y, int cell, int width, int height, int seed) {
    int sum = 0, weight = 0, amplitude = 8;
    for (int size = cell; size >= 2; size /= 2) {
        sum += tilednoise(x, y, size, width, height, seed + size) * amplitude;
        weight += amplitude;
        // From cell 16 the octaves 16, 8, 4 and 2 weigh 8, 5, 3 and 2, and the sum is divided by
        // 18.
        amplitude = std::max(2, amplitude * 5 / 8);
    }
    return weight ? sum / weight : 128;
}

void shiftlevel(Canvas& canvas, int x, int y, int amount) {
    if (!canvas.inside(x, y)) return;
    const uint8_t colour = canvas.get(x, y);
    if (colour == TRANSPARENT) return;
    // Splitting a colour into ramp start and level by masks needs RAMPLENGTH to be a power of two.
    const int ramp = colour & ~(RAMPLENGTH - 1);
    canvas.set(x, y, rampcolour(ramp, (colour & (RAMPLENGTH - 1)) + amount));
}

void bevelrect(Canvas& canvas, int x0, int y0, int x1, int y1, int depth, int amount) {
    for (int d = 0; d < depth; d++) {
        for (int x = x0 + d; x <= x1 - d; x++) {
            shiftlevel(canvas, x, y0 + d, amount);
            shiftlevel(canvas, x, y1 - d, -amount);
        }
        // The sides leave out both end rows, which the loop above has already shifted, so no
        // corner moves twice.
        for (int y = y0 + d + 1; y < y1 - d; y++) {
            shiftlevel(canvas, x0 + d, y, amount);
            shiftlevel(canvas, x1 - d, y, -amount);
        }
    }
}

void stamp(Canvas& target, const Canvas& source, int x, int y) {
    for (int sx = 0; sx < source.width; sx++)
        for (int sy = 0; sy < source.height; sy++) {
            const uint8_t colour = source.get(sx, sy);
            if (colour != TRANSPARENT) target.set(x + sx, y + sy, colour);
        }
}
