// Cel writer: the 32-byte header, the palette and the indices row by row.
#include "tools/builder/celwriter.h"

#include "pictures/cel.h"

// Reduces a picture to at most 256 indexed colours with palettise, then writes a header, a full
// palette and the indices; a picture that cannot be reduced gives an empty buffer.
ByteBuffer encodecel(const PictureSource &picture) {
    IndexedPicture indexed;
    if (!palettise(picture, 256, indexed)) return {};
    ByteBuffer out(CELHEADERBYTES, 0);
    out[0] = 0x19;
    out[1] = 0x91;
    // Sizes are stored low byte first: 320 becomes 40 01.
    out[2] = static_cast<uint8_t>(picture.width);
    out[3] = static_cast<uint8_t>(picture.width >> 8);
    out[4] = static_cast<uint8_t>(picture.height);
    out[5] = static_cast<uint8_t>(picture.height >> 8);
    out[10] = 8;
    for (int i = 0; i < 256; i++) {
        // Unused entries are written as black, which keeps the indices at a fixed offset.
        const uint32_t colour = i < static_cast<int>(indexed.palette.size()) ? indexed.palette[i] : 0;
        // Dropping two bits turns 255 into 63.
        putbyte(out, static_cast<uint8_t>(((colour >> 16) & 255) >> 2));
        putbyte(out, static_cast<uint8_t>(((colour >> 8) & 255) >> 2));
        putbyte(out, static_cast<uint8_t>((colour & 255) >> 2));
    }
    static_assert(CELPALETTEBYTES == 768);
    putbytes(out, indexed.indices.data(), indexed.indices.size());
    return out;
}
