// TGA writer: header, optional colour map, pixels in raw or run-length packets.
#include "tools/builder/tgawriter.h"

#include "pictures/tga.h"

namespace {

// Writes a picture as a TGA image: header, colour map for mapped types, then rows either as plain
// pixels or as packets. Map entries and picture pixels go through the same pixel routine, which
// picks the byte layout from depth and type. For mapped types each row holds palette indices
// instead of colours.
void putpixel(ByteBuffer &out, uint32_t argb, int bits, int type) {
    const uint8_t red = argb >> 16, green = argb >> 8, blue = argb;
    if ((type & 3) == 3 || bits == 8) {
        putbyte(out, (type & 3) == 1 ? static_cast<uint8_t>(argb) : red);
    } else if (bits == 16) {
        // Five bits per component: 0xFF8040 gives 31, 16 and 8, packed as 0x7E08.
        putle16(out, static_cast<int32_t>((red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3)));
    } else {
        putbyte(out, blue);
        putbyte(out, green);
        putbyte(out, red);
        if (bits == 32) putbyte(out, static_cast<uint8_t>(argb >> 24));
    }
}

}  // namespace

ByteBuffer encodetga(const PictureSource &picture, const TgaOptions &options) {
    // The low three bits drop the run-length flag, so types 1 and 9 both match.
    const bool mapped = (options.type & 7) == 1;
    IndexedPicture indexed;
    if (mapped && !palettise(picture, 256, indexed)) return {};
    ByteBuffer out;
    putbyte(out, 0);  // no image identifier
    putbyte(out, mapped ? 1 : 0);
    putbyte(out, static_cast<uint8_t>(options.type));
    putle16(out, 0);
    putle16(out, mapped ? static_cast<int32_t>(indexed.palette.size()) : 0);
    putbyte(out, mapped ? 24 : 0);
    putle16(out, 0);
    putle16(out, 0);
    putle16(out, picture.width);
    putle16(out, picture.height);
    putbyte(out, static_cast<uint8_t>(options.bits));
    putbyte(out, static_cast<uint8_t>((options.topdown ? 0x20 : 0) | (options.bits == 32 ? 8 : 0)));
    // The palette is empty unless the picture is mapped. Type 2 is passed so that entries are
    // written as blue, green, red rather than as indices.
    for (uint32_t colour : indexed.palette) putpixel(out, colour, 24, 2);

    const bool packed = options.type >= 9;
    for (int row = 0; row < picture.height; row++) {
        // Bottom-up files start with the last picture row: at height 4, row 0 reads y = 3.
        const int y = options.topdown ? row : picture.height - 1 - row;
        std::vector<uint32_t> line(picture.width);
        for (int x = 0; x < picture.width; x++)
            line[x] = mapped ? indexed.indices[static_cast<size_t>(y) * picture.width + x]
                             : picture.argb[static_cast<size_t>(y) * picture.width + x];
        if (!packed) {
            for (uint32_t value : line) putpixel(out, value, options.bits, options.type);
            continue;
        }
        // Runs of two or more equal pixels become repeat packets; the rest raw packets. Packets
        // end with the row, as most readers expect.
        for (int x = 0; x < picture.width;) {
            int run = 1;
            while (x + run < picture.width && run < 128 && line[x + run] == line[x]) run++;
            if (run >= 2) {
                // The high bit marks a repeat and the rest is the count less one: a run of 2 gives
                // 129, and 128 gives 255.
                putbyte(out, static_cast<uint8_t>(127 + run));
                putpixel(out, line[x], options.bits, options.type);
                x += run;
                continue;
            }
            // A raw packet stops before the next equal pair, leaving it for a repeat packet: A B C
            // C becomes raw A B, then a run of two C.
            int raw = 1;
            while (x + raw < picture.width && raw < 128 && !(x + raw + 1 < picture.width && line[x + raw] == line[x + raw + 1]))
                raw++;
            putbyte(out, static_cast<uint8_t>(raw - 1));
            for (int i = 0; i < raw; i++) putpixel(out, line[x + i], options.bits, options.type);
            x += raw;
        }
    }
    static_assert(TGAHEADERBYTES == 18);
    return out;
}
