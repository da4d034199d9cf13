// Runs one picture decoder on fuzz input: into a small clip at an offset taken from the input,
// checking that nothing outside the clip is written, and reads the picture's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictures/picture.h"

inline void fuzzpicturedecoder(int (*decoder)(const uint8_t *, size_t, const PictureTarget &), const uint8_t *data,
                               size_t size) {
    constexpr int WIDTH = 72, HEIGHT = 72, CLIP = 64, GUARD = 0x5A;
    static std::vector<uint8_t> buffer(WIDTH * HEIGHT * 4);
    std::fill(buffer.begin(), buffer.end(), GUARD);
    const int xoffset = size > 0 ? static_cast<int8_t>(data[size - 1]) / 4 : 0;
    const int yoffset = size > 1 ? static_cast<int8_t>(data[size - 2]) / 4 : 0;
    decoder(data, size, {buffer.data(), WIDTH * 4, CLIP, CLIP, xoffset, yoffset});
    for (int y = 0; y < HEIGHT; y++)
        for (int x = y < CLIP ? CLIP : 0; x < WIDTH; x++)
            for (int b = 0; b < 4; b++)
                if (buffer[(y * WIDTH + x) * 4 + b] != GUARD) __builtin_trap();
    int32_t width, height;
    picturesize(data, size, &width, &height);
}
