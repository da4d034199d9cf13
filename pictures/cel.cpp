// The cel decoder: palette indices row by row under a palette of 6-bit components.
#include "pictures/cel.h"

// Decodes a cel by expanding its palette to ARGB and looking up one index byte per pixel for the
// visible part of each row. Palette components are masked to 6 bits and multiplied by 4, so 63
// becomes 252. A bad header returns -1; missing pixel data ends decoding with 0 and keeps the
// pixels drawn.
int decodecel(const uint8_t *file, size_t length, const PictureTarget &target) {
    if (length < CELHEADERBYTES || file[0] != 0x19 || file[1] != 0x91 || file[10] != 8 || file[11] != 0) return -1;
    const int width = static_cast<int16_t>(file[2] | file[3] << 8);
    const int height = static_cast<int16_t>(file[4] | file[5] << 8);
    if (!picturesizeallowed(width, height)) return -1;
    uint32_t palette[256];
    for (int i = 0; i < 256; i++) {
        const size_t at = CELHEADERBYTES + static_cast<size_t>(i) * 3;
        palette[i] = at + 3 <= length ? argbof(255, (file[at] & 63) * 4u, (file[at + 1] & 63) * 4u, (file[at + 2] & 63) * 4u)
                                      : 0xFF000000u;
    }
    size_t at = CELHEADERBYTES + CELPALETTEBYTES;
    for (int y = 0; y < height; y++) {
        if (!picturerowvisible(target, y)) {
            // Hidden rows still occupy `width` bytes in the file, so the offset must advance past
            // them.
            at += static_cast<size_t>(width);
            continue;
        }
        int64_t firstcolumn, endcolumn;
        picturecolumns(target, width, firstcolumn, endcolumn);
        for (int64_t x = firstcolumn; x < endcolumn; x++) {
            if (at + static_cast<size_t>(x) >= length) return 0;
            putpicturepixel(target, x, y, palette[file[at + static_cast<size_t>(x)]]);
        }
        at += static_cast<size_t>(width);
    }
    return 0;
}
