// The TGA decoder: colour maps, raw and run-length packets, both row orders and column orders.
#include "pictures/tga.h"

#include <vector>

namespace {

// Reads the header fields and the colour map if there is one, then walks the pixels in stored
// order, from raw data or run-length packets. decodetga turns each stored position into a picture
// position by the two order flags, and colourof converts map entries and direct pixels alike to
// 0xAARRGGBB. Pixel data that ends early stops the drawing and returns 0.
uint32_t le16(const uint8_t *p) { return p[0] | p[1] << 8; }

uint32_t from555(uint32_t pixel) {
    // Scales 0..31 to 0..255, rounding down: 31 gives 255, 16 gives 131. The top bit is ignored.
    return argbof(255, ((pixel >> 10) & 31) * 255 / 31, ((pixel >> 5) & 31) * 255 / 31, (pixel & 31) * 255 / 31);
}

// A colour of `bytes` bytes as stored in the colour map or the pixels.
uint32_t colourof(const uint8_t *p, int bytes) {
    switch (bytes) {
    case 1: return argbof(255, p[0], p[0], p[0]);
    case 2: return from555(le16(p));
    case 3: return argbof(255, p[2], p[1], p[0]);
    default: return argbof(p[3], p[2], p[1], p[0]);
    }
}

}  // namespace

bool istga(const uint8_t *file, size_t length) {
    // There is no signature to test, so a file must pass all these field checks to count as TGA.
    if (length < 20 || file[1] > 1) return false;
    const int type = file[2];
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return false;
    return file[16] % 8 == 0 && file[16] >= 8 && file[16] <= 32 && file[17] < 64;
}

int decodetga(const uint8_t *file, size_t length, const PictureTarget &target) {
    if (!istga(file, length)) return -1;
    // The run-length types are the raw ones plus 8, so 9, 10 and 11 become 1, 2 and 3.
    const int type = file[2] & 7;
    const bool packed = file[2] >= 9;
    const int64_t width = le16(file + 12), height = le16(file + 14);
    if (!picturesizeallowed(width, height)) return -1;
    const int pixelbytes = file[16] / 8;
    const bool topdown = file[17] & 0x20, righttoleft = file[17] & 0x10;

    // The first byte is the length of a free text field between the header and the map.
    size_t at = TGAHEADERBYTES + file[0];
    std::vector<uint32_t> map;
    uint32_t mapfirst = 0;
    if (file[1] == 1) {
        mapfirst = le16(file + 3);
        const uint32_t entries = le16(file + 5);
        // Rounds bits up to whole bytes: 15-bit entries take 2.
        const int entrybytes = (file[7] + 7) / 8;
        if (entrybytes < 1 || entrybytes > 4) return -1;
        map.assign(entries, 0xFF000000u);
        // The offset advances even for entries beyond the file's end, which stay opaque black, so
        // the pixels are never looked for inside the map.
        for (uint32_t i = 0; i < entries; i++, at += static_cast<size_t>(entrybytes))
            if (at + static_cast<size_t>(entrybytes) <= length) map[i] = colourof(file + at, entrybytes);
    }
    if (type == 1 && pixelbytes > 2) return -1;

    // Packet state lives outside the loops because a packet may run on into the next row.
    int packetleft = 0;
    bool repeating = false;
    uint32_t repeated = 0;
    for (int64_t row = 0; row < height; row++) {
        const int64_t y = topdown ? row : height - 1 - row;
        for (int64_t column = 0; column < width; column++) {
            const int64_t x = righttoleft ? width - 1 - column : column;
            uint32_t argb;
            if (packed && packetleft > 0 && repeating) {
                argb = repeated;
                packetleft--;
            } else {
                if (packed && packetleft == 0) {
                    if (at >= length) return 0;
                    const uint8_t header = file[at++];
                    repeating = header >= 128;
                    // Both kinds store the count less one: 130 repeats one pixel 3 times, 2
                    // announces 3 raw pixels.
                    packetleft = repeating ? header - 127 : header + 1;
                }
                if (at + static_cast<size_t>(pixelbytes) > length) return 0;
                const uint8_t *p = file + at;
                at += static_cast<size_t>(pixelbytes);
                if (type == 1) {
                    // An index below mapfirst wraps to a huge unsigned value and fails the same
                    // bounds test as one that is too high.
                    const uint32_t index = (pixelbytes == 2 ? le16(p) : p[0]) - mapfirst;
                    argb = index < map.size() ? map[index] : 0xFF000000u;
                } else {
                    argb = colourof(p, type == 3 ? 1 : pixelbytes);
                }
                if (packed) {
                    // The pixel just read is the first of its run, so it is counted here and only
                    // the rest are drawn from the copy.
                    repeated = argb;
                    packetleft--;
                }
            }
            putpicturepixel(target, x, y, argb);
        }
    }
    return 0;
}
