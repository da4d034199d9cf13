// An 8-bit frame in memory for the classic renderer's tests: tables, a shading palette, tiles
// with recognisable patterns, and the frame saved as a picture for a person to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int HARNESSSHADES = 32;

// Colour c has hue c >> 3 (32 hues) and brightness c & 7; shade s darkens it by s >> 2 steps.
std::vector<uint8_t> harnesspalette();

class RenderHarness {
public:
    // Loads the math tables, the harness palette, shade and blend tables, forgets every tile,
    // and points the system layer's frame at a cleared buffer of width x height with `pitch`
    // bytes per row.
    RenderHarness(int width, int height, int pitch);
    ~RenderHarness();
    RenderHarness(const RenderHarness&) = delete;
    RenderHarness& operator=(const RenderHarness&) = delete;

    // Makes `tile` a resident tile of width x height whose texel (x, y) is given by `pattern`.
    void settile(int tile, int width, int height, uint8_t (*pattern)(int x, int y));
    // Brick pattern in `hue`: light bricks, dark mortar, a marker in the first 8 columns.
    void setbricktile(int tile, int width, int height, int hue);
    uint8_t& pixel(int x, int y) { return frame[y * pitch + x]; }
    // CRC-32 of the visible rows.
    uint32_t checksum() const;
    // Writes the frame, each pixel `zoom` x `zoom`, as a PNG into the tests' output directory;
    // returns the path.
    std::string save(const std::string& name, int zoom = 1) const;

    int width, height, pitch;
    std::vector<uint8_t> frame;

private:
    // A new tile's width x height texels, column by column, made resident as `tile`.
    std::vector<uint8_t>& residenttile(int tile, int width, int height);

    std::vector<std::vector<uint8_t>> tiles;
    std::vector<int> tilenumbers;
};
