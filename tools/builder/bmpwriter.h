// BMP output: every depth, Windows or OS/2 headers, bit fields, either row order.
#pragma once

#include "tools/builder/bytewriter.h"
#include "tools/builder/picturesource.h"

struct BmpOptions {
    int bits = 24;          // 1, 4, 8 (a palette of the picture's colours), 16, 24 or 32
    bool topdown = false;   // Windows headers only
    bool os2 = false;       // the 12-byte header with 3-byte palette entries
    bool bitfields = false; // 16 bits as 5-6-5, 32 as 8-8-8 through masks
};

// Empty when the picture has more colours than the palette holds.
ByteBuffer encodebmp(const PictureSource &picture, const BmpOptions &options);
