// The BMP decoder: both header forms, palettes, packed and bit-field pixels, both row orders.
#include "pictures/bmp.h"

namespace {

// Decodes a BMP held in memory and hands the visible pixels to the target as ARGB values.
// decodebmp reduces both header forms to the same few variables, then prepares a palette for
// depths up to 8, or one Channel per colour for 16 and 32 bits. It then walks the rows in stored
// order, and channelof and channelvalue turn masks into 8-bit components. Header faults return -1
// before a pixel is written, while pixel data that ends early returns 0 and keeps what was already
// drawn.
constexpr int FILEHEADERBYTES = 14;
constexpr int OS2HEADERBYTES = 12;
constexpr int WINDOWSHEADERBYTES = 40;
constexpr uint32_t NOCOMPRESSION = 0;
constexpr uint32_t BITFIELDS = 3;

// The top byte is cast before the shift because a value of 128 or more would not fit a signed int.
uint32_t le32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint32_t le16(const uint8_t *p) { return p[0] | p[1] << 8; }

// One colour channel of a bit-field pixel, widened to 8 bits.
struct Channel {
    uint32_t mask;
    int shift;
    int bits;
};

// Finds the lowest run of set bits: 0x03E0 gives shift 5 and bits 5. A zero mask must return
// first, since the search for a set bit would not end.
Channel channelof(uint32_t mask) {
    Channel channel{mask, 0, 0};
    if (mask == 0) return channel;
    while (((mask >> channel.shift) & 1) == 0) channel.shift++;
    while (channel.shift + channel.bits < 32 && ((mask >> (channel.shift + channel.bits)) & 1)) channel.bits++;
    return channel;
}

// Scales narrow channels so that their maximum becomes 255: a 5-bit 16 gives 16 * 255 / 31 = 131.
// Wider channels keep their top 8 bits, and a channel without a mask yields `absent`.
uint32_t channelvalue(const Channel &channel, uint32_t pixel, uint32_t absent) {
    if (channel.bits == 0) return absent;
    const uint32_t value = (pixel & channel.mask) >> channel.shift;
    if (channel.bits >= 8) return value >> (channel.bits - 8);
    return value * 255 / ((1u << channel.bits) - 1);
}

}  // namespace

int decodebmp(const uint8_t *file, size_t length, const PictureTarget &target) {
    if (length < FILEHEADERBYTES + OS2HEADERBYTES || file[0] != 'B' || file[1] != 'M') return -1;
    const uint32_t dataoffset = le32(file + 10);
    const uint8_t *info = file + FILEHEADERBYTES;
    const uint32_t headerbytes = le32(info);
    int64_t width, height;
    uint32_t planes, depth, compression = NOCOMPRESSION, colourcount = 0;
    const bool os2 = headerbytes == OS2HEADERBYTES;
    if (os2) {
        width = le16(info + 4);
        height = le16(info + 6);
        planes = le16(info + 8);
        depth = le16(info + 10);
    } else {
        // The length check covers a full 40-byte header, so the fixed offsets read below stay
        // inside the file.
        if (headerbytes < 16 || length < FILEHEADERBYTES + static_cast<size_t>(WINDOWSHEADERBYTES)) return -1;
        // Sizes are signed here but held in 64 bits, so negating the lowest 32-bit height below
        // cannot overflow.
        width = static_cast<int32_t>(le32(info + 4));
        height = static_cast<int32_t>(le32(info + 8));
        planes = le16(info + 12);
        depth = le16(info + 14);
        compression = le32(info + 16);
        colourcount = le32(info + 32);
    }
    const bool topdown = height < 0;
    if (topdown) height = -height;
    if (planes != 1 || !picturesizeallowed(width, height)) return -1;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return -1;
    if (compression != NOCOMPRESSION && !(compression == BITFIELDS && (depth == 16 || depth == 32))) return -1;

    uint32_t palette[256];
    // Entries the file does not supply stay opaque black, so every index a pixel can hold has a
    // colour.
    for (uint32_t &entry : palette) entry = 0xFF000000u;
    size_t tables = FILEHEADERBYTES + (headerbytes < length ? headerbytes : length);
    // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit ones 8-8-8; the empty alpha channel
    // makes them opaque.
    Channel red = channelof(depth == 16 ? 0x7C00 : 0xFF0000), green = channelof(depth == 16 ? 0x03E0 : 0xFF00),
            blue = channelof(depth == 16 ? 0x001F : 0xFF), alpha = channelof(0);
    if (compression == BITFIELDS) {
        // The masks follow a 40-byte header and lie inside the larger ones, where the alpha mask follows them.
        const size_t masks = FILEHEADERBYTES + WINDOWSHEADERBYTES;
        if (masks + 12 > length) return -1;
        red = channelof(le32(file + masks));
        green = channelof(le32(file + masks + 4));
        blue = channelof(le32(file + masks + 8));
        if (headerbytes >= 56 && masks + 16 <= length) alpha = channelof(le32(file + masks + 12));
        if (headerbytes == WINDOWSHEADERBYTES) tables += 12;
    }
    if (depth <= 8) {
        // A count of 0 or one too large for the depth means the full table: depth 4 with a count
        // of 20 reads 16 entries, which also keeps i below 256.
        const uint32_t entries = colourcount == 0 || colourcount > (1u << depth) ? 1u << depth : colourcount;
        const size_t entrybytes = os2 ? 3 : 4;
        for (uint32_t i = 0; i < entries; i++) {
            const size_t at = tables + i * entrybytes;
            if (at + 3 > length) break;
            palette[i] = argbof(255, file[at + 2], file[at + 1], file[at]);
        }
    }

    // Rows are padded to 4 bytes: 5 pixels of 24 bits take 120 bits, hence 16 bytes.
    const size_t rowbytes = static_cast<size_t>((width * depth + 31) / 32 * 4);
    for (int64_t row = 0; row < height; row++) {
        // Bottom-up files store the last row first: with height 3, stored row 0 is drawn at y = 2.
        const int64_t y = topdown ? row : height - 1 - row;
        if (!picturerowvisible(target, y)) continue;
        const size_t start = dataoffset + static_cast<size_t>(row) * rowbytes;
        if (dataoffset > length || start > length) return 0;
        const uint8_t *p = file + start;
        const size_t available = length - start;
        int64_t firstcolumn, endcolumn;
        picturecolumns(target, width, firstcolumn, endcolumn);
        for (int64_t x = firstcolumn; x < endcolumn; x++) {
            const size_t bit = static_cast<size_t>(x) * depth;
            // Rounds up to the bytes needed through the end of this pixel, so a row cut short is
            // drawn up to its last complete pixel.
            if ((bit + depth + 7) / 8 > available) return 0;
            uint32_t argb;
            if (depth <= 8) {
                // The leftmost pixel sits in the highest bits: at depth 4, x = 0 shifts by 4 and x
                // = 1 by 0.
                const int shift = 8 - static_cast<int>(depth) - static_cast<int>(bit & 7);
                argb = palette[(p[bit / 8] >> shift) & ((1u << depth) - 1)];
            } else if (depth == 24) {
                const uint8_t *q = p + bit / 8;
                argb = argbof(255, q[2], q[1], q[0]);
            } else {
                const uint8_t *q = p + bit / 8;
                const uint32_t pixel = depth == 16 ? le16(q) : le32(q);
                argb = argbof(channelvalue(alpha, pixel, 255), channelvalue(red, pixel, 0), channelvalue(green, pixel, 0),
                              channelvalue(blue, pixel, 0));
            }
            putpicturepixel(target, x, y, argb);
        }
    }
    return 0;
}
