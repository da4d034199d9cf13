// Art files for tests: tiles with recognisable pixels, written in the art layout.
#pragma once

#include <cstdint>
#include <vector>

struct TestTile {
    int16_t width;
    int16_t height;
    int32_t attrib;
    std::vector<uint8_t> pixels;  // column by column
};

// A width × height tile whose pixel (x, y) is (seed + 7x + y) mod 250, never 255.
TestTile patterntile(int width, int height, int seed, int32_t attrib = 0);

// An art file holding `tiles` as tiles first, first + 1, ...
std::vector<uint8_t> artfileimage(int32_t first, const std::vector<TestTile>& tiles);
