// A tile being drawn: palette indices stored column by column like the engine's tiles, with
// the drawing helpers the art code shares (shapes, ramps, tiling noise).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // x × height + y

    Canvas() = default;
    Canvas(int w, int h, uint8_t fill);
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint8_t get(int x, int y) const { return pixels[static_cast<size_t>(x) * height + y]; }
    // Writes are clipped to the canvas.
    void set(int x, int y, uint8_t colour);
    // Writes wrap around the edges, for patterns that must tile seamlessly.
    void setwrapped(int x, int y, uint8_t colour);
};

void fillrect(Canvas& canvas, int x0, int y0, int x1, int y1, uint8_t colour);  // inclusive
void framerect(Canvas& canvas, int x0, int y0, int x1, int y1, uint8_t colour);
void fillcircle(Canvas& canvas, int cx, int cy, int radius, uint8_t colour);
void fillellipse(Canvas& canvas, int cx, int cy, int rx, int ry, uint8_t colour);
void drawline(Canvas& canvas, int x0, int y0, int x1, int y1, uint8_t colour);

// Integer hash of a lattice point: 0..255, the same on every machine.
int latticehash(int x, int y, int seed);
// Value noise 0..255 with lattice spacing `cell`, repeating every `width` × `height` pixels
// (both multiples of `cell`) so that tiles wrap without a seam.
int tilednoise(int x, int y, int cell, int width, int height, int seed);
// Sum of octaves of tilednoise from `cell` down to 2, weighted toward the coarse ones; 0..255.
int fractalnoise(int x, int y, int cell, int width, int height, int seed);

// Adds a bevel: lighter top and left edge, darker bottom and right edge, of `depth` pixels,
// shifting ramp levels by `amount` inside the ramp each pixel belongs to.
void bevelrect(Canvas& canvas, int x0, int y0, int x1, int y1, int depth, int amount);
// Shifts the ramp level of one pixel, staying inside its ramp (transparent pixels stay).
void shiftlevel(Canvas& canvas, int x, int y, int amount);

// Copies `source` onto `target` at (x, y), skipping transparent pixels.
void stamp(Canvas& target, const Canvas& source, int x, int y);
