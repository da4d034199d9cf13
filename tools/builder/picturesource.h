// Pictures handed to the picture writers: true-colour pixels, and their reduction to a palette.
#pragma once

#include <cstdint>
#include <vector>

// width × height pixels 0xAARRGGBB, row by row from the top.
struct PictureSource {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

// The same picture as indices into a palette of 0xAARRGGBB colours.
struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette;
};

// The picture's distinct colours in order of first appearance; false when there are more than
// `limit` of them.
bool palettise(const PictureSource &picture, int limit, IndexedPicture &out);
