// BMP writer: file header, info header, masks or palette, padded rows.
#include "tools/builder/bmpwriter.h"

ByteBuffer encodebmp(const PictureSource &picture, const BmpOptions &options) {
    const int bits = options.bits;
    IndexedPicture indexed;
    // Up to 8 bits the pixels are indices into a palette of at most 1 << bits colours. If
    // palettise fails the result is an empty buffer; for deeper pictures indexed stays empty.
    if (bits <= 8 && !palettise(picture, 1 << bits, indexed)) return {};
    const int headerbytes = options.os2 ? 12 : 40;
    const int maskbytes = options.bitfields ? 12 : 0;
    const int entrybytes = options.os2 ? 3 : 4;
    const int paletteentries = bits <= 8 ? 1 << bits : 0;
    // For 8 bits with the 40 byte header this is 14 + 40 + 256 * 4 = 1078.
    const int dataoffset = 14 + headerbytes + maskbytes + paletteentries * entrybytes;
    // Rows are rounded up to whole 32-bit words: 5 pixels of 24 bits are 15 bytes and take 16.
    const int rowbytes = (picture.width * bits + 31) / 32 * 4;
    ByteBuffer out;
    putbyte(out, 'B');
    putbyte(out, 'M');
    putle32(out, dataoffset + rowbytes * picture.height);
    putle32(out, 0);
    putle32(out, dataoffset);
    putle32(out, headerbytes);
    if (options.os2) {
        putle16(out, picture.width);
        putle16(out, picture.height);
        putle16(out, 1);
        putle16(out, bits);
    } else {
        putle32(out, picture.width);
        // A negative height tells the reader that the top row comes first.
        putle32(out, options.topdown ? -picture.height : picture.height);
        putle16(out, 1);
        putle16(out, bits);
        // 3 says that colour masks follow the header, 0 that the pixels are plain and
        // uncompressed.
        putle32(out, options.bitfields ? 3 : 0);
        putle32(out, rowbytes * picture.height);
        putle32(out, 2835);  // 72 dots per inch
        putle32(out, 2835);
        putle32(out, paletteentries);
        putle32(out, 0);
    }
    if (options.bitfields) {
        putle32(out, bits == 16 ? 0xF800 : 0xFF0000);
        putle32(out, bits == 16 ? 0x07E0 : 0xFF00);
        putle32(out, bits == 16 ? 0x001F : 0xFF);
    }
    for (int i = 0; i < paletteentries; i++) {
        // Every entry is written, unused ones as black, because dataoffset counts the full
        // palette.
        const uint32_t colour = i < static_cast<int>(indexed.palette.size()) ? indexed.palette[i] : 0;
        putbyte(out, static_cast<uint8_t>(colour));
        putbyte(out, static_cast<uint8_t>(colour >> 8));
        putbyte(out, static_cast<uint8_t>(colour >> 16));
        if (!options.os2) putbyte(out, 0);
    }
    for (int row = 0; row < picture.height; row++) {
        const int y = options.topdown ? row : picture.height - 1 - row;
        // Starting from zero provides the padding and lets the packed pixels below be ORed in.
        ByteBuffer line(static_cast<size_t>(rowbytes), 0);
        for (int x = 0; x < picture.width; x++) {
            const size_t at = static_cast<size_t>(y) * picture.width + x;
            const uint32_t argb = picture.argb[at];
            const uint32_t red = (argb >> 16) & 255, green = (argb >> 8) & 255, blue = argb & 255;
            const size_t bit = static_cast<size_t>(x) * bits;
            if (bits <= 8) {
                // The leftmost pixel takes the highest bits: with 4 bits, x = 0 is shifted by 4
                // and x = 1 by 0.
                line[bit / 8] |= static_cast<uint8_t>(indexed.indices[at] << (8 - bits - bit % 8));
            } else if (bits == 16) {
                // Masks give green 6 bits, otherwise each colour has 5 and the top bit stays 0:
                // white is 0xFFFF or 0x7FFF.
                const uint32_t pixel = options.bitfields ? (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3
                                                         : (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3;
                line[bit / 8] = static_cast<uint8_t>(pixel);
                line[bit / 8 + 1] = static_cast<uint8_t>(pixel >> 8);
            } else {
                // With 32 bits the fourth byte stays 0, so alpha is not kept.
                line[bit / 8] = static_cast<uint8_t>(blue);
                line[bit / 8 + 1] = static_cast<uint8_t>(green);
                line[bit / 8 + 2] = static_cast<uint8_t>(red);
            }
        }
        putbytes(out, line.data(), line.size());
    }
    return out;
}
