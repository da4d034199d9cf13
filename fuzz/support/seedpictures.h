// Pictures for the picture decoders' seed corpora, made by the data writers.
#pragma once

#include "pictures/picture.h"
#include "tools/builder/picturesource.h"

// A small picture with `colours` colours (0: a smooth true-colour one), alpha varying when asked.
inline PictureSource seedpicture(int width, int height, int colours, bool alpha = false) {
    PictureSource picture{width, height, {}};
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const int k = colours > 0 ? (x + 2 * y) % colours : x * 7 + y * 5;
            picture.argb.push_back(argbof(alpha ? static_cast<uint32_t>((x * 9 + y) & 255) : 255, (k * 97) & 255,
                                          (k * 57 + 30) & 255, (k * 23 + 200) & 255));
        }
    return picture;
}
