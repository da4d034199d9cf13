// Picture files decoded into 32-bit pixels: format recognition, decoding into a clipped target, sizes.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t PICTURESIZELIMIT = 16384;  // widest and tallest picture any decoder accepts

// Where a picture lands: pixels 0xAARRGGBB stored little-endian (blue, green, red, alpha in
// memory), `pitch` bytes per row. A picture pixel (x, y) goes to (x + xoffset, y + yoffset) when
// that lies inside 0..clipwidth-1 × 0..clipheight-1; nothing outside the clip is written.
struct PictureTarget {
    uint8_t *buffer;
    int32_t pitch;
    int32_t clipwidth;
    int32_t clipheight;
    int32_t xoffset;
    int32_t yoffset;
};

// Recognises the format from the first bytes (PNG, JPEG, GIF, cel, BMP, PCX version 5, TGA) and
// decodes it into the target. 0, or -1 for an unrecognised, unsupported or refused file; a
// file that ends early leaves the rest of the picture as the target held it.
int decodepicture(const uint8_t *file, size_t length, uint8_t *buffer, int32_t pitch, int32_t clipwidth,
                  int32_t clipheight, int32_t xoffset, int32_t yoffset);

// The size stored in a picture's header; 0 × 0 when unknown, not positive, or with fewer than 16 bytes.
void picturesize(const uint8_t *file, size_t length, int32_t *width, int32_t *height);

// True when the target holds picture row y at all (for decoders that can stop early).
inline bool picturerowvisible(const PictureTarget &target, int64_t y) {
    const int64_t row = y + target.yoffset;
    return row >= 0 && row < target.clipheight;
}

// The picture columns first .. end-1 of a picture `width` wide that land inside the clip.
inline void picturecolumns(const PictureTarget &target, int64_t width, int64_t &first, int64_t &end) {
    first = target.xoffset < 0 ? -static_cast<int64_t>(target.xoffset) : 0;
    end = static_cast<int64_t>(target.clipwidth) - target.xoffset;
    if (end > width) end = width;
    if (first > end) first = end;
}

// Writes one pixel when it falls inside the clip.
inline void putpicturepixel(const PictureTarget &target, int64_t x, int64_t y, uint32_t argb) {
    const int64_t column = x + target.xoffset, row = y + target.yoffset;
    if (column < 0 || row < 0 || column >= target.clipwidth || row >= target.clipheight) return;
    uint8_t *pixel = target.buffer + row * target.pitch + column * 4;
    pixel[0] = static_cast<uint8_t>(argb);
    pixel[1] = static_cast<uint8_t>(argb >> 8);
    pixel[2] = static_cast<uint8_t>(argb >> 16);
    pixel[3] = static_cast<uint8_t>(argb >> 24);
}

// 0xAARRGGBB from its parts.
constexpr uint32_t argbof(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}

// True when width × height is a size the decoders accept.
constexpr bool picturesizeallowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= PICTURESIZELIMIT && height <= PICTURESIZELIMIT;
}
