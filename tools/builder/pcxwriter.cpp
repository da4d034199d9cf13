// PCX writer: header, run-length coded plane lines, and the 256-colour palette.
#include "tools/builder/pcxwriter.h"

#include "pictures/pcx.h"

namespace {

// Writes a picture as a PCX image: a fixed-size header, then every row as one run-length coded
// line per plane, then a palette if there is a single plane. One plane holds indices from the
// palette reduction, which has to succeed before anything is written.
void putrun(ByteBuffer &out, uint8_t value, int count) {
    // The top two bits mark a count byte, so a lone value of 192 or more needs a count too: 200 is
    // written as 193, 200.
    if (count > 1 || value >= 192) putbyte(out, static_cast<uint8_t>(192 + count));
    putbyte(out, value);
}

}  // namespace

ByteBuffer encodepcx(const PictureSource &picture, int planes) {
    IndexedPicture indexed;
    if (planes == 1 && !palettise(picture, 256, indexed)) return {};
    // Rounded up to even: width 5 gives 6, and the extra byte stays zero.
    const int linebytes = (picture.width + 1) & ~1;
    ByteBuffer out(PCXHEADERBYTES, 0);
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    out[8] = static_cast<uint8_t>(picture.width - 1);
    out[9] = static_cast<uint8_t>((picture.width - 1) >> 8);
    out[10] = static_cast<uint8_t>(picture.height - 1);
    out[11] = static_cast<uint8_t>((picture.height - 1) >> 8);
    out[12] = out[14] = 72;
    out[65] = static_cast<uint8_t>(planes);
    out[66] = static_cast<uint8_t>(linebytes);
    out[67] = static_cast<uint8_t>(linebytes >> 8);
    out[68] = 1;
    for (int y = 0; y < picture.height; y++) {
        for (int plane = 0; plane < planes; plane++) {
            ByteBuffer line(static_cast<size_t>(linebytes), 0);
            for (int x = 0; x < picture.width; x++) {
                const size_t at = static_cast<size_t>(y) * picture.width + x;
                // Planes 0, 1 and 2 shift by 16, 8 and 0: red, green, blue.
                line[x] = planes == 1 ? indexed.indices[at] : static_cast<uint8_t>(picture.argb[at] >> (16 - 8 * plane));
            }
            for (int x = 0; x < linebytes;) {
                // Runs stop at 63 because 192 + 63 fills the count byte.
                int run = 1;
                while (x + run < linebytes && run < 63 && line[x + run] == line[x]) run++;
                putrun(out, line[x], run);
                x += run;
            }
        }
    }
    if (planes == 1) {
        putbyte(out, 0x0C);
        for (int i = 0; i < 256; i++) {
            // Unused entries are black, keeping the palette at its full 768 bytes.
            const uint32_t colour = i < static_cast<int>(indexed.palette.size()) ? indexed.palette[i] : 0;
            putbyte(out, static_cast<uint8_t>(colour >> 16));
            putbyte(out, static_cast<uint8_t>(colour >> 8));
            putbyte(out, static_cast<uint8_t>(colour));
        }
    }
    return out;
}
