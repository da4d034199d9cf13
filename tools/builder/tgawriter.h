// TGA output: every image type, raw or run-length coded, either row order.
#pragma once

#include "tools/builder/bytewriter.h"
#include "tools/builder/picturesource.h"

struct TgaOptions {
    int type = 2;         // 1 colour-mapped, 2 true colour, 3 grey; 9, 10, 11 their run-length forms
    int bits = 24;        // per pixel: 8 (map index or grey), 16 (5-5-5), 24 or 32
    bool topdown = false;
};

// Grey types take the red channel; colour-mapped ones a map of the picture's colours (24-bit
// entries). Empty when the picture has more colours than a map of 256 holds.
ByteBuffer encodetga(const PictureSource &picture, const TgaOptions &options);
